/*
 * Drives ReceiverLink against an in-process ReceiverEmulator through a bench that wires an
 * EmulatedPort to the emulator and keeps time on a ManualClock, so every time-out completes
 * without real waiting. Uploads are checked for byte-for-byte arrival with the header CRC
 * recomputed, for the exact log sequence and for the request bytes on the wire. Downloads are
 * checked against what the emulator recorded and against the flash report. Two parameterised
 * tables each inject one EmulatorFaults setting and pin the last log line the link writes. Every
 * transfer opens and synchronises the link before upload or download, as the Bench helpers do.
 */
#include "core/ByteOrder.h"
#include "core/Crc32.h"
#include "core/EmptyModelFiles.h"
#include "link/EmulatedPort.h"
#include "link/ReceiverLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Fault tables name only the fields they set; the other members keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace orbedit;
using namespace orbedit::link;

namespace {

// Records every observer callback in call order, so tests can compare whole log sequences,
// countdown values, progress steps and message boxes; last() gives an empty string when nothing
// was logged, so a failing assertion can still print it.
struct Recorder : LinkObserver {
    std::vector<std::string> lines;
    std::vector<int> countdowns;
    std::vector<int> progressSeen;
    std::vector<std::pair<std::string, std::string>> messages;
    bool signedInSeen = false;
    void log(const std::string& line) override { lines.push_back(line); }
    void countdown(int s) override { countdowns.push_back(s); }
    void signedIn() override { signedInSeen = true; }
    void progress(int p) override { progressSeen.push_back(p); }
    void message(const std::string& t, const std::string& c) override { messages.emplace_back(t, c); }
    std::string last() const { return lines.empty() ? std::string() : lines.back(); }
};

// Builds a deterministic n-byte body; the i / 251 term shifts the multiple-of-seven pattern every
// 251 bytes, so the sequence does not simply repeat every 256 bytes. For example, byte 1 is 7 and
// byte 251 is (1757 + 1) mod 256 = 222.
std::vector<std::uint8_t> body(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) {
        b[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return b;
}

// One in-process receiver, one port wired to it, a clock that moves only when the link waits.
struct Bench {
    // Members are built in declaration order, not in the order of this list. served is filled
    // first, and receiver reads the member, not the moved-from parameter. link is declared last,
    // so the clock and observer it is handed already exist. The factory makes a new forwarding
    // wrapper around the single bench port on each call.
    explicit Bench(EmulatorFaults faults = {},
                   std::vector<std::uint8_t> channels = core::EmptyModelFiles::file(core::ReceiverModel::Model1))
        : served(std::move(channels)), receiver(ReceiverEmulator::defaultFiles(served), std::move(faults)),
          link([this] { return std::make_unique<EmulatedPortRef>(*this); }, clock, observer) {}

    // The link owns its port; this one forwards to the bench's port so the test can look at it afterwards.
    struct EmulatedPortRef : SerialPort {
        // Holds only a reference to the bench; the link that owns this wrapper is itself a Bench
        // member and is destroyed with it.
        explicit EmulatedPortRef(Bench& b) : bench(b) {}
        Bench& bench;
        void connect(const std::string& n) override { bench.port.connect(n); }
        bool config() override { return bench.port.config(); }
        void purge() override { bench.port.purge(); }
        std::size_t waitingData() override { return bench.port.waitingData(); }
        std::size_t recvBuffer(std::uint8_t* b, std::size_t c, int t) override {
            return bench.port.recvBuffer(b, c, t);
        }
        void sendBuffer(const std::uint8_t* b, std::size_t c) override { bench.port.sendBuffer(b, c); }
        void flush() override {}
        void close() override { bench.port.close(); }
    };

    // Opens the fixed port name, synchronises, then uploads. If either of the first two steps
    // fails it returns a default UploadResult, which the fault tests expect to have ok false and
    // an empty body. The defaults ask for the channel file under the SER tag.
    UploadResult receive(std::uint8_t code = FileTypeCode::Channels, std::string_view tag = "SER") {
        if (!link.open("ttyS0") || !link.synchronise()) {
            return {};
        }
        return link.upload(code, tag);
    }
    // Same open and synchronise steps, then hands download a producer that yields the one given
    // file. The producer captures file by reference, which holds because download returns before
    // send does.
    bool send(const OutgoingFile& file) {
        if (!link.open("ttyS0") || !link.synchronise()) {
            return false;
        }
        return link.download([&] { return std::optional<OutgoingFile>(file); });
    }
    // start equals the clock's initial value, so this counts only the seconds the link spent
    // waiting.
    std::int64_t elapsedSeconds() { return (clock.nowMs() - start) / 1000; }

    std::vector<std::uint8_t> served;
    ReceiverEmulator receiver;
    EmulatedPort port{receiver};
    ManualClock clock{1'700'000'000'000};
    std::int64_t start = 1'700'000'000'000;
    Recorder observer;
    ReceiverLink link;
};

// Splits an emulator-built file into the fixed-size header and the remaining bytes as body. The
// type code is set apart from the tag, so each test chooses both. With size 0 the body is empty.
OutgoingFile outgoing(const std::string& tag, std::size_t size, std::uint8_t code) {
    const auto file = ReceiverEmulator::makeFile(tag, body(size));
    OutgoingFile out;
    std::copy_n(file.begin(), kHeaderSize, out.header.begin());
    out.body.assign(file.begin() + kHeaderSize, file.end());
    out.typeCode = code;
    return out;
}

} // namespace

// With 40 noise bytes ahead of the answer, a 20000-byte channel file must still come through:
// header plus body must equal the served bytes, and the header CRC must equal the CRC-32 of the
// body. In the expected log the cumulative count rises by 8188 per packet, 8188 then 16376, until
// the last packet brings it to 20000.
TEST(ReceiverLinkUpload, ChannelFileArrivesWholeWithItsCrcRecomputed) {
    Bench bench({.noiseBytes = 40}, ReceiverEmulator::makeFile("SER", body(20000)));
    const UploadResult r = bench.receive();
    ASSERT_TRUE(r.ok) << bench.observer.last();
    std::vector<std::uint8_t> whole(r.header.begin(), r.header.end());
    whole.insert(whole.end(), r.body.begin(), r.body.end());
    EXPECT_EQ(whole, bench.served);
    EXPECT_EQ(core::readBigEndian32(r.header.data() + kCrcOffset), core::crc32(r.body));
    EXPECT_TRUE(bench.observer.signedInSeen);
    EXPECT_EQ(bench.observer.progressSeen.back(), 100);

    const std::vector<std::string> expected = {"Signature of STB found...",
                                               "Initializing Upload task...",
                                               "Request Upload OK...",
                                               "Request Transfer Data OK...",
                                               "Reading Header OK... ",
                                               "Packet  001  uploaded OK.  Reading  00008188  bytes.",
                                               "Packet  002  uploaded OK.  Reading  00016376  bytes.",
                                               "Packet  003  uploaded OK.  Reading  00020000  bytes.",
                                               "End of transfert detected!",
                                               "End of Process..."};
    // Compares the complete log, so any added, dropped or reworded line, spelling included, fails
    // this test.
    EXPECT_EQ(bench.observer.lines, expected);

    // The request names the type, and the request header carries the tag and the fixed tail.
    const auto& sent = bench.port.sent();
    // The request spans at least 68 bytes. It starts with a 4-byte command whose last byte, 0x02,
    // matches the SER code in ClassifiesByTag. Header bytes follow at offsets 4 to 67, with a
    // fixed name at 4 to 16, the tag at 36 to 38 and a fixed tail at 64 to 67.
    ASSERT_GE(sent.size(), 68u);
    EXPECT_EQ(std::vector<std::uint8_t>(sent.begin(), sent.begin() + 4),
              (std::vector<std::uint8_t>{0xAB, 0x55, 0x70, 0x02}));
    EXPECT_EQ(std::string(sent.begin() + 4, sent.begin() + 17), "VORNA_V_VN100");
    EXPECT_EQ(std::string(sent.begin() + 36, sent.begin() + 39), "SER");
    EXPECT_EQ(std::vector<std::uint8_t>(sent.begin() + 64, sent.begin() + 68),
              (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11}));
}

