/*
 * Loads FILE, adds a scan table's transponders either to an existing satellite slot or to a new
 * satellite, and saves the result to OUT. The session must be loaded before the slot can be
 * checked. A refused import skips the save entirely, and the import summary reaches stdout only
 * after OUT was written.
 */
#include "cli/ImportScanCommand.h"

#include "app/EditorSession.h"
#include "app/ScanTableCommands.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"

#include <filesystem>

namespace orbedit::cli {

int ImportScanCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    if (args.size() != 3 || !parser.isSet("output")) {
        return usageError("import-scan needs FILE, TABLE and -o OUT");
    }
    const bool added = parser.isSet("new-satellite");
    const QStringList given = parser.values("satellite");
    // Exactly one of the two options must be given. Both, or neither, makes added equal
    // !given.isEmpty(), and --satellite given twice is also refused.
    if (added == !given.isEmpty() || given.size() > 1) {
        return usageError("import-scan needs either --satellite S or --new-satellite");
    }
    int slot = -1;
    if (!added) {
        bool ok = false;
        // Only checks that the value is numeric; the slot range and occupancy are checked after
        // loading.
        slot = given.front().toInt(&ok);
        if (!ok) {
            return usageError("--satellite takes a satellite slot, not " + CliArguments::bytes(given.front()));
        }
    }
    CliUser user;
    if (const std::optional<int> exit = openingUser(parser, args.at(1), user)) {
        return *exit;
    }
    user.saveFile = CliArguments::bytes(parser.value("output"));
    const std::filesystem::path table = CliArguments::bytes(args.at(2));

    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        return refusedBy(user);
    }
    user.messages.clear();
    // The slot must lie in 0..kSatelliteSlots-1 and hold a satellite in use in the loaded
    // database.
    if (!added && (slot < 0 || slot >= core::kSatelliteSlots || !session.mainDb().satellite(slot).inUse())) {
        std::cerr << "orbedit-cli: import-scan: " << *user.openFile << " has no satellite in slot " << slot << '\n';
        return kExitRefused;
    }
    app::ScanTableCommands commands(session);
    const std::optional<edit::ScanImportResult> result =
        added ? commands.importFileAsNewSatellite(table)
              : commands.importFile(table, edit::ScanImportTarget::existing(slot));
    // A nullopt result means the import was refused and its messages are printed; the save then
    // never runs.
    if (!result || !session.SaveClick()) {
        return refusedBy(user);
    }
    std::cout << result->summary() << '\n';
    return kExitOk;
}

} // namespace orbedit::cli
