/*
 * Exercises TransferProcedure on top of the emulated receiver, in a fresh directory per test that
 * TearDown deletes. Receives store the file in the data directory under the first free name and
 * write pexa_upload.log in the root. Sends either read a chosen file or have the caller write the
 * database into a temporary file, which is removed afterwards; they log to pexa_download.log. The
 * remaining tests pin OutgoingFileCheck's tag classification and length correction, and the
 * character layout of TransferLog's timestamp lines.
 */
#include "core/ByteOrder.h"
#include "core/EmptyModelFiles.h"
#include "link/EmulatedPort.h"
#include "link/OutgoingFileCheck.h"
#include "link/ReceivedFileStore.h"
#include "link/TransferProcedure.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

using namespace orbedit;
using namespace orbedit::link;
namespace fs = std::filesystem;

namespace {

// Fault set that leaves the receiver silent at the given level and keeps every other field at its
// default.
EmulatorFaults faultAt(const std::string& level) {
    EmulatorFaults f;
    f.silentAt = level;
    return f;
}

// Reads the whole file as bytes; a missing file yields an empty vector because the stream fails at
// once.
std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Collects log lines, plus message boxes as (text, caption) pairs.
struct Messages : LinkObserver {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> boxes;
    void log(const std::string& l) override { lines.push_back(l); }
    void message(const std::string& t, const std::string& c) override { boxes.emplace_back(t, c); }
};

class TransferProcedureTest : public ::testing::Test {
protected:
    // paths holds the root and its Datas subdirectory; received files are stored under the latter.
    void SetUp() override {
        root = testsupport::freshTestDir("orbedit-link-");
        paths = {root, root / "Datas"};
    }
    void TearDown() override { fs::remove_all(root); }

    // Each port the procedure opens is a new EmulatedPort on the same receiver. The lambda
    // captures the receiver by reference, so the receiver must outlive every use of the returned
    // procedure.
    TransferProcedure procedure(ReceiverEmulator& receiver) {
        return TransferProcedure([&receiver] { return std::make_unique<EmulatedPort>(receiver); }, clock, observer,
                                 paths);
    }

    fs::path root;
    TransferPaths paths;
    ManualClock clock;
    Messages observer;
    std::vector<std::uint8_t> channels = core::EmptyModelFiles::file(core::ReceiverModel::Model2);
};

} // namespace

// Runs two receives into the same directory, each with a fresh receiver. The first name is free,
// so the second receive must take the (1) variant. The padded port name still connects, and no
// message box appears for a channel file. The last two log lines are the saved path and then the
// finish line.
TEST_F(TransferProcedureTest, TwoChannelReceivesStoreUnderTheNextFreeName) {
    for (const char* expected : {"internal_channel.zcn", "internal(1)_channel.zcn"}) {
        ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels));
        const ReceiveOutcome r = procedure(receiver).receive("  ttyUSB0 ", 0, 1, "done");
        EXPECT_TRUE(r.fileReceived);
        EXPECT_EQ(r.path, (paths.data / expected).string());
        EXPECT_EQ(readAll(r.path), channels);
        ASSERT_GE(observer.lines.size(), 2u);
        EXPECT_EQ(observer.lines.end()[-2], "File saved in " + r.path);
        EXPECT_EQ(observer.lines.back().rfind("Process finished: ", 0), 0u);
    }
    EXPECT_TRUE(observer.boxes.empty());
    // One log file in the root covers both runs; the test checks only that the start and finish
    // lines are present.
    const std::string log = readText(root / "pexa_upload.log");
    EXPECT_NE(log.find("Uploading operation started: "), std::string::npos);
    EXPECT_NE(log.find("Process finished: "), std::string::npos);
}

// Mode 3 fetches the logo: it is stored and its path returned, but fileReceived stays false. The
// message passed in is shown after the path and a CRLF.
TEST_F(TransferProcedureTest, OtherTypesInReaderModeAreStoredAnnouncedAndNotHandedOn) {
    ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels));
    const ReceiveOutcome r = procedure(receiver).receive("ttyUSB0", 3, 5, "Your file was successfully created.");
    EXPECT_FALSE(r.fileReceived);
    EXPECT_EQ(r.path, (paths.data / "internal_logo.logo").string());
    ASSERT_EQ(observer.boxes.size(), 1u);
    EXPECT_EQ(observer.boxes[0].first, r.path + "\r\nYour file was successfully created.");
    // The logo is asked for with the tag "NET" and code 0x08; the emulator serves it only for that pair.
    EXPECT_EQ(readAll(r.path).size(), 64u + 9000u);
}

