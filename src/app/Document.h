#pragma once

#include "app/MessageTable.h"
#include "app/SessionChange.h"
#include "app/StepReport.h"
#include "app/UndoStack.h"
#include "core/ChannelDatabase.h"
#include "core/SlotMap.h"
#include "favourites/FavouriteWorkingLists.h"
#include "views/ViewModel.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::edit {
struct EditResult;
} // namespace orbedit::edit

namespace orbedit::app {

class DocumentDelta;

// State kept beside the document that follows its data (the update tab's comparison). It hears of a change
// before the observers, so that they find it up to date.
class DocumentDependent {
public:
    virtual ~DocumentDependent() = default;
    // The main database changed: a step, its undo or redo, or a load.
    virtual void mainDataChanged() = 0;
    // Another update database was loaded and is shown.
    virtual void updateReplaced() = 0;
    // The update database went out of sight (a model conversion took it for its source): nothing is shown of it.
    virtual void updateHidden() = 0;
};

// The file behind a database.
struct LoadedFile {
    std::filesystem::path path;   // loaded file name
    std::filesystem::path folder; // loaded folder, with its separator
    std::string extension;        // with its dot
    // A file the program wrote for itself to load (a model conversion's empty target): not one to offer again.
    bool internal = false;
};

// The writable side of the document, handed to an operation while it runs as a step of the history.
struct Workspace {
    core::ChannelDatabase& main;
    favourites::FavouriteWorkingLists& favourites;
    const core::ChannelDatabase& update;
};

// What an editing operation wrote, for the history to look at: a satellite or transponder record, a service
// (with the favourites rows that show it), deletions (the slots that moved, every grid), or deletions of
// services only (the transponder table stays as it is).
enum class EditScope { Record, Service, Deletion, ServiceDeletion };

// How a step leaves the views.
struct StepOptions {
    std::string text; // what "Undo ..." names
    int mergeId = -1; // steps with the same id fold into one when they follow each other
    // After a database change the views follow it and keep the selection where it still exists; `afterRebuild`
    // may select something else (the new channel, say).
    std::function<void(views::ViewModel&)> afterRebuild;
};

// The editor's document: the main and the update database, the favourites working lists of both, the view model
// of the main database, and the history. Everything outside sees the data const. The data changes only in steps
// (runStep), each recorded in the history and undone exactly, or as a whole when a file is loaded, which starts a
// new history. Every change is reported to the observers as typed SessionChange events; controllers post the
// changes of the state they keep themselves (shell, update tab) through announce().
class Document {
public:
    explicit Document(const MessageTable& messages);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const core::ChannelDatabase& mainDb() const { return m_main; }
    const core::ChannelDatabase& updateDb() const { return m_update; }
    const favourites::FavouriteWorkingLists& favourites() const { return m_favourites; }
    const favourites::FavouriteWorkingLists& updateFavourites() const { return m_updateFavourites; }
    // View model of the main database: browse lists and selection, filter, options and grid rows.
    const views::ViewModel& views() const { return m_views; }
    const LoadedFile& mainFile() const { return m_mainFile; }
    const LoadedFile& updateFile() const { return m_updateFile; }
    // An update file is loaded and shown (the conversion's source is not).
    bool hasUpdateFile() const { return m_updateShown; }
    // A channel file is open for editing.
    bool isLoaded() const { return m_loaded; }

    // History.
    const UndoStack& history() const { return m_history; }
    bool isModified() const { return isLoaded() && !m_history.isClean(); }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    void undo() { m_history.undo(); }
    void redo() { m_history.redo(); }
    void setHistoryMemoryLimit(std::size_t bytes) { m_history.setMemoryLimit(bytes); }
    // A save wrote the main database to `file`: from now on it is the file shown (closed, as a save leaves it),
    // and changes count from the state it holds. Reported as Saved.
    void mainSaved(LoadedFile file);
    // Forgets every step; the current state counts as saved.
    void clearHistory() { m_history.clear(); }

    // Observers hear of every change, in the order they were added.
    void addObserver(SessionObserver* observer);
    void removeObserver(SessionObserver* observer);
    // Reports a change of state that lives beside the document (shell, update tab, transfer).
    void announce(const SessionChange& change) { notify(change); }
    void setDependent(DocumentDependent* dependent) { m_dependent = dependent; }

    // Loads. The main database becomes `loaded` (which receives the database it replaces): normalised, its working
    // lists filled from the stored lists, the views rebuilt on the transponder page, the history started anew.
    void replaceMain(core::ChannelDatabase& loaded, LoadedFile file);
    // The update database becomes `loaded`, normalised, with its working lists showing the main twins.
    void replaceUpdate(core::ChannelDatabase& loaded, LoadedFile file);
    // The source of a model conversion: the update database becomes `loaded` as read, without lists; an update
    // file shown before is gone from sight.
    void replaceUpdateUnshown(core::ChannelDatabase& loaded);
    // The update database is normalised as a load does (the conversion's source, before it is converted).
    void normaliseUpdate() { m_update.normalise(); }
    // The update database stays, out of sight: no file, no lists.
    void hideUpdate();

