/*
 * Runs the receive and send subcommands over a serial port. Each one builds a TransferProcedure
 * from the Qt serial port factory, the system clock, a console observer that prints the transfer
 * on stderr, and the program and data folders under the current folder. receive turns --type into
 * an index, lets the procedure store the file in the data folder, and with -o copies it to OUT
 * through an atomic write with a backup; only after that write succeeds is the stored copy
 * removed. send either sends FILE as it is (mode 4), or loads a channel file into an EditorSession
 * and has the procedure write the database through that session before sending (mode 3).
 */
#include "cli/TransferCommands.h"

#include "app/EditorSession.h"
#include "cli/CliArguments.h"
#include "cli/CliInputs.h"
#include "cli/CliUser.h"
#include "core/AtomicFile.h"
#include "link/LinkClock.h"
#include "link/TransferProcedure.h"
#include "link/qt/QtSerialPort.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace orbedit::cli {

namespace {

// Exit statuses: 0 on success, 1 when the transfer or a file is refused, 2 for a usage error.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Prints the transfer as it goes: log lines and message boxes on stderr.
class ConsoleObserver : public link::LinkObserver {
public:
    void log(const std::string& line) override { std::cerr << line << '\n'; }
    // The information box after a stored file only repeats the path, which goes to stdout.
    void message(const std::string& text, const std::string& caption) override {
        // Any caption other than "Information" goes to stderr as "caption: text". The information
        // box is dropped, so stdout carries only the path.
        if (caption != "Information") {
            std::cerr << caption << ": " << text << '\n';
        }
    }
};

// Prints only the one-line error and a pointer to --help, not the full help, and always returns 2.
int usage(const std::string& error) {
    std::cerr << "orbedit-cli: " << error << " (see orbedit-cli --help)\n";
    return kUsage;
}

// Both folders are resolved from the working directory when the procedure is built, so a received
// file lands in the data folder under the directory the command was started from.
link::TransferPaths paths() {
    const app::AppFolders folders = app::AppFolders::under(std::filesystem::current_path());
    return {folders.program, folders.data};
}

} // namespace

int ReceiveCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    // args includes the command name at index 0, so size 1 means no positional beyond "receive".
    if (args.size() != 1 || !parser.isSet("port") || !parser.isSet("type")) {
        return usage("receive needs --port DEV and --type channels|data|netconfig|logo");
    }
    static const QStringList kTypes = {"channels", "data", "netconfig", "logo"};
    // toLower makes the type case-insensitive, and indexOf returns -1 for an unknown name. The
    // index is the type passed to receive: channels 0, data 1, netconfig 2, logo 3.
    const int type = static_cast<int>(kTypes.indexOf(parser.value("type").toLower()));
    if (type < 0) {
        return usage("--type takes channels, data, netconfig or logo");
    }
    const std::optional<std::string> output =
        parser.isSet("output") ? std::optional(CliArguments::bytes(parser.value("output"))) : std::nullopt;
    // Known before the receiver is bothered.
    if (output && CliInputs::refuseOutput(*output)) {
        return kFailed;
    }
    ConsoleObserver observer;
    link::SystemClock clock;
    link::TransferProcedure procedure(link::QtSerialPort::factory(), clock, observer, paths());
    std::cerr << "Switch the receiver on or restart it now.\n";
    const link::ReceiveOutcome outcome = procedure.receive(CliArguments::bytes(parser.value("port")), type, 5, "");
    // An empty path means nothing was stored. The observer has already printed the reason.
    if (outcome.path.empty()) {
        return kFailed;
    }
    if (!output) {
        // Without -o the result is the file in the data folder, and its path is the only stdout
        // output.
        std::cout << outcome.path << '\n';
        return kOk;
    }
    // Written like a save, not moved: a rename across file systems falls back to a copy that truncates the
    // user's previous file first, and a rename would replace a symbolic link by the file.
    const core::AtomicFile::ReadResult received = core::AtomicFile::readChecked(outcome.path, link::kMaxSendFile);
    core::AtomicFile::BackupStatus backup = core::AtomicFile::BackupStatus::NotAsked;
    const core::AtomicFile::Status written = received.ok()
                                                 ? core::AtomicFile::writeKeepingBackup(*output, received.bytes, backup)
                                                 : core::AtomicFile::Status::CannotCreate;
    // A backup that could not be made is only a warning. The write below still decides the exit
    // status.
    if (backup == core::AtomicFile::BackupStatus::Failed) {
        std::cerr << *output << ": the previous version could not be kept as .bak\n";
    }
    // A failed write, including a received file that could not be read back within kMaxSendFile,
    // leaves the stored file in place and names its path.
    if (written != core::AtomicFile::Status::Ok) {
        std::cerr << "Cannot write " << *output << ": " << core::AtomicFile::reason(written) << " (the file stays in "
                  << outcome.path << ")\n";
        return kFailed;
    }
    // The stored copy is removed only once OUT holds the bytes. The error_code overload keeps a
    // failed removal from throwing, and that failure is ignored.
    std::error_code ec;
    std::filesystem::remove(outcome.path, ec);
    std::cout << *output << '\n';
    return kOk;
}

int SendCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    const bool database = parser.isSet("database");
    // With --database the file comes from the option, so only the command name is positional;
    // otherwise args must be the command and FILE.
    if (!parser.isSet("port") || (database ? args.size() != 1 : args.size() != 2)) {
        return usage("send needs --port DEV and either FILE or --database FILE");
    }
    // The CliUser answers the editor's dialogs. openFile is the file the open command picks, and
    // messages collects what the editor would have shown.
    CliUser user;
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    link::SendRequest request;
    if (database) {
        user.openFile = CliArguments::bytes(parser.value("database"));
        if (CliInputs::refuseChannelFile(*user.openFile)) {
            return kFailed;
        }
        // A refused load prints every collected message and exits 1 before the serial port is
        // opened.
        if (!session.OpenClick(app::Sender::MenuEntry)) {
            for (const std::string& m : user.messages) {
                std::cerr << m << '\n';
            }
            return kFailed;
        }
        request.transferMode = 3;
        // The lambda holds the session by reference. That is only valid because the session lives
        // until this function returns, after procedure.send has finished calling it.
        request.writeDatabase = [&session](const std::filesystem::path& target) {
            return session.Create_NewFile(target, false);
        };
    } else {
        // Mode 4 sends the chosen file's bytes unchanged; the file is checked before the port is
        // opened.
        request.transferMode = 4;
        request.chosenFile = CliArguments::bytes(args.at(1));
        if (CliInputs::refuseSendFile(request.chosenFile)) {
            return kFailed;
        }
    }
    ConsoleObserver observer;
    link::SystemClock clock;
    link::TransferProcedure procedure(link::QtSerialPort::factory(), clock, observer, paths());
    std::cerr << "Switch the receiver on or restart it now.\n";
    // A false result means the transfer itself failed; its log is already on stderr.
    if (!procedure.send(CliArguments::bytes(parser.value("port")), request)) {
        return kFailed;
    }
    // The transfer went through either way; a receiver that could not write its flash still failed the send.
    if (procedure.lastFlashReport() == link::FlashReport::Failed) {
        std::cerr << "The receiver reported a failed flash write.\n";
        return kFailed;
    }
    return kOk;
}

} // namespace orbedit::cli
