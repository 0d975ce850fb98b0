// The package container: members stored or compressed, directories stored or compressed, and every refusal. A
// refused package gives the one message and no tables; nothing is ever written anywhere.
#include "update/U2cImport.h"
#include "update/U2cPackage.h"
#include "support/TestDir.h"
#include "support/U2cPackageWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orbedit;
using testsupport::U2cMember;
using update::U2cPackage;

namespace {

TEST(U2cPackage, MembersAreFoundByFolderAndNameWithoutRegardToCase) {
    for (const bool compressedDirectory : {false, true}) {
        for (const bool stored : {false, true}) {
            const auto file = testsupport::writeU2cPackage({{"readme.txt", "", "hello", stored},
                                                            {"SatList.csv", "e_", "one;two\r\n", stored},
                                                            {"E_TPLIST.CSV", "", "", stored}},
                                                           compressedDirectory);
            const auto package = U2cPackage::open(file);
            ASSERT_TRUE(package);
            ASSERT_EQ(package->entries().size(), 3u);
            EXPECT_EQ(package->entries()[1].folder, "e_");
            EXPECT_EQ(package->entries()[0].stored, stored);
            EXPECT_EQ(*package->extract("e_satlist.csv"), "one;two\r\n");
            EXPECT_EQ(*package->extract("README.TXT"), "hello");
            EXPECT_EQ(*package->extract("e_TpList.csv"), "");
            U2cPackage::Error error{};
            EXPECT_FALSE(package->extract("e_TR.csv", &error));
            EXPECT_EQ(error, U2cPackage::Error::NoSuchMember);
        }
    }
}

struct Refusal {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
};

std::vector<U2cMember> goodMembers() {
    return {{"e_SatList.csv", "", ";Name\r\n1;A;0;192;;1;**;0;0;0\r\n"},
            {"e_TpList.csv", "", ";;1;1;11778;V;27500;3/4\r\n"},
            {"e_TR.csv", "", "TV;X;;N;1;0;P;A;T;1;2;3;4;;fra\r\n"}};
}

std::vector<std::uint8_t> withMember(int i, const std::function<void(U2cMember&)>& change, bool dir = true) {
    auto members = goodMembers();
    change(members[static_cast<std::size_t>(i)]);
    return testsupport::writeU2cPackage(members, dir);
}

std::vector<std::uint8_t> withTrailer(const std::function<void(std::uint8_t*)>& change, bool dir = true) {
    auto file = testsupport::writeU2cPackage(goodMembers(), dir);
    change(&file[file.size() - 36]);
    testsupport::resealU2cPackage(file);
    return file;
}

// A stream of zeros that inflates far beyond what its directory entry declares.
std::string bomb() {
    return std::string(4u << 20, '\0');
}

const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> cases = {
        {"empty file", [] { return std::vector<std::uint8_t>(); }},
        {"shorter than the trailer", [] { return std::vector<std::uint8_t>(35, 0); }},
        {"bad CRC",
         [] {
             auto f = testsupport::writeU2cPackage(goodMembers());
             f[3] ^= 1;
             return f;
         }},
        {"truncated",
         [] {
             auto f = testsupport::writeU2cPackage(goodMembers());
             f.erase(f.begin() + 10, f.begin() + 40);
             return f;
         }},
        {"directory beyond the file",
         [] { return withTrailer([](std::uint8_t* t) { core::writeLe32(t + 16, 1u << 30); }); }},
        {"stored directory running past the trailer",
         [] { return withTrailer([](std::uint8_t* t) { core::writeLe32(t + 4, 4); }, false); }},
        {"member count beyond any directory",
         [] { return withTrailer([](std::uint8_t* t) { core::writeLe32(t + 4, 0x7FFFFFFF); }); }},
        {"compressed directory shorter than its count",
         [] { return withTrailer([](std::uint8_t* t) { core::writeLe32(t + 4, 4); }); }},
        {"compressed directory longer than its count",
         [] { return withTrailer([](std::uint8_t* t) { core::writeLe32(t + 4, 2); }); }},
        {"a member is missing",
         [] {
             auto m = goodMembers();
             m.pop_back();
             return testsupport::writeU2cPackage(m);
         }},
        {"member offset beyond the file",
         [] { return withMember(1, [](U2cMember& m) { m.declaredOffset = 1u << 31; }); }},
        {"stored member running into the trailer",
         [] {
             return withMember(2, [](U2cMember& m) {
                 m.stored = true;
                 m.declaredSize = 100000;
             });
         }},
        {"member declared beyond the size bound",
         [] { return withMember(0, [](U2cMember& m) { m.declaredSize = 0xFFFFFFF0; }); }},
        {"deflate bomb",
         [] {
             return withMember(1, [](U2cMember& m) {
                 m.content = bomb();
                 m.declaredSize = 1000;
             });
         }},
        {"member inflating to less than declared",
         [] {
             return withMember(1,
                               [](U2cMember& m) { m.declaredSize = static_cast<std::int64_t>(m.content.size()) + 1; });
         }},
        {"compressed member cut short", [] { return withMember(1, [](U2cMember& m) { m.declaredPackedSize = 5; }); }},
        {"traversing member names",
         [] {
             auto m = goodMembers();
             m[0].folder = "../";
             m[1].folder = "/tmp/";
             m[2].name = "..\\e_TR.csv";
             return testsupport::writeU2cPackage(m);
         }},
    };
    return cases;
}

TEST(U2cPackage, ABadPackageGivesTheOneMessageAndWritesNothing) {
    // The reader runs in an empty folder: were it to write any member anywhere, the folder would show it.
    const std::filesystem::path dir = testsupport::freshTestDir("orbedit-u2c-");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    EXPECT_TRUE(update::U2cImport::FillAllList(testsupport::writeU2cPackage(goodMembers()), "ok.u2c").tables);
    for (const Refusal& r : refusals()) {
        const update::U2cImportResult result = update::U2cImport::FillAllList(r.make(), "/data/x.u2c");
        EXPECT_FALSE(result.tables) << r.name;
        ASSERT_TRUE(result.error) << r.name;
        EXPECT_EQ(result.error->text, "File /data/x.u2c not found or corrupt") << r.name;
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 0);
}

TEST(U2cPackage, AnEmptyTableIsTheLoadersError) {
    auto members = goodMembers();
    members[2].content.clear();
    const update::U2cImportResult result = update::U2cImport::FillAllList(testsupport::writeU2cPackage(members), "x");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->text, "File is empty: e_TR.csv in x");
}

} // namespace