    // Runs `op` on the main database and its working lists as one step of the history. `op` reports what it
    // changed (the history records just that), or nullopt when it refused or failed: everything is then put back
    // as it was. A step that changed nothing is not recorded. Returns whether `op` succeeded; an exception thrown
    // by `op` goes to the failure report.
    bool runStep(const StepOptions& options, const std::function<std::optional<StepReport>(Workspace&)>& op);
    // runStep for an editing operation: `edit` reports its outcome in `result`, and a refusal there leaves no
    // trace. `scope` says what kind of record the edit writes. Returns whether the edit went through.
    bool runEdit(const StepOptions& options, edit::EditResult& result,
                 const std::function<edit::EditResult(Workspace&)>& edit, EditScope scope);

    // The view model as the user moves through it (selection, page, filter, options): reported as a Selection,
    // unless the view that asked for it shows it already (`report` false).
    void changeView(const std::function<void(views::ViewModel&)>& change, bool report = true);
    // Rebuilds every view of the main database from the data (Fill_All), keeping the arranged favourites; the
    // twins of the update lists and the dependent state follow.
    void rebuildViews();
    // The window's wait notice, shown by the long view operations.
    void setWaitNotice(std::function<void(const std::string&, bool)> notice);
    // Where a step that failed with an exception is reported ("Undo text: what").
    void setFailureReport(std::function<void(const std::string&)> report) { m_failureReport = std::move(report); }

    // The main database as a save writes it: the stored lists rebuilt from the working lists.
    core::ChannelDatabase databaseToSave() const;

    // The state the history holds for the present is the state on screen: every step reported all it changed.
    // A check for the tests.
    bool historyMatchesData() const;

private:
    class RecordedStep;
    // What the views need to follow a recorded step either way: whether it kept the order (keepsOrder, found
    // when it ran: it holds both ways) and their catalogues on either side where they are kept.
    struct ViewFollow {
        bool orderKept = false;
        std::shared_ptr<const views::ViewCatalog> catalogueBefore;
        std::shared_ptr<const views::ViewCatalog> catalogueAfter;
    };

    void notify(const SessionChange& change);
    void notifyAll(const std::vector<SessionChange>& changes);
    // After a step, undo or redo that changed the main database: the views and the twins of the update lists
    // follow `changes`, and the views select `view` again; `orderKept` as keepsOrder found before the committed
    // state took the change.
    // `catalogue`: the views' catalogue for the data as it is now, when it is known (see ViewModel::followData).
    void followData(const std::vector<SessionChange>& changes, const views::ViewState& view, bool orderKept,
                    const views::ViewCatalog* catalogue = nullptr);
    // Whether `changes` leave what the display order, the catalogue and the grids read as it was: no slot moved,
    // no transponder or satellite changed, and the services written (compared with the committed state, before
    // it takes the change) kept their places, types, providers, languages, CA systems and flags.
    bool keepsOrder(const std::vector<SessionChange>& changes) const;
    void applyStep(const DocumentDelta& delta, bool forward, const views::ViewState& view, bool orderKept,
                   const views::ViewCatalog* catalogue);
    // The views' catalogue, built for `servicesShown` services, when an undo or a redo that puts back
    // `servicesPutBack` services would have the views rebuild it.
    std::shared_ptr<const views::ViewCatalog> catalogueToKeep(int servicesPutBack, int servicesShown) const;
    void checkHistory(const std::string& step) const;
    // The favourite lists holding each service slot, as the views mark them.
    std::vector<std::uint8_t> favouriteMarks() const;
    // Under the history check, the views must show what the data gives: the catalogue, the order, the grids and
    // the lists what a fresh fill shows with the same selections and filter made again.
    void checkViews(const std::string& step) const;

    const MessageTable& m_messages;
    core::ChannelDatabase m_main;
    core::ChannelDatabase m_update;
    favourites::FavouriteWorkingLists m_favourites;
    // The main database and its working lists as the last step left them: a step is recorded by comparing the
    // live data with this copy where the step reports changes, and the copy then takes those changes. Kept in
    // step by loads, steps, undo and redo; it costs one database (about 1.2 MB for model 1).
    core::ChannelDatabase m_committed;
    favourites::FavouriteWorkingLists m_committedFavourites;
    favourites::FavouriteWorkingLists m_updateFavourites;
    views::ViewModel m_views{m_main};
    LoadedFile m_mainFile;
    LoadedFile m_updateFile;
    bool m_updateShown = false;
    bool m_loaded = false;
    UndoStack m_history;
    std::vector<SessionObserver*> m_observers;
    DocumentDependent* m_dependent = nullptr;
    // Update lists whose rows followed the last step, reported after the step's own changes.
    std::vector<SessionChange> m_pendingUpdateLists;
    std::function<void(const std::string&)> m_failureReport;
    // Set by ORBEDIT_CHECK_HISTORY (the tests set it): every step, undo and redo is checked to have reported all
    // it changed, and the program stops when one did not.
    bool m_checkHistory = false;
};

} // namespace orbedit::app
