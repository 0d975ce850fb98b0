// The package container: members stored or compressed, directories stored or compressed, and every refusal. A
// refused package gives the one message and no tables; nothing is ever written anywhere.
#include "core/StreamCompressor.h"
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

// Every mix of stored or compressed members and directory is tried. A member is looked up by its
// folder and name joined and compared without case, so "E_TPLIST.CSV" in no folder answers
// "e_TpList.csv".
TEST(U2cPackage, MembersAreFoundByFolderAndNameWithoutRegardToCase) {
    for (const bool compressedDirectory : {false, true}) {
        for (const bool stored : {false, true}) {
            const auto file = testsupport::writeU2cPackage({{"readme.txt", "", "hello", stored},
                                                            {"SatList.csv", "e_", "one;two\r\n", stored},
                                                            {"E_TPLIST.CSV", "", "", stored}},
                                                           compressedDirectory);
            const auto package = U2cPackage::open(file);
            ASSERT_TRUE(package);
            // Entries keep the order they were written in.
            ASSERT_EQ(package->entries().size(), 3u);
            EXPECT_EQ(package->entries()[1].folder, "e_");
            EXPECT_EQ(package->entries()[0].stored, stored);
            EXPECT_EQ(*package->extract("e_satlist.csv"), "one;two\r\n");
            EXPECT_EQ(*package->extract("README.TXT"), "hello");
            // An empty member extracts to an empty string, not to a failure.
            EXPECT_EQ(*package->extract("e_TpList.csv"), "");
            // The error is value-initialised, so the check below sees only what extract wrote.
            U2cPackage::Error error{};
            EXPECT_FALSE(package->extract("e_TR.csv", &error));
            EXPECT_EQ(error, U2cPackage::Error::NoSuchMember);
        }
    }
}

// One refused package: a label for the failure message and a factory that builds its bytes.
struct Refusal {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
};

// Three members the import reads, each with one row. Every refusal starts from these, so only its
// own change can cause the refusal.
std::vector<U2cMember> goodMembers() {
    return {{"e_SatList.csv", "", ";Name\r\n1;A;0;192;;1;**;0;0;0\r\n"},
            {"e_TpList.csv", "", ";;1;1;11778;V;27500;3/4\r\n"},
            {"e_TR.csv", "", "TV;X;;N;1;0;P;A;T;1;2;3;4;;fra\r\n"}};
}

// Writes goodMembers with member i changed first. dir chooses a compressed directory (the default)
// or a stored one.
std::vector<std::uint8_t> withMember(int i, const std::function<void(U2cMember&)>& change, bool dir = true) {
    auto members = goodMembers();
    change(members[static_cast<std::size_t>(i)]);
    return testsupport::writeU2cPackage(members, dir);
}

std::vector<std::uint8_t> withTrailer(const std::function<void(std::uint8_t*)>& change, bool dir = true) {
    auto file = testsupport::writeU2cPackage(goodMembers(), dir);
    // The trailer is the file's last 36 bytes. The cases below write the member count at offset 4
    // and the directory position at offset 16.
    change(&file[file.size() - 36]);
    // The package is resealed after the change, so the case exercises the changed field and not
    // the bad-CRC case.
    testsupport::resealU2cPackage(file);
    return file;
}

// A stream of zeros that inflates far beyond what its directory entry declares.
std::string bomb() {
    // 4 << 20 is 4,194,304 zero bytes, against a declared size of 1000 in the deflate bomb case.
    return std::string(4u << 20, '\0');
}

