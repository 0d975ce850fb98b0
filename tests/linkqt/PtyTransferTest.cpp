/*
 * Runs TransferProcedure over a real pseudo-terminal. Each test starts the receiver emulator
 * program as a child process, reads the device name it prints as its first output line and talks
 * to it through QtSerialPort. Receives are checked byte for byte and by loading the channel file
 * back. Sends are checked against the file the emulator writes to its output directory. Fault runs
 * are checked by their log line, using a sped-up clock so time-outs end quickly.
 */
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "link/TransferProcedure.h"
#include "link/qt/QtSerialPort.h"
#include "support/SampleDatabase.h"
#include "support/TestDir.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

using namespace orbedit;
using namespace orbedit::link;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The emulator as a child process on its own pseudo-terminal; stopped when the test ends.
class Emulator {
public:
    // Every run gets a boot delay of 150 ahead of the test's own arguments. If the process starts
    // within 5 s, the constructor waits until a whole line is readable or until a 5 s wait brings
    // nothing. device stays empty when either step fails, and each test asserts against that.
    explicit Emulator(QStringList args) {
        m_process.setProgram(QString::fromStdString(ORBEDIT_STBSIM));
        m_process.setArguments(QStringList{"--boot-delay", "150"} + args);
        m_process.start();
        m_process.setReadChannel(QProcess::StandardOutput);
        if (m_process.waitForStarted(5000)) {
            while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
            }
            device = m_process.readLine().trimmed().toStdString();
        }
    }
    // Asks the process to stop and kills it if it has not ended within 3 s, so a hung emulator
    // cannot outlive the test.
    ~Emulator() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    // Waits for a --once emulator to end; its exit status tells whether the transfer went through.
    int finish() {
        // A normal exit gives the exit code; a crash gives -1.
        m_process.waitForFinished(5000);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    std::string device;

private:
    QProcess m_process;
};

// Real time, sped up: every wait of the link lasts a fifth of its nominal length, so a time-out is reached in
// about a second while a busy machine still leaves the emulator time to answer.
class FastClock : public LinkClock {
public:
    // Reports the start plus five times the real time elapsed, and sleeps a fifth of what is
    // asked. After 200 ms of real time, nowMs is 1000 ms past the start, and sleepMs(1000) sleeps
    // 200 ms.
    std::int64_t nowMs() override { return m_start + 5 * (m_system.nowMs() - m_start); }
    void sleepMs(int ms) override { m_system.sleepMs(ms / 5); }
    void idle() override { m_system.idle(); }

private:
    SystemClock m_system;
    // Taken from a separate SystemClock at construction; m_system is declared earlier, so it
    // already exists at this point.
    std::int64_t m_start = SystemClock().nowMs();
};

struct Lines : LinkObserver {
    std::vector<std::string> lines;
    void log(const std::string& l) override { lines.push_back(l); }
    std::string last() const { return lines.empty() ? "" : lines.back(); }
};

struct NullListener : core::LoadListener {
    void status(const std::string&) override {}
    // Returning the cancel button means a model question during the read never waits for input.
    int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
};

class PtyTransfer : public ::testing::Test {
protected:
    // The served database is a Model2 one with 300 services, the count the first test checks after
    // reading the file back.
    void SetUp() override {
        root = testsupport::freshTestDir("orbedit-pty-");
        paths = {root, root / "Datas"};
        const core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 4, 40, 300, 10);
        channelFile = core::ChannelFileWriter::build(db).bytes;
        writeAll(root / "served.zcn", channelFile);
    }
    void TearDown() override { fs::remove_all(root); }

    // Lists whatever is in the data directory, or nothing if the directory was never created. A
    // failed receive that made no directory therefore counts as leaving no file.
    std::vector<fs::path> receivedFiles() const {
        std::vector<fs::path> files;
        if (fs::exists(paths.data)) {
            for (const auto& e : fs::directory_iterator(paths.data)) {
                files.push_back(e.path());
            }
        }
        return files;
    }

    fs::path root;
    TransferPaths paths;
    std::vector<std::uint8_t> channelFile;
    Lines lines;
};

} // namespace

