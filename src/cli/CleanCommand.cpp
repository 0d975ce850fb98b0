#include "cli/CleanCommand.h"

#include "app/CleanCommands.h"
#include "app/EditorSession.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"
#include "cli/CliOutputs.h"
#include "core/AtomicFile.h"
#include "edit/CleanUp.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace orbedit::cli {

int CleanCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    if (args.size() != 2 || !parser.isSet("output")) {
        return usageError("clean needs FILE and -o OUT");
    }
    CliUser user;
    if (const std::optional<int> exit = openingUser(parser, args.at(1), user)) {
        return *exit;
    }
    user.saveFile = CliArguments::bytes(parser.value("output"));
    // A log is checked before anything is read or written: it must not replace FILE or OUT.
    std::optional<std::string> log;
    if (parser.isSet("log")) {
        log = CliArguments::bytes(parser.value("log"));
        const std::optional<std::filesystem::path> bak = core::AtomicFile::backupPathOf(*user.saveFile);
        if (const auto exit = CliOutputs::refuseLog(*log, *user.saveFile,
                                                    {*user.openFile, *user.saveFile, bak ? bak->string() : ""})) {
            return *exit;
        }
    }

    // The panel's boxes: the defaults, changed by the options.
    edit::CleanOptions options;
    options.cbCleanTP = parser.isSet("empty-transponders");
    options.cbCleanTV = !parser.isSet("keep-empty-tv");
    options.cbCleanRad = !parser.isSet("keep-empty-radio");
    options.cbCleanData = parser.isSet("data");
    options.cbCleanLock = parser.isSet("locked");
    options.cbCleanDup = parser.isSet("duplicates");

    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        return refusedBy(user);
    }
    user.messages.clear();
    app::CleanCommands& clean = session.cleanCommands();
    // Asked for on the command line: the v_007 question is taken as answered.
    if (!clean.run(options)) {
        return refusedBy(user);
    }
    // The log first: a log that cannot be written after all must not leave a new OUT behind.
    if (log && !CliOutputs::writeLog(*log, clean.log())) {
        return kExitRefused;
    }
    if (!session.SaveClick()) {
        return refusedBy(user);
    }
    std::cout << clean.deletedChannels() << " channels and " << clean.deletedTransponders()
              << " transponders deleted\n";
    if (options.cbCleanDup) {
        std::cout << clean.deletedDuplicates() << " of them duplicates\n";
    }
    return kExitOk;
}

} // namespace orbedit::cli
