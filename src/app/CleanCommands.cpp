/*
 * Runs the database clean-up as one history step and keeps its outcome for the results panel. Both
 * start buttons go through run, as does the conversion path. run resets the log and counts, brings
 * the views to the unfiltered transponder page and lets CleanUp work on the step's workspace while
 * it reports progress per satellite. On success the log and deletion counts are copied into
 * members; on failure the step puts the earlier state back and the reason is shown. The panel's
 * options take afterRun either way, and the log can afterwards be written to the data folder.
 */
#include "app/CleanCommands.h"

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "edit/CleanUp.h"

#include <system_error>

namespace orbedit::app {

namespace {

// The wait notice is repainted at once, which costs more than scanning a satellite: a run that takes
// milliseconds shows its first satellite and then one every so often.
constexpr std::chrono::milliseconds kInfoInterval{40};

// The position is held in tenths of a degree, so 192 reads "19.2". Direction 1 appends W, 2
// appends E, and any other value appends nothing; the name is converted from CP1252 to UTF-8.
std::string satelliteLine(const core::SatelliteRecord& sat) {
    const int direction = sat.direction();
    return "*** Scanning satellite : " + core::cp1252ToUtf8(sat.name()) + " - " + std::to_string(sat.position() / 10) +
           "." + std::to_string(sat.position() % 10) + "  " +
           (direction == 1   ? "W"
            : direction == 2 ? "E"
                             : "");
}

} // namespace

std::string CleanCommands::resultsCaption() const {
    return m_messages.text("v_006");
}

std::filesystem::path CleanCommands::logFile() const {
    return m_folders.data / edit::CleanUp::kLogFileName;
}

// Only the flag is set; the window shows the options panel by reading optionsShown.
void CleanCommands::BtnResetClick() {
    m_optionsShown = true;
}

void CleanCommands::BtnCancelNetClick() {
    m_optionsShown = false;
    m_running = false;
}

bool CleanCommands::BtnStartCleanClick() {
    m_optionsShown = false;
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    // The question is asked only for options that need a warning. No ends the command with false
    // before anything has changed.
    if (m_options.needsWarning() && !m_ui.askYesNo(m_messages.text("v_007"), "Warning", MessageKind::Warning)) {
        return false;
    }
    // Only a run that succeeded shows the results panel.
    if (!run(m_options)) {
        return false;
    }
    showResults();
    return true;
}

bool CleanCommands::BtnStartClean2() {
    if (!m_document.isLoaded()) {
        return false;
    }
    // No message when nothing is loaded, and no question: the conversion path runs with its own
    // options.
    if (!run(m_options.forConversion())) {
        return false;
    }
    showResults();
    return true;
}

void CleanCommands::showResults() {
    m_ui.showPanel(kResultsPanelTag);
    // The panel is modal: the run is over once it is closed.
    m_running = false;
}

void CleanCommands::BtnCloseCleanClick() {
    m_running = false;
    m_ui.closePanel();
}

void CleanCommands::reportProgress(int satellite, int satellites) {
    const auto now = std::chrono::steady_clock::now();
    // The first satellite is always shown; after that at most one line per 40 ms. If satellites
    // take 10 ms each, the notice shows satellite 0 and then about every fourth one.
    if (satellite == 0 || now - m_lastInfo >= kInfoInterval) {
        m_lastInfo = now;
        m_ui.displayInfo(satelliteLine(m_document.mainDb().satellite(satellite)), true);
    }
    // The listener hears of every satellite, throttled or not.
    if (m_progress) {
        m_progress(satellite, satellites);
    }
}

bool CleanCommands::run(const edit::CleanOptions& options) {
    m_optionsShown = false;
    m_running = true;
    // Cleared up front, so a failed run leaves an empty log and zero counts behind.
    m_log.clear();
    m_deletedChannels = 0;
    m_deletedTransponders = 0;
    m_deletedDuplicates = 0;

    // The scan reads the lists as the transponder page shows them, over all channels.
    const views::ViewModel& shown = m_document.views();
    // A default ViewFilter means no filter. The views are changed only when the page or the filter
    // differs.
    if (shown.page() != views::PageTransponder || !(shown.filter() == views::ViewFilter{})) {
        m_document.changeView([](views::ViewModel& v) {
            if (v.page() != views::PageTransponder) {
                // After the page switch the satellite list's current entry is clicked again, so
                // that the transponder and channel lists are filled for it.
                v.pcByChange(views::PageTransponder);
                v.SatListItemClick(v.satList().selectedIndex());
            }
            if (!(v.filter() == views::ViewFilter{})) {
                v.filter().reset();
                v.refresh();
            }
        });
    }

    edit::CleanResult result;
    StepOptions step;
    step.text = "Clean-up";
    const bool ok = m_document.runStep(step, [&](Workspace& w) -> std::optional<StepReport> {
        // The step keeps the state before the run and puts it back when the run fails.
        result = edit::CleanUp::run(
            w.main, options, [this](int s, int n) { reportProgress(s, n); }, edit::CleanUp::Restore::ByCaller);
        if (!result.ok) {
            return std::nullopt;
        }
        // The favourites working lists are brought in line with the cleaned database inside the
        // same step, so undo takes both back together.
        result.applyTo(w.favourites, w.main);
        StepReport report = StepReport::whole(result.change);
        // Beyond the whole change, the report says whether any transponder changed, which the step
        // needs to compare the transponder table.
        report.transponders = result.transpondersChanged();
        return report;
    });
    // The wait notice is cleared and the progress reset to (0, 0) whether the run succeeded or
    // not.
    m_ui.displayInfo(std::string(), false);
    if (m_progress) {
        m_progress(0, 0);
    }
    // Whatever happened, the panel's advanced boxes are unticked again.
    m_options = options.afterRun();
    if (!ok) {
        m_running = false;
        // A failure without a text is not reported here; otherwise the status returns to Idle and
        // the reason is shown as an error.
        if (!result.failure.empty()) {
            status("Idle");
            message(result.failure, "Erreur", MessageKind::Error);
        }
        return false;
    }
    m_log = std::move(result.log);
    m_deletedChannels = result.deletedChannels;
    m_deletedTransponders = result.deletedTransponders;
    m_deletedDuplicates = result.deletedDuplicates;
    return true;
}

bool CleanCommands::BtnSaveCleanClick() {
    const std::filesystem::path file = logFile();
    std::error_code ec;
    // A failure to create the folder is dropped here; if the folder is missing, writeLog's status
    // reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    const core::AtomicFile::Status written = edit::CleanUp::writeLog(file, m_log);
    if (written != core::AtomicFile::Status::Ok) {
        const std::string reason(core::AtomicFile::reason(written));
        status("Erreur de création de fichier.");
        // The message gives the file and the reason twice, in French and then in English.
        message("Le journal n'a pas pu être écrit dans " + file.string() + " (" + reason +
                    ").\r\nThe log file could not be written to " + file.string() + " (" + reason + ").",
                "Erreur", MessageKind::Error);
        return false;
    }
    // On success the status bar shows where the log went.
    status(file.string());
    return true;
}

} // namespace orbedit::app
