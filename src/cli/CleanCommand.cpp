#include "cli/CleanCommand.h"

#include "app/CleanCommands.h"
#include "app/EditorSession.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"
#include "cli/CliInputs.h"
#include "core/AtomicFile.h"
#include "edit/CleanUp.h"

#include <filesystem>

namespace orbedit::cli {

int runClean(const QCommandLineParser& parser, const QStringList& args) {
    if (args.size() != 2 || !parser.isSet("output")) {
        return usageError("clean needs FILE and -o OUT");
    }
    bool bad = false;
    CliUser user;
    user.verbose = parser.isSet("verbose");
    user.model = modelOption(parser, "model", bad);
    if (bad) {
        return usageError("--model takes 1, 2 or 3");
    }
    user.openFile = CliArguments::bytes(args.at(1));
    user.saveFile = CliArguments::bytes(parser.value("output"));
    if (CliInputs::refuseChannelFile(*user.openFile)) {
        return kExitRefused;
    }

    // The panel's boxes: the defaults, changed by the options.
    edit::CleanOptions options;
    options.cbCleanTP = parser.isSet("empty-transponders");
    options.cbCleanTV = !parser.isSet("keep-empty-tv");
    options.cbCleanRad = !parser.isSet("keep-empty-radio");
    options.cbCleanData = parser.isSet("data");
    options.cbCleanLock = parser.isSet("locked");

    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        return refusedBy(user);
    }
    user.messages.clear();
    app::CleanCommands& clean = session.cleanCommands();
    // Asked for on the command line: the v_007 question is taken as answered.
    if (!clean.run(options) || !session.SaveClick()) {
        return refusedBy(user);
    }
    if (parser.isSet("log")) {
        const std::string log = CliArguments::bytes(parser.value("log"));
        const core::AtomicFile::Status status = edit::CleanUp::writeLog(log, clean.log());
        if (status != core::AtomicFile::Status::Ok) {
            std::cerr << "Cannot write " << log << ": " << core::AtomicFile::reason(status) << '\n';
            return kExitRefused;
        }
    }
    std::cout << clean.deletedChannels() << " channels and " << clean.deletedTransponders()
              << " transponders deleted\n";
    return kExitOk;
}

} // namespace orbedit::cli