// The emulator serves an empty body under a header whose CRC field was overwritten with a wrong
// value; the link must replace that field with the CRC-32 of an empty body, which is 0.
TEST(ReceiverLinkUpload, WrongCrcInTheServedHeaderIsReplacedAndEmptyBodyGivesZeroCrc) {
    auto file = ReceiverEmulator::makeFile("SER", {});
    core::writeBigEndian32(file.data() + kCrcOffset, 0xDEADBEEF);
    Bench bench({}, file);
    const UploadResult r = bench.receive();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(core::readBigEndian32(r.header.data() + kCrcOffset), 0u);
}

// badCrc = 2 makes the emulator corrupt two packets. After each one the link asks again and logs a
// BAD line; two stays below the three that end ThreeBadCrcs, so the file is still accepted.
TEST(ReceiverLinkUpload, BadPacketIsAskedAgainThenAccepted) {
    Bench bench({.badCrc = 2}, ReceiverEmulator::makeFile("SER", body(100)));
    ASSERT_TRUE(bench.receive().ok);
    EXPECT_NE(std::find(bench.observer.lines.begin(), bench.observer.lines.end(),
                        "Packet  001  uploaded BAD. Sending  00000000  bytes. Retry (2)"),
              bench.observer.lines.end());
}

// Every fault ends the upload with its own last log line and no result.
struct UploadFault {
    const char* name;
    EmulatorFaults faults;
    std::string lastLine;
};