// Each row is a failed receive. None may leave internal_channel.zcn behind, and each failure line
// must still reach the upload log.
TEST_F(TransferProcedureTest, FailedReceiveStoresNothingAndWritesTheLog) {
    EmulatorFaults shortBody;
    // The body of the empty model-2 file is 6040 bytes; the header announces one more.
    shortBody.announcedBody = 6041;
    const std::vector<std::pair<EmulatorFaults, std::string>> table = {
        {faultAt("4"), "Timeout in level 4 !!!"},
        {shortBody, "Too few data received (6040 of 6041 bytes announced). Aborting..."},
    };
    for (const auto& [faults, line] : table) {
        SCOPED_TRACE(line);
        ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels), faults);
        const ReceiveOutcome r = procedure(receiver).receive("ttyUSB0", 0, 1, "");
        EXPECT_FALSE(r.fileReceived);
        EXPECT_TRUE(r.path.empty());
        EXPECT_FALSE(fs::exists(paths.data / "internal_channel.zcn"));
        EXPECT_NE(readText(root / "pexa_upload.log").find(line), std::string::npos);
    }
}

// Occupies the plain name and (1) through (999), so choosePath gives no path. The receive then
// raises a File Error box, creates no (1000) file and leaves the existing file's single byte
// untouched.
TEST_F(TransferProcedureTest, AllThousandNamesTakenIsRefusedWithoutOverwriting) {
    fs::create_directories(paths.data);
    writeAll(paths.data / "internal_data.dat", {1});
    for (int n = 1; n <= 999; ++n) {
        writeAll(paths.data / ("internal(" + std::to_string(n) + ")_data.dat"), {1});
    }
    EXPECT_FALSE(ReceivedFileStore::choosePath(paths.data, "_data.dat"));
    ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels));
    const ReceiveOutcome r = procedure(receiver).receive("ttyUSB0", 1, 5, "");
    EXPECT_TRUE(r.path.empty());
    ASSERT_EQ(observer.boxes.size(), 1u);
    EXPECT_EQ(observer.boxes[0].second, "File Error");
    EXPECT_FALSE(fs::exists(paths.data / "internal(1000)_data.dat"));
    EXPECT_EQ(readAll(paths.data / "internal_data.dat"), std::vector<std::uint8_t>{1});
}

// finish removes a leftover temporary file. Nothing else was logged in this fresh directory, so
// the upload log must start with the finish line.
TEST_F(TransferProcedureTest, CancelWritesTheFinishLineAndRemovesTheLeftoverStream) {
    writeAll(paths.tempFile(), {1, 2, 3});
    ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels));
    EXPECT_TRUE(procedure(receiver).finish(1));
    EXPECT_FALSE(fs::exists(paths.tempFile()));
    EXPECT_EQ(readText(root / "pexa_upload.log").rfind("Process finished: ", 0), 0u);
}

// Mode 3 asks the caller to write the database to a target path. The bytes written there must
// arrive unchanged as header plus body, the temporary file must be gone afterwards, and the
// download log must hold the classification and end lines.
TEST_F(TransferProcedureTest, DatabaseSentThroughTheTemporaryFile) {
    ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels));
    SendRequest request;
    request.transferMode = 3;
    request.writeDatabase = [&](const fs::path& target) {
        writeAll(target, channels);
        return true;
    };
    EXPECT_TRUE(procedure(receiver).send("ttyUSB0", request));
    ASSERT_EQ(receiver.received().size(), 1u);
    std::vector<std::uint8_t> arrived(receiver.received()[0].header.begin(), receiver.received()[0].header.end());
    arrived.insert(arrived.end(), receiver.received()[0].body.begin(), receiver.received()[0].body.end());
    EXPECT_EQ(arrived, channels);
    EXPECT_FALSE(fs::exists(paths.tempFile()));
    const std::string log = readText(root / "pexa_download.log");
    EXPECT_NE(log.find("Channel File detected !!!"), std::string::npos);
    EXPECT_NE(log.find("End of Process..."), std::string::npos);
}

// Runs once with a working flash and once with a failing one. send reports success both times, and
// only lastFlashReport tells the two apart.
TEST_F(TransferProcedureTest, AFailedFlashIsToldApartFromAWrittenOne) {
    for (const bool fails : {false, true}) {
        EmulatorFaults faults;
        faults.flashFails = fails;
        ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels), faults);
        SendRequest request;
        request.transferMode = 4;
        request.chosenFile = root / "chosen.zcn";
        writeAll(request.chosenFile, channels);
        TransferProcedure p = procedure(receiver);
        // The transfer itself went through either way.
        EXPECT_TRUE(p.send("ttyUSB0", request));
        EXPECT_EQ(p.lastFlashReport(), fails ? FlashReport::Failed : FlashReport::Written);
    }
}

// When the database writer fails, send stops before any file reaches the receiver and shows one
// Reading Error box.
TEST_F(TransferProcedureTest, DatabaseThatCannotBeWrittenIsReported) {
    ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels));
    SendRequest request;
    request.writeDatabase = [](const fs::path&) { return false; };
    EXPECT_FALSE(procedure(receiver).send("ttyUSB0", request));
    ASSERT_EQ(observer.boxes.size(), 1u);
    EXPECT_EQ(observer.boxes[0],
              std::make_pair(std::string("Unable to read the stream. Try Again !"), std::string("Reading Error")));
    EXPECT_TRUE(receiver.received().empty());
}

