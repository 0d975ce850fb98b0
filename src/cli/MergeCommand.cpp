/*
 * Merges chosen satellites from an update file into the main database, then writes OUT.
 * UpdateInputs parses and loads both files into the session. The update commands' comparison lists
 * the update satellites by slot tag, and every requested slot is checked before any merge. Each
 * slot is then selected and merged in the order given, with the TV and radio ticks applying to all
 * of them. A summary line per merge is buffered and printed only after OUT is saved. A
 * satellite-limit refusal, or a failed save, ends with nothing written.
 */
#include "cli/MergeCommand.h"

#include "app/UpdateCommands.h"
#include "cli/CliArguments.h"
#include "cli/CliUser.h"
#include "cli/UpdateInputs.h"

#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

namespace orbedit::cli {

namespace {

constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// Usage errors exit 2 and point to --help.
int usage(const std::string& error) {
    std::cerr << "orbedit-cli: merge " << error << " (see orbedit-cli --help)\n";
    return kUsage;
}

// Writes one line per merge, for example: Satellite 3 "name" -> main satellite 7 (added): 4
// transponders added, 0 filled, 120 channels added. The skipped counts are appended only when they
// are non-zero.
void printSummary(std::ostream& out, const update::MergeResult& r, const std::string& name) {
    out << "Satellite " << r.updateSatellite << " \"" << name << "\" -> main satellite " << r.mainSatellite
        << (r.satelliteAdded ? " (added)" : "") << ": " << r.addedTransponders.size() << " transponders added, "
        << r.filledTransponders.size() << " filled, " << r.addedServiceCount << " channels added";
    if (r.skippedTransponders > 0) {
        out << ", " << r.skippedTransponders << " transponders skipped";
    }
    if (r.skippedChannels > 0) {
        out << ", " << r.skippedChannels << " channels left out";
    }
    out << '\n';
}

} // namespace

int MergeCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    UpdateInputs inputs;
    std::string error;
    if (!inputs.parse(parser, args, error)) {
        return usage(error);
    }
    if (!parser.isSet("output") || !parser.isSet("satellite")) {
        return usage("needs -o OUT and at least one --satellite U");
    }
    std::vector<int> requested;
    for (const QString& value : parser.values("satellite")) {
        bool ok = false;
        const int slot = value.toInt(&ok);
        if (!ok) {
            return usage("--satellite takes an update satellite slot, not " + CliArguments::bytes(value));
        }
        requested.push_back(slot);
    }

    CliUser user;
    user.verbose = parser.isSet("verbose");
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    if (!inputs.load(session, user)) {
        return kRefused;
    }
    app::UpdateCommands& commands = session.updateCommands();
    // Every slot is checked before anything is merged.
    for (int slot : requested) {
        // indexOfTag returns a negative index when no update satellite carries that slot tag.
        if (commands.comparison().satList().indexOfTag(slot) < 0) {
            std::cerr << "orbedit-cli: merge: the update file has no satellite in slot " << slot << '\n';
            return kRefused;
        }
    }
    // The TV and radio ticks are set once and apply to every merge that follows.
    commands.cbUpTVClick(!parser.isSet("no-tv"));
    commands.cbUpRadClick(!parser.isSet("no-radio"));
    // Fetched once so the completion notice can be recognised among each merge's messages.
    const std::string completed = session.messages().text("v_025");
    // What each merge added is said once OUT holds it.
    std::ostringstream summary;
    for (int slot : requested) {
        // Selected afresh, as a click would: the ticks are the comparison's, against the main database as the
        // merges before left it.
        commands.M_SatListItemClick(commands.comparison().satList().indexOfTag(slot));
        // The caption is read before merging, for use in the summary line.
        const std::string name = commands.comparison().satList().selected()->caption;
        const update::MergeOutcome outcome = commands.BtnStartUpClick();
        // Earlier merges live only in the session, so returning here leaves OUT unwritten.
        if (outcome == update::MergeOutcome::SatelliteLimit) {
            printRefusal(user);
            std::cerr << "orbedit-cli: merge: nothing was written\n";
            return kRefused;
        }
        // Goes into the buffer only; stdout gets it after OUT is saved.
        printSummary(summary, commands.lastMerge(), name);
        // The completion box only asks to press OK; the other notices say what was left out.
        for (const std::string& m : user.messages) {
            if (m != completed) {
                std::cerr << m << '\n';
            }
        }
        // Cleared so the next merge's notices are reported on their own.
        user.messages.clear();
    }
    // Set only now, so that the save writes to OUT once all merges are done.
    user.saveFile = CliArguments::bytes(parser.value("output"));
    if (!session.SaveClick()) {
        printRefusal(user);
        std::cerr << "orbedit-cli: merge: " << *user.saveFile << " was not written; nothing was merged into it\n";
        return kRefused;
    }
    std::cout << summary.str();
    return kOk;
}

} // namespace orbedit::cli
