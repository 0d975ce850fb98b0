#include "cli/U2cCommand.h"

#include "app/CleanCommands.h"
#include "app/EditorSession.h"
#include "app/U2cCommands.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"
#include "cli/CliInputs.h"
#include "cli/CliOutputs.h"
#include "cli/ScratchFolder.h"
#include "core/AtomicFile.h"
#include "edit/CleanUp.h"

#include <filesystem>
#include <iostream>

namespace orbedit::cli {

int U2cCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    bool bad = false;
    const std::optional<int> target = modelOption(parser, "model", bad);
    if (args.size() != 2 || !parser.isSet("output") || !target || bad) {
        return usageError("u2c needs PACKAGE, --model 1|2|3 and -o OUT");
    }
    const bool clean = parser.isSet("clean");
    if (parser.isSet("log") && !clean) {
        return usageError("--log goes with --clean");
    }
    CliUser user;
    user.verbose = parser.isSet("verbose");
    user.openFile = CliArguments::bytes(args.at(1));
    const std::string output = CliArguments::bytes(parser.value("output"));
    user.saveFile = output;
    if (CliInputs::refuseOutput(output)) {
        return kExitRefused;
    }
    // A log is checked before anything is read or written: it must not replace the package or OUT.
    std::optional<std::string> log;
    if (parser.isSet("log")) {
        log = CliArguments::bytes(parser.value("log"));
        const std::optional<std::filesystem::path> bak = core::AtomicFile::backupPathOf(output);
        if (const auto exit = CliOutputs::refuseLog(*log, output, {*user.openFile, output, bak ? bak->string() : ""})) {
            return *exit;
        }
    }
    // The conversion writes its new file into a data folder of its own; OUT gets a copy of it, or what a save
    // writes after the clean-up.
    const ScratchFolder scratch;
    if (scratch.path().empty()) {
        std::cerr << "orbedit-cli: cannot make a temporary folder\n";
        return kExitRefused;
    }
    app::EditorSession session(user, app::AppFolders::under(scratch.path()));
    app::U2cCommands& u2c = session.u2cCommands();
    if (!u2c.mnuLoadUClick()) {
        return refusedBy(user);
    }
    u2c.panel().chosen = static_cast<core::ReceiverModel>(*target);
    u2c.panel().convertEmptyTransponders = !parser.isSet("no-empty-transponders");
    if (!u2c.BtnApplyConvertUClick()) {
        return refusedBy(user);
    }
    // The capacity warnings of the conversion.
    for (const std::string& m : user.messages) {
        std::cerr << m << '\n';
    }
    user.messages.clear();
    if (!clean) {
        const std::optional<std::vector<std::uint8_t>> bytes = core::AtomicFile::read(u2c.output());
        if (!bytes) {
            std::cerr << "Cannot write " << output << ": "
                      << core::AtomicFile::reason(core::AtomicFile::Status::CannotCreate) << '\n';
            return kExitRefused;
        }
        return CliOutputs::write(output, *bytes) ? kExitOk : kExitRefused;
    }
    // The log first: when OUT cannot be written after it, the log says what the clean-up found, but a log that
    // cannot be written must not leave a new OUT behind.
    if (log && !CliOutputs::writeLog(*log, session.cleanCommands().log())) {
        return kExitRefused;
    }
    if (!session.SaveClick()) {
        return refusedBy(user);
    }
    return kExitOk;
}

} // namespace orbedit::cli
