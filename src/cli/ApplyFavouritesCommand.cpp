/*
 * Runs the apply-favourites command line in four stages. It checks the arguments, opens FILE in an
 * editor session that answers the model question from --model, applies the favourite lists of REF
 * with --ref-model answering its question, and saves to the output path. It then prints how many
 * entries of each favourite list matched. A list cut to the model's capacity gets a warning on
 * stderr, and with --report each unmatched entry is listed.
 */
#include "cli/ApplyFavouritesCommand.h"

#include "app/EditorSession.h"
#include "app/ExchangeCommands.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"
#include "cli/CliInputs.h"
#include "core/Text.h"

#include <filesystem>
#include <iostream>

namespace orbedit::cli {

int ApplyFavouritesCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    // Index 1 of args is REF and index 2 is FILE; index 0 is not read here.
    if (args.size() != 3 || !parser.isSet("output")) {
        return usageError("apply-favourites needs REF, FILE and -o OUT");
    }
    bool bad = false;
    // Both options set the one shared flag, so a bad value in either gives the same usage error.
    const std::optional<int> model = modelOption(parser, "model", bad);
    const std::optional<int> refModel = modelOption(parser, "ref-model", bad);
    if (bad) {
        return usageError("--model and --ref-model take 1, 2 or 3");
    }
    const std::string reference = CliArguments::bytes(args.at(1));
    const std::string file = CliArguments::bytes(args.at(2));
    const std::string output = CliArguments::bytes(parser.value("output"));
    // Every input and the output are checked before a session opens, so a refused path means
    // nothing was opened or written.
    if (CliInputs::refuseChannelFile(file) || CliInputs::refuseChannelFile(reference) ||
        CliInputs::refuseOutput(output)) {
        return kExitRefused;
    }

    CliUser user;
    user.verbose = parser.isSet("verbose");
    user.openFile = file;
    user.answerModelWith(model);
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        return refusedBy(user);
    }
    // Messages collected while opening are dropped before the reference is applied. The model
    // answer also switches to --ref-model for the reference file.
    user.messages.clear();
    user.answerModelWith(refModel);
    app::ExchangeCommands& exchange = session.exchangeCommands();
    if (!exchange.applyFavouritesFrom(reference)) {
        return refusedBy(user);
    }
    // The save dialog is answered with the output path only now, after the apply succeeded.
    user.saveFile = output;
    if (!session.SaveClick()) {
        return refusedBy(user);
    }

    const favourites::FavouriteApplication& applied = exchange.lastApplication();
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        const favourites::ListOutcome& l = applied.lists[static_cast<std::size_t>(k)];
        std::cout << "list " << k + 1 << ": " << l.matched << " of " << l.entries << " entries matched\n";
        // The warning names the kept count, the model number of the main database after the apply
        // and the capacity of that model's lists.
        if (l.cut()) {
            std::cerr << "orbedit-cli: list " << k + 1 << " keeps its first " << l.kept << " entries (lists of model "
                      << core::modelNumber(session.mainDb().model()) << " hold " << applied.capacity << ")\n";
        }
    }
    if (parser.isSet("report")) {
        for (const favourites::UnmatchedEntry& u : applied.unmatched) {
            // Lists are printed 1-based and names are converted from CP1252 to UTF-8. An entry
            // without a position prints empty parentheses.
            std::cout << "list " << u.list + 1 << " entry " << u.position << ": " << core::cp1252ToUtf8(u.entry.name)
                      << " (" << (u.entry.position ? favourites::compactPositionText(*u.entry.position) : "") << ")\n";
        }
    }
    return kExitOk;
}

} // namespace orbedit::cli
