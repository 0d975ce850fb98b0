#include "cli/TransferCommands.h"

#include "app/EditorSession.h"
#include "cli/CliUser.h"
#include "link/LinkClock.h"
#include "link/TransferProcedure.h"
#include "link/qt/QtSerialPort.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace orbedit::cli {

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Prints the transfer as it goes: log lines and message boxes on stderr.
class ConsoleObserver : public link::LinkObserver {
public:
    void log(const std::string& line) override { std::cerr << line << '\n'; }
    // The information box after a stored file only repeats the path, which goes to stdout.
    void message(const std::string& text, const std::string& caption) override {
        if (caption != "Information") {
            std::cerr << caption << ": " << text << '\n';
        }
    }
};

int usage(const std::string& error) {
    std::cerr << "orbedit-cli: " << error << " (see orbedit-cli --help)\n";
    return kUsage;
}

link::TransferPaths paths() {
    const app::AppFolders folders = app::AppFolders::under(std::filesystem::current_path());
    return {folders.program, folders.data};
}

} // namespace

int runReceive(const QCommandLineParser& parser, const QStringList& args) {
    if (args.size() != 1 || !parser.isSet("port") || !parser.isSet("type")) {
        return usage("receive needs --port DEV and --type channels|data|netconfig|logo");
    }
    static const QStringList kTypes = {"channels", "data", "netconfig", "logo"};
    const int type = static_cast<int>(kTypes.indexOf(parser.value("type").toLower()));
    if (type < 0) {
        return usage("--type takes channels, data, netconfig or logo");
    }
    ConsoleObserver observer;
    link::SystemClock clock;
    link::TransferProcedure procedure(link::QtSerialPort::factory(), clock, observer, paths());
    std::cerr << "Switch the receiver on or restart it now.\n";
    const link::ReceiveOutcome outcome = procedure.receive(parser.value("port").toStdString(), type, 5, "");
    if (outcome.path.empty()) {
        return kFailed;
    }
    std::string result = outcome.path;
    if (parser.isSet("output")) {
        const std::filesystem::path target = parser.value("output").toStdString();
        std::error_code ec;
        std::filesystem::rename(outcome.path, target, ec);
        if (ec) {
            std::filesystem::copy_file(outcome.path, target, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) {
                std::cerr << "Cannot write " << target.string() << ": " << ec.message() << " (the file stays in "
                          << outcome.path << ")\n";
                return kFailed;
            }
            std::filesystem::remove(outcome.path, ec);
        }
        result = target.string();
    }
    std::cout << result << '\n';
    return kOk;
}

int runSend(const QCommandLineParser& parser, const QStringList& args) {
    const bool database = parser.isSet("database");
    if (!parser.isSet("port") || (database ? args.size() != 1 : args.size() != 2)) {
        return usage("send needs --port DEV and either FILE or --database FILE");
    }
    CliUser user;
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    link::SendRequest request;
    if (database) {
        user.openFile = parser.value("database").toStdString();
        if (!session.OpenClick(app::Sender::MenuEntry)) {
            for (const std::string& m : user.messages) {
                std::cerr << m << '\n';
            }
            return kFailed;
        }
        request.transferMode = 3;
        request.writeDatabase = [&session](const std::filesystem::path& target) {
            return session.Create_NewFile(target, false);
        };
    } else {
        request.transferMode = 4;
        request.chosenFile = args.at(1).toStdString();
    }
    ConsoleObserver observer;
    link::SystemClock clock;
    link::TransferProcedure procedure(link::QtSerialPort::factory(), clock, observer, paths());
    std::cerr << "Switch the receiver on or restart it now.\n";
    return procedure.send(parser.value("port").toStdString(), request) ? kOk : kFailed;
}

} // namespace orbedit::cli
