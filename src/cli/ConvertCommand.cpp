/*
 * Converts FILE to another receiver model by driving the editor's convert panel, then saves the
 * result to OUT. A scratch folder serves as the session's data folder for the conversion's own
 * output file. A file that is already of the target model is a usage error.
 */
#include "cli/ConvertCommand.h"

#include "app/ConvertCommands.h"
#include "app/EditorSession.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"
#include "cli/ScratchFolder.h"

namespace orbedit::cli {

int ConvertCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    bool bad = false;
    const std::optional<int> target = modelOption(parser, "to-model", bad);
    // modelOption leaves target empty when --to-model is absent, so a missing target and a bad one
    // both end here.
    if (args.size() != 2 || !parser.isSet("output") || !target || bad) {
        return usageError("convert needs FILE, --to-model 1|2|3 and -o OUT");
    }
    CliUser user;
    if (const std::optional<int> exit = openingUser(parser, args.at(1), user)) {
        return *exit;
    }
    user.saveFile = CliArguments::bytes(parser.value("output"));
    // The conversion writes its "convert_" file into a data folder of its own; OUT is what a save writes.
    const ScratchFolder scratch;
    if (scratch.path().empty()) {
        std::cerr << "orbedit-cli: cannot make a temporary folder\n";
        return kExitRefused;
    }
    app::EditorSession session(user, app::AppFolders::under(scratch.path()));
    app::ConvertCommands& convert = session.convertCommands();
    if (!convert.mnuConvertClick()) {
        return refusedBy(user);
    }
    const auto model = static_cast<core::ReceiverModel>(*target);
    if (session.updateDb().model() == model) {
        // The panel opened by mnuConvertClick is closed before the usage error is returned.
        convert.BtnCancelConvertClick();
        return usageError("the file is of model " + std::to_string(*target) + " already");
    }
    convert.panel().chosen = model;
    // Messages from opening are dropped, so a refusal lists only those of the conversion and the
    // save.
    user.messages.clear();
    if (!convert.BtnApplyConvertClick() || !session.SaveClick()) {
        return refusedBy(user);
    }
    return kExitOk;
}

} // namespace orbedit::cli