// Files the loader emulator refuses before anything goes on the wire after the request.
TEST_F(TransferProcedureTest, ShortUnknownHugeAndSpecialFilesAreRefused) {
    // Each case builds the chosen file in its own way. The file is removed first because mkfifo
    // fails on an existing path and writing into a leftover FIFO would block. The log is cleared
    // so each expected line is looked for only in its own run.
    struct Case {
        std::function<void(const fs::path&)> make;
        std::string lastLine;
    };
    const std::vector<Case> cases = {
        {[](const fs::path& f) { writeAll(f, std::vector<std::uint8_t>(63, 0x20)); },
         "File too short (63 bytes)!!! Aborting !!"},
        {[](const fs::path& f) { writeAll(f, ReceiverEmulator::makeFile("XYZ", std::vector<std::uint8_t>(10, 1))); },
         "Uknown file!!! Aborting !!"},
        // Sparse: refused from its size, never read.
        {[](const fs::path& f) {
             // The APP tag gives a recognised header; resize_file then extends the file past
             // kMaxSendFile without writing any data.
             writeAll(f, ReceiverEmulator::makeFile("APP", {}));
             fs::resize_file(f, kMaxSendFile + 1);
         },
         "File too large!!! Aborting !!"},
        // A FIFO nobody writes to would block a plain open for ever.
        {[](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "Error - Unable to read the stream. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLine);
        observer.lines.clear();
        const fs::path file = root / "chosen.bin";
        fs::remove(file);
        c.make(file);
        ReceiverEmulator receiver(ReceiverEmulator::defaultFiles(channels));
        SendRequest request;
        request.transferMode = 4;
        request.chosenFile = file;
        EXPECT_FALSE(procedure(receiver).send("ttyUSB0", request));
        EXPECT_TRUE(receiver.received().empty());
        const auto& lines = observer.lines;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.lastLine), lines.end()) << c.lastLine;
    }
}

// Each known tag maps to a type code and a log line. APP and FORCE share 0x04, and FULL and the
// logo file name share 0x08. SERX is refused, so a tag must match whole, not by prefix.
TEST(OutgoingFileCheck, ClassifiesByTag) {
    const std::vector<std::tuple<std::string, std::uint8_t, std::string>> table = {
        {"APP", 0x04, "MainSoft File detected !!!"},       {"FORCE", 0x04, "MainSoft File detected !!!"},
        {"FULL", 0x08, "FullFlah File detected !!!"},      {"DAT", 0x01, "Data File detected !!!"},
        {"SER", 0x02, "Channel File detected !!!"},        {"NET", 0x0A, "Config Net File detected !!!"},
        {"vornlogo.logo", 0x08, "Logo File detected !!!"},
    };
    for (const auto& [tag, code, line] : table) {
        const auto file = OutgoingFileCheck::split(ReceiverEmulator::makeFile(tag, {}));
        ASSERT_TRUE(file);
        const auto kind = OutgoingFileCheck::classify(file->header);
        ASSERT_TRUE(kind) << tag;
        EXPECT_EQ(kind->typeCode, code) << tag;
        EXPECT_EQ(kind->logLine, line);
    }
    EXPECT_FALSE(OutgoingFileCheck::classify(OutgoingFileCheck::split(ReceiverEmulator::makeFile("SERX", {}))->header));
}

// The source's length field says 5 while the body holds 300 bytes. split writes 300 into its own
// header copy, keeps the CRC field as it was and leaves the source buffer unchanged.
TEST(OutgoingFileCheck, WrongLengthIsCorrectedInTheCopyAndTheCrcKept) {
    auto file = ReceiverEmulator::makeFile("DAT", std::vector<std::uint8_t>(300, 9));
    core::writeBigEndian32(file.data() + kLengthOffset, 5);
    const std::uint32_t crc = core::readBigEndian32(file.data() + kCrcOffset);
    const auto out = OutgoingFileCheck::split(file);
    ASSERT_TRUE(out);
    EXPECT_EQ(core::readBigEndian32(out->header.data() + kLengthOffset), 300u);
    EXPECT_EQ(core::readBigEndian32(out->header.data() + kCrcOffset), crc);
    EXPECT_EQ(core::readBigEndian32(file.data() + kLengthOffset), 5u);
}

// Checks only the length and fixed positions, not the digits, so the result does not depend on the
// local time zone. The prefix with its extra space fills 0 to 18 and the day fills 19 and 20,
// putting the slash at 21. The date ends at 28, "  at " fills 29 to 33, and the hour fills 34 and
// 35, so 'h' sits at 36.
TEST(TransferLog, TimestampLineLayout) {
    const std::string line = TransferLog::timestampLine("Process finished: ", 1'700'000'000'123);
    // "Process finished:  dd/mm/yyyy  at hhhmm:ss:123"
    ASSERT_EQ(line.size(), std::string("Process finished:  14/11/2023  at 22h13:20:123").size()) << line;
    EXPECT_EQ(line.rfind("Process finished:  ", 0), 0u);
    EXPECT_EQ(line.substr(line.size() - 4), ":123");
    EXPECT_EQ(line[21], '/');
    EXPECT_EQ(line.substr(29, 5), "  at ");
    EXPECT_EQ(line[36], 'h');
}