const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> cases = {
        {"empty file", [] { return std::vector<std::uint8_t>(); }},
        {"shorter than the trailer", [] { return std::vector<std::uint8_t>(35, 0); }},
        {"bad CRC",
         [] {
             auto f = testsupport::writeU2cPackage(goodMembers());
             // One bit is flipped with no reseal, so only the package CRC can catch it.
             f[3] ^= 1;
             return f;
         }},
        {"truncated",
         [] {
             auto f = testsupport::writeU2cPackage(goodMembers());
             // Bytes 10 to 39 are cut out, 30 in all.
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
             // Drops e_TR.csv, the last of the three.
             m.pop_back();
             return testsupport::writeU2cPackage(m);
         }},
        {"member offset beyond the file",
         [] { return withMember(1, [](U2cMember& m) { m.declaredOffset = 1u << 31; }); }},
        {"stored member running into the trailer",
         [] {
             return withMember(2, [](U2cMember& m) {
                 // A stored member declared at 100000 bytes reaches past the end of this small
                 // file.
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
                 // The 4 MiB stream must be stopped at the declared 1000 bytes.
                 m.declaredSize = 1000;
             });
         }},
        {"member inflating to less than declared",
         [] {
             // One byte more is declared than the stream inflates to.
             return withMember(1,
                               [](U2cMember& m) { m.declaredSize = static_cast<std::int64_t>(m.content.size()) + 1; });
         }},
        {"compressed member cut short", [] { return withMember(1, [](U2cMember& m) { m.declaredPackedSize = 5; }); }},
        {"compressed member without its Adler-32",
         [] {
             return withMember(1, [](U2cMember& m) {
                 // The packed size ends four bytes early, cutting off the zlib stream's trailing
                 // Adler-32.
                 m.declaredPackedSize = static_cast<std::int64_t>(testsupport::zlibCompress(m.content).size()) - 4;
             });
         }},
        {"traversing member names",
         [] {
             auto m = goodMembers();
             // A parent folder, an absolute folder and a backslash path must each be refused.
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
    // The working directory is moved into the fresh folder for the whole loop and restored
    // afterwards.
    std::filesystem::current_path(dir);
    // A good package first yields tables, so the refusals below come from the changes and not from
    // the writer.
    EXPECT_TRUE(update::U2cImport::FillAllList(testsupport::writeU2cPackage(goodMembers()), "ok.u2c").tables);
    for (const Refusal& r : refusals()) {
        const update::U2cImportResult result = update::U2cImport::FillAllList(r.make(), "/data/x.u2c");
        EXPECT_FALSE(result.tables) << r.name;
        ASSERT_TRUE(result.error) << r.name;
        // Every refusal gives this same text with the path passed in, whatever the cause.
        EXPECT_EQ(result.error->text, "File /data/x.u2c not found or corrupt") << r.name;
    }
    // The old working directory is restored before the folder is listed, and the folder must hold
    // no entries.
    std::filesystem::current_path(before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 0);
}

// The tables are read side by side; the first empty one in the package's order is named.
TEST(U2cPackage, AnEmptyTableIsTheLoadersError) {
    const struct {
        std::vector<int> empty;
        const char* named;
    } cases[] = {{{2}, "e_TR.csv"}, {{0, 2}, "e_SatList.csv"}, {{1, 2}, "e_TpList.csv"}, {{0, 1}, "e_SatList.csv"}};
    for (const auto& c : cases) {
        auto members = goodMembers();
        for (const int m : c.empty) {
            members[static_cast<std::size_t>(m)].content.clear();
        }
        const update::U2cImportResult result =
            update::U2cImport::FillAllList(testsupport::writeU2cPackage(members), "x");
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->text, std::string("File is empty: ") + c.named + " in x");
    }
}

// A member's stream is checked as any zlib stream but for its Adler-32, which the package's CRC-32 has covered:
// it must be there, its value is not compared.
TEST(U2cPackage, AMemberStreamIsCheckedButItsAdlerIsLeftToThePackageCrc) {
    // The e_TR.csv content is compressed once, and each case changes its own copy.
    const std::string text = goodMembers()[2].content;
    const std::vector<std::uint8_t> stream = testsupport::zlibCompress(text);
    // The header's check bits made right again after a change to its first byte or its flags.
    const auto header = [](std::vector<std::uint8_t>& z, std::uint8_t cmf, std::uint8_t flags) {
        z[0] = cmf;
        z[1] = flags;
        // Raises the flags byte so that CMF * 256 + FLG is a multiple of 31. For CMF 0x77 and
        // flags 0, 30464 % 31 is 22, so 9 is added, and 30473 = 31 * 983.
        z[1] = static_cast<std::uint8_t>(z[1] + (31 - (z[0] * 256 + z[1]) % 31) % 31);
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
        bool covered; // inflated as a package member
        bool checked; // inflated as a stream of its own
    };
    // CMF 0x78 is deflate with a 32 KB window; 0x88 asks for more, 0x58 for less, and 0x77 names
    // another method. Flags 0x20 set the preset dictionary bit and already pass the check, since
    // 30752 = 31 * 992.
    const Case cases[] = {
        {"as written", [](auto&) {}, true, true},
        {"Adler-32 wrong", [](auto& z) { z.back() ^= 1; }, true, false},
        {"Adler-32 cut short", [](auto& z) { z.pop_back(); }, false, false},
        {"Adler-32 missing", [](auto& z) { z.resize(z.size() - 4); }, false, false},
        {"check bits wrong", [](auto& z) { z[1] ^= 1; }, false, false},
        {"preset dictionary", [&](auto& z) { header(z, 0x78, 0x20); }, false, false},
        {"not deflate", [&](auto& z) { header(z, 0x77, 0); }, false, false},
        {"window beyond 32 KB", [&](auto& z) { header(z, 0x88, 0); }, false, false},
        {"smaller window", [&](auto& z) { header(z, 0x58, 0); }, true, true},
        {"only a header", [](auto& z) { z.resize(2); }, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> z = stream;
        c.change(z);
        // The output buffer is exactly the text's size, and a zero return means success.
        std::string out(text.size(), '\0');
        const std::span<std::uint8_t> into(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
        EXPECT_EQ(core::StreamCompressor::decompressCoveredInto(z, into) == 0, c.covered) << c.name;
        if (c.covered) {
            EXPECT_EQ(out, text) << c.name;
        }
        // The plain inflate also compares the Adler-32, so a wrong value passes only the covered
        // read.
        EXPECT_EQ(core::StreamCompressor::decompressInto(z, into) == 0, c.checked) << c.name;
        // One byte more or less than the stream holds is refused either way.
        std::string longer(text.size() + 1, '\0');
        EXPECT_NE(core::StreamCompressor::decompressCoveredInto(
                      z, std::span(reinterpret_cast<std::uint8_t*>(longer.data()), longer.size())),
                  0)
            << c.name;
        // into.first(text.size() - 1) is one byte short of the inflated text.
        EXPECT_NE(core::StreamCompressor::decompressCoveredInto(z, into.first(text.size() - 1)), 0) << c.name;
    }
}

} // namespace
