#pragma once

#include "app/AppFolders.h"
#include "app/Document.h"
#include "app/MessageTable.h"
#include "app/UserInterface.h"
#include "edit/CleanLog.h"
#include "edit/CleanOptions.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace orbedit::app {

// The database clean-up as the window offers it: the options panel (`PanNet` in `aPanelNet`), the run, which is
// one step of the history, and the results panel (`PanClean`) with the log and "Save log file".
class CleanCommands {
public:
    // The results panel's key in the host window (the host itself records tag 0 for it).
    static constexpr int kResultsPanelTag = 203;

    CleanCommands(Document& document, UserInterface& ui, const MessageTable& messages, const AppFolders& folders)
        : m_document(document), m_ui(ui), m_messages(messages), m_folders(folders) {}

    // The options panel's boxes, with their defaults until the user or a run changes them.
    edit::CleanOptions& options() { return m_options; }
    const edit::CleanOptions& options() const { return m_options; }
    bool optionsShown() const { return m_optionsShown; }
    // From the start of a run until its results panel is closed.
    bool running() const { return m_running; }

    // The log of the last run, kept until the next run so that it can be saved; and what the run deleted.
    const edit::CleanLog& log() const { return m_log; }
    int deletedChannels() const { return m_deletedChannels; }
    int deletedTransponders() const { return m_deletedTransponders; }
    // Of the deleted channels, those deleted as duplicates (with "Supprimer les chaînes en double").
    int deletedDuplicates() const { return m_deletedDuplicates; }
    // The results panel's caption ("v_006").
    std::string resultsCaption() const;
    // Where "Save log file" writes: the data folder's CleanDataBase.log.
    std::filesystem::path logFile() const;

    // Progress of a run: the satellite being scanned and how many there are; (0, 0) when the run is over. The
    // window shows it in its progress bar `pbar`.
    using Progress = std::function<void(int value, int maximum)>;
    void setProgressListener(Progress listener) { m_progress = std::move(listener); }

    // " Rafraîchir et Nettoyer": shows the options panel.
    void BtnResetClick();
    // "Démarrer (Start)": hides the options panel, asks "v_007" when the satellite or transponder option is
    // ticked, runs the clean-up and shows the results. False when nothing ran (No, nothing loaded, a failure).
    bool BtnStartCleanClick();
    // " Abandon", and leaving the options panel: hides it.
    void BtnCancelNetClick();
    void aPanelNetExit() { BtnCancelNetClick(); }
    // " Fermer" of the results panel.
    void BtnCloseCleanClick();
    // "Save log file": writes the log to logFile(), replacing an earlier one; a failure is reported.
    bool BtnSaveCleanClick();
    // The clean-up that ends the main path of a U2C conversion: empty transponders and data channels go too, and
    // nothing is asked; the results are shown.
    bool BtnStartClean2();

    // The run itself, without the question and without the results panel: one step of the history ("Clean-up"),
    // all or nothing. A failure leaves the database as it was and is reported. The panel's boxes take
    // options.afterRun() either way.
    bool run(const edit::CleanOptions& options);

private:
    void reportProgress(int satellite, int satellites);
    void showResults();
    void status(const std::string& text) { m_ui.showStatus(m_messages.localized(text)); }
    void message(const std::string& text, const std::string& title, MessageKind kind) {
        m_ui.showMessage(m_messages.localized(text), m_messages.localized(title), kind);
    }

    Document& m_document;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    const AppFolders& m_folders;
    edit::CleanOptions m_options;
    bool m_optionsShown = false;
    bool m_running = false;
    edit::CleanLog m_log;
    int m_deletedChannels = 0;
    int m_deletedTransponders = 0;
    int m_deletedDuplicates = 0;
    Progress m_progress;
    std::chrono::steady_clock::time_point m_lastInfo;
};

} // namespace orbedit::app