// Lets gtest name a table row by its name field in failure output instead of dumping the struct's
// bytes.
void PrintTo(const UploadFault& f, std::ostream* os) {
    *os << f.name;
}

class ReceiverLinkUploadFaults : public ::testing::TestWithParam<UploadFault> {};

// Every row serves a 10000-byte channel file, so the size rows read against it: 10001 announced
// gives the "Too few" line with 10000 received, and the MoreThanAnnounced line reports 9999
// announced against this body.
TEST_P(ReceiverLinkUploadFaults, EndWithTheirLogLine) {
    Bench bench(GetParam().faults, ReceiverEmulator::makeFile("SER", body(10000)));
    const UploadResult r = bench.receive();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(bench.observer.last(), GetParam().lastLine);
}

// The name generator turns each row's name into the test name, so names must stay unique and made
// only of letters, digits and underscores for gtest to accept them.
INSTANTIATE_TEST_SUITE_P(
    Table, ReceiverLinkUploadFaults,
    ::testing::Values(
        UploadFault{"NoReceiver", {.silentAt = "1"}, "Timeout in level 1..."},
        UploadFault{"WrongSignature", {.noiseBytes = 5, .wrongSignature = true}, "Wrong BOX signature !!!"},
        UploadFault{"Refused", {.refuse = true}, "Request Upload denied. Aborting..."},
        UploadFault{"SilentAt2", {.silentAt = "2"}, "Timeout in level 2 !!!"},
        UploadFault{"SilentAt3", {.silentAt = "3"}, "Timeout in level 3 !!!"},
        UploadFault{"SilentAt4", {.silentAt = "4"}, "Timeout in level 4 !!!"},
        UploadFault{"SilentAt6", {.silentAt = "6"}, "Timeout in level 6/1"},
        UploadFault{"SilentAt6SecondAttempt", {.silentAt = "6", .silentAfter = 1, .badCrc = 1}, "Timeout in level 6/2"},
        UploadFault{"SilentAt7", {.silentAt = "7"}, "Timeout in level 7/1"},
        UploadFault{"SilentAt8", {.silentAt = "8"}, "Timeout in level 8 !!!"},
        UploadFault{"ThreeBadCrcs", {.badCrc = 3}, "Many errors. Process stopped..."},
        UploadFault{"PacketTooLong", {.packetLength = 8193}, "Wrong packet length (8193). Aborting..."},
        UploadFault{"PacketTooShort", {.packetLength = 3}, "Wrong packet length (3). Aborting..."},
        UploadFault{"MoreThanAnnounced",
                    {.excessBody = true},
                    "Too many data received (more than 9999 bytes announced). Aborting..."},
        UploadFault{"LessThanAnnounced",
                    {.announcedBody = 10001},
                    "Too few data received (10000 of 10001 bytes announced). Aborting..."},
        UploadFault{"HugeAnnouncedBody",
                    {.announcedBody = 0xFFFFFFF0u},
                    "File too large (4294967280 bytes announced). Aborting..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the default empty Model1 channel file; after three bad packets, the last four bytes the
// link wrote must be the TransferFailed code.
TEST(ReceiverLinkUpload, ThirdBadPacketSendsTransferFailed) {
    Bench bench({.badCrc = 3});
    bench.receive();
    const auto& sent = bench.port.sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(sent.end() - 4, sent.end()),
              std::vector<std::uint8_t>(codes::TransferFailed.begin(), codes::TransferFailed.end()));
}

// The receiver is silent from the start, and the link reports a countdown from 10 down to 0 that
// never rises. The manual clock moves only while the link waits, so the 10 to 11 second window
// measures exactly those waits.
TEST(ReceiverLinkTimeouts, LevelOneCountsDownFromTenAndGivesUpAfterTenToElevenSeconds) {
    Bench bench({.silentAt = "1"});
    EXPECT_FALSE(bench.receive().ok);
    EXPECT_EQ(bench.observer.countdowns.front(), 10);
    EXPECT_EQ(bench.observer.countdowns.back(), 0);
    EXPECT_TRUE(std::is_sorted(bench.observer.countdowns.rbegin(), bench.observer.countdowns.rend()));
    EXPECT_GE(bench.elapsedSeconds(), 10);
    EXPECT_LE(bench.elapsedSeconds(), 11);
}

// The factory builds each EmulatedPort with false, yet open still returns true. The failure
// surfaces only when synchronise gets no answer, and it ends with the level-1 time-out line.
TEST(ReceiverLinkTimeouts, UnopenablePortRunsIntoLevelOne) {
    ReceiverEmulator receiver(ReceiverEmulator::defaultFiles({}));
    ManualClock clock;
    Recorder observer;
    ReceiverLink link([&] { return std::make_unique<EmulatedPort>(receiver, false); }, clock, observer);
    ASSERT_TRUE(link.open("missing"));
    EXPECT_FALSE(link.synchronise());
    EXPECT_EQ(observer.last(), "Timeout in level 1...");
}

// A 20000-byte channel file sent after 3 noise bytes must reach the emulator exactly once, with
// the same type code, header and body and a matching CRC. Only the last six log lines are
// compared; their counts rise by 8192 per packet before the flash lines.
TEST(ReceiverLinkDownload, FileArrivesIntactAndFlashIsReported) {
    Bench bench({.noiseBytes = 3});
    const OutgoingFile file = outgoing("SER", 20000, FileTypeCode::Channels);
    ASSERT_TRUE(bench.send(file)) << bench.observer.last();
    ASSERT_EQ(bench.receiver.received().size(), 1u);
    const auto& got = bench.receiver.received().front();
    EXPECT_EQ(got.typeCode, FileTypeCode::Channels);
    EXPECT_EQ(got.header, file.header);
    EXPECT_EQ(got.body, file.body);
    EXPECT_TRUE(got.crcMatches);
    const std::vector<std::string> tail = {"Packet  001  downnloaded OK.  Writing  00008192  bytes.",
                                           "Packet  002  downnloaded OK.  Writing  00016384  bytes.",
                                           "Packet  003  downnloaded OK.  Writing  00020012  bytes.",
                                           "Writing to FLASH, Please wait...",
                                           "Writing to FLASH [OK], restarting...",
                                           "End of Process..."};
    // Guards the end() - 6 below, which would step before begin() if fewer than six lines were
    // logged.
    ASSERT_GE(bench.observer.lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(bench.observer.lines.end() - 6, bench.observer.lines.end()), tail);
    EXPECT_EQ(bench.link.flashReport(), FlashReport::Written);
}

// With an empty body no data packet is sent, so the exact byte count below leaves no room for one.
TEST(ReceiverLinkDownload, EmptyBodyGoesAsHeaderAndEndOfDataOnly) {
    Bench bench;
    ASSERT_TRUE(bench.send(outgoing("DAT", 0, FileTypeCode::Data)));
    ASSERT_EQ(bench.receiver.received().size(), 1u);
    EXPECT_TRUE(bench.receiver.received().front().body.empty());
    const auto& sent = bench.port.sent();
    // request, 64 header bytes, end of data
    EXPECT_EQ(sent.size(), 4u + 64u + 4u);
}

// Two resend requests from the emulator make the link repeat packet 1 twice, each time logging a
// BAD line, and the body still arrives whole. A third request fails the transfer, as in
// ThreeResends.
TEST(ReceiverLinkDownload, ResendRequestsRepeatThePacket) {
    Bench bench({.resendRequests = 2});
    ASSERT_TRUE(bench.send(outgoing("DAT", 100, FileTypeCode::Data)));
    EXPECT_EQ(bench.receiver.received().front().body, body(100));
    EXPECT_EQ(std::count(bench.observer.lines.begin(), bench.observer.lines.end(),
                         "Packet  001  downnloaded BAD.  Writing  00000000  bytes."),
              2);
}

// Download table row: whether send should succeed, the last log line and the expected flash
// report. flash stays None unless a row sets it, so only FlashFails expects Failed, and it does so
// together with success.
struct DownloadFault {
    const char* name;
    EmulatorFaults faults;
    bool ok;
    std::string lastLine;
    FlashReport flash = FlashReport::None;
};

void PrintTo(const DownloadFault& f, std::ostream* os) {
    *os << f.name;
}

class ReceiverLinkDownloadFaults : public ::testing::TestWithParam<DownloadFault> {};

// Each row sends a 10000-byte data file. ok and the flash report are checked along with the line,
// so a failed flash must still count as a delivered transfer.
TEST_P(ReceiverLinkDownloadFaults, EndWithTheirLogLine) {
    Bench bench(GetParam().faults);
    EXPECT_EQ(bench.send(outgoing("DAT", 10000, FileTypeCode::Data)), GetParam().ok);
    EXPECT_EQ(bench.observer.last(), GetParam().lastLine);
    EXPECT_EQ(bench.link.flashReport(), GetParam().flash);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReceiverLinkDownloadFaults,
    ::testing::Values(
        DownloadFault{"Refused", {.refuse = true}, false, "Request Download denied. Aborting..."},
        DownloadFault{"SilentRequest", {.silentAt = "1/2"}, false, "Timeout in level 1/2 !!!"},
        DownloadFault{"SilentHeader", {.silentAt = "5/2"}, false, "Timeout level 5/2"},
        DownloadFault{"SilentPacket", {.silentAt = "packet", .silentAfter = 1}, false, "Timeout!!!"},
        DownloadFault{
            "ThreeResends", {.resendRequests = 3}, false, "Communication error. Too many errors. Ptocessus stopped! "},
        DownloadFault{"SilentAfterEnd", {.silentAt = "3.0"}, false, "Level 3.0: Timeout!!!"},
        DownloadFault{"NoFlashStart", {.silentAt = "3.1"}, false, "Level 3.1: Timeout!!!"},
        DownloadFault{"NoFlashResult", {.silentAt = "4"}, false, "Level 4: Timeout!!!"},
        DownloadFault{"FlashFails", {.flashFails = true}, true, "End of Process...", FlashReport::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused download also raises exactly one message box, whose text comes first and caption
// second.
TEST(ReceiverLinkDownload, RefusalAlsoShowsAMessageBox) {
    Bench bench({.refuse = true});
    bench.send(outgoing("DAT", 10, FileTypeCode::Data));
    ASSERT_EQ(bench.observer.messages.size(), 1u);
    EXPECT_EQ(bench.observer.messages[0],
              std::make_pair(std::string("Bad STB response! Aborting ..."), std::string("Error")));
}

// When no flash result arrives, the link waits 60 to 62 seconds on the manual clock before giving
// up at level 4.
TEST(ReceiverLinkDownload, FlashLevelWaitsUpToSixtySeconds) {
    Bench bench({.silentAt = "4"});
    bench.send(outgoing("DAT", 10, FileTypeCode::Data));
    EXPECT_GE(bench.elapsedSeconds(), 60);
    EXPECT_LE(bench.elapsedSeconds(), 62);
}