// Uses the real clock and 20 noise bytes. The received bytes must equal the served file and must
// also load as a channel database with all 300 services.
TEST_F(PtyTransfer, ChannelFileReceivedIsTheOneServedAndLoads) {
    Emulator emulator({"--channels", QString::fromStdString((root / "served.zcn").string()), "--noise", "20"});
    ASSERT_FALSE(emulator.device.empty());
    SystemClock clock;
    TransferProcedure procedure(QtSerialPort::factory(), clock, lines, paths);
    const ReceiveOutcome r = procedure.receive(emulator.device, 0, 1, "");
    ASSERT_TRUE(r.fileReceived) << lines.last();
    const std::vector<std::uint8_t> received = readAll(r.path);
    EXPECT_EQ(received, channelFile);

    core::ChannelDatabase db;
    NullListener listener;
    EXPECT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, listener).read(received, db).ok);
    EXPECT_EQ(db.serviceCount(), 300);
}

// With --once the emulator exits after one transfer, so finish() has an exit code to return. The
// test expects 0 and then compares the file the emulator wrote.
TEST_F(PtyTransfer, DatabaseSentArrivesIntact) {
    Emulator emulator({"--out", QString::fromStdString((root / "stb").string()), "--once"});
    ASSERT_FALSE(emulator.device.empty());
    SystemClock clock;
    TransferProcedure procedure(QtSerialPort::factory(), clock, lines, paths);
    SendRequest request;
    request.transferMode = 3;
    request.writeDatabase = [&](const fs::path& target) {
        writeAll(target, channelFile);
        return true;
    };
    EXPECT_TRUE(procedure.send(emulator.device, request)) << lines.last();
    EXPECT_EQ(emulator.finish(), 0);
    EXPECT_EQ(readAll(root / "stb" / "received_1.bin"), channelFile);
    EXPECT_NE(std::find(lines.lines.begin(), lines.lines.end(), "Writing to FLASH [OK], restarting..."),
              lines.lines.end());
}

// Every injected fault ends the receive with its log line and leaves no file behind.
TEST_F(PtyTransfer, InjectedFaultsEndWithTheirLogLineAndNoFile) {
    const std::vector<std::pair<QStringList, std::string>> table = {
        {{"--noise", "50", "--wrong-signature"}, "Wrong BOX signature !!!"},
        {{"--refuse"}, "Request Upload denied. Aborting..."},
        {{"--bad-crc", "3"}, "Many errors. Process stopped..."},
        {{"--packet-length", "9000"}, "Wrong packet length (9000). Aborting..."},
        {{"--packet-length", "2"}, "Wrong packet length (2). Aborting..."},
        {{"--excess-body"}, "Too many data received"},
        {{"--announce", "4000000000"}, "File too large (4000000000 bytes announced). Aborting..."},
        {{"--silent-at", "1"}, "Timeout in level 1..."},
        {{"--silent-at", "3"}, "Timeout in level 3 !!!"},
        {{"--silent-at", "6", "--silent-after", "1", "--bad-crc", "1"}, "Timeout in level 6/2"},
        {{"--silent-at", "7"}, "Timeout in level 7/1"},
        {{"--silent-at", "8"}, "Timeout in level 8 !!!"},
    };
    for (const auto& [args, line] : table) {
        SCOPED_TRACE(args.join(' ').toStdString());
        lines.lines.clear();
        Emulator emulator(args + QStringList{"--channels", QString::fromStdString((root / "served.zcn").string())});
        ASSERT_FALSE(emulator.device.empty());
        FastClock clock;
        TransferProcedure procedure(QtSerialPort::factory(), clock, lines, paths);
        const ReceiveOutcome r = procedure.receive(emulator.device, 0, 1, "");
        EXPECT_FALSE(r.fileReceived);
        EXPECT_TRUE(receivedFiles().empty());
        const auto& l = lines.lines;
        const std::string expected = line; // a structured binding: not every compiler lets a lambda capture it
        EXPECT_NE(std::find_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(expected, 0) == 0; }),
                  l.end())
            << "last line: " << lines.last();
    }
}

// Opening a missing device path ends in the level-1 time-out, checked as the next-to-last line
// with one more line after it.
TEST_F(PtyTransfer, PortThatCannotBeOpenedRunsIntoLevelOne) {
    FastClock clock;
    TransferProcedure procedure(QtSerialPort::factory(), clock, lines, paths);
    EXPECT_FALSE(procedure.receive((root / "no-such-device").string(), 0, 1, "").fileReceived);
    ASSERT_GE(lines.lines.size(), 2u);
    EXPECT_EQ(lines.lines.end()[-2], "Timeout in level 1...");
}

int main(int argc, char** argv) {
    // Qt's I/O classes expect an application object, so it is created before gtest runs any test.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
