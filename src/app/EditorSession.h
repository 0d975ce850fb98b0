#pragma once

#include "app/AppFolders.h"
#include "app/MessageTable.h"
#include "app/SessionChange.h"
#include "app/UndoStack.h"
#include "app/UserInterface.h"
#include "core/AtomicFile.h"
#include "core/ChannelDatabase.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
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

class CleanCommands;
class ConvertCommands;
class DocumentDelta;
class ExchangeCommands;
class FavouriteCommands;
class UpdateCommands;
class U2cCommands;
class ViewCommands;

// Which kind of control started a command; loads started elsewhere than from a menu skip the model warning.
enum class Sender { MenuEntry, Other };

// What a transfer leaves for the loaders (mode 0 idle .. 5 receive a file of a chosen type).
struct TransferState {
    int transferMode = 0;
    bool fileReceived = false;
    std::string receivedFilePath;
    bool skipModelWarning = false;
};

// State of the file behind a database.
struct LoadedFile {
    bool open = false;            // the file counts as held open (closed by a save)
    std::filesystem::path path;   // loaded file name
    std::filesystem::path folder; // loaded folder
    std::string extension;        // with its dot
    // A file the program wrote for itself to load (a model conversion's empty target): not one to offer again.
    bool internal = false;
};

// The window's visible shell state that commands change.
struct ShellState {
    bool editingShown = false; // tab set, "Source File" label and "Edition" menu
    std::string caption = "V.O.R.N ZUX Plus - v3.00";
    std::string pathLabel;
    std::string mergeLabel;
    bool mergeLabelShown = false;
    int activeTab = 1; // 1, 2, 3
};

// A file for one of the loaders.
struct LoadRequest {
    std::filesystem::path path;
    Sender sender = Sender::MenuEntry;
    // Whether a loaded main file is asked about before it is replaced; a command that asked already says no.
    bool confirm = true;
    // See LoadedFile::internal.
    bool internal = false;
};

// The writable side of the session, handed to an operation while it runs as a step of the history.
struct Workspace {
    core::ChannelDatabase& main;
    favourites::FavouriteWorkingLists& favourites;
    const core::ChannelDatabase& update;
};

// How a step leaves the views.
struct StepOptions {
    std::string text; // what "Undo ..." names
    int mergeId = -1; // steps with the same id fold into one when they follow each other
    // After a database change the views are rebuilt (Fill_All) and the selection kept where it still exists;
    // `afterRebuild` may select something else (the new channel, say).
    std::function<void(views::ViewModel&)> afterRebuild;
};

// The editor: both databases, the favourites working lists, the view model, the loaded-file and transfer state,
// the history and the commands. It is the only writer: everything else sees the data const, and every change
// is a step run through runStep (or a load, which starts a new history). Commands talk to the user only through
// UserInterface; views learn of changes through SessionObserver.
class EditorSession {
public:
    EditorSession(UserInterface& ui, AppFolders folders);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    UserInterface& ui() { return m_ui; }
    const AppFolders& folders() const { return m_folders; }
    // The window's translatable texts (a language file replaces them).
    MessageTable& messages() { return m_messages; }
    const MessageTable& messages() const { return m_messages; }

    const core::ChannelDatabase& mainDb() const { return m_main; }
    const core::ChannelDatabase& updateDb() const { return m_update; }
    const favourites::FavouriteWorkingLists& favourites() const { return m_favourites; }
    const favourites::FavouriteWorkingLists& updateFavourites() const { return m_updateFavourites; }
    // View model of the main database: browse lists and selection, filter, options and grid rows.
    const views::ViewModel& views() const { return m_views; }
    const TransferState& transfer() const { return m_transfer; }
    const ShellState& shell() const { return m_shell; }
    const LoadedFile& loadedFile() const { return m_loaded; }
    const LoadedFile& updateFile() const { return m_updateLoaded; }
    const std::filesystem::path& saveFileName() const { return m_saveFileName; }
    bool isLoaded() const { return m_shell.editingShown; }
    // Set while a model conversion waits for its source and its target: the update loader then takes its file
    // without a loaded main file and leaves the update views alone.
    bool conversionMode() const { return m_conversionMode; }
    const std::filesystem::path& conversionFilePath() const { return m_conversionFilePath; }

    // Command groups that act on the views and the favourites.
    ViewCommands& viewCommands() { return *m_viewCommands; }
    FavouriteCommands& favouriteCommands() { return *m_favouriteCommands; }
    // The update tab: the comparison of the update database with the main one, and the merge.
    UpdateCommands& updateCommands() { return *m_updateCommands; }
    const UpdateCommands& updateCommands() const { return *m_updateCommands; }
    // The clean-up, the model conversion and the U2C packages.
    CleanCommands& cleanCommands() { return *m_cleanCommands; }
    ConvertCommands& convertCommands() { return *m_convertCommands; }
    U2cCommands& u2cCommands() { return *m_u2cCommands; }
    // Favourites applied from another file, and the channel list exported as CSV.
    ExchangeCommands& exchangeCommands() { return *m_exchangeCommands; }

    void addObserver(SessionObserver* observer);
    void removeObserver(SessionObserver* observer);

    // History.
    const UndoStack& history() const { return m_history; }
    bool isModified() const { return isLoaded() && !m_history.isClean(); }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    void undo() { m_history.undo(); }
    void redo() { m_history.redo(); }
    void setHistoryMemoryLimit(std::size_t bytes) { m_history.setMemoryLimit(bytes); }

    // Unsaved changes: when the main database is modified, asks Save / Discard / Cancel (`why` says what is about
    // to happen) and saves on Save. True when the caller may go on: nothing was modified, the user discarded, or
    // the save succeeded.
    bool maybeSave(const std::string& why);

    // Files.
    bool OpenClick(Sender sender);
    // Loads a file as OpenClick does, without the open dialog (a file named at start, a received file).
    bool openFile(const std::filesystem::path& path, Sender sender) { return loadMain({path, sender}); }
    bool loadMain(const LoadRequest& request);
    bool M_OpenClick(Sender sender);
    bool loadUpdate(const LoadRequest& request);
    void mnuSave1Click();
    bool SaveClick();
    // Writes the main database, with the favourites rebuilt from the working lists, to `target`; the database
    // itself does not change. showResult: report success as the save command does. With `backup`, the file
    // replaced is kept as NAME.bak (AtomicFile::writeKeepingBackup) and `backup` says whether it was.
    bool Create_NewFile(const std::filesystem::path& target, bool showResult,
                        core::AtomicFile::BackupStatus* backup = nullptr);
    // Writes the update database to `target`.
    bool M_Create_NewFile(const std::filesystem::path& target, bool showResult);
    // "Vider": empties the main database (one step of the history).
    void Vider1Click();

    // Shell.
    std::string modelCaption() const;
    void setCaption(std::string caption);
    void setActiveTab(int tab);

    // Transfers: what the transfer dialog reports back.
    void setTransferMode(int mode) { m_transfer.transferMode = mode; }
    void setReceivedFile(bool received, const std::string& path);
    void clearReceivedFile();
    void setFileReceived(bool received) { m_transfer.fileReceived = received; }

    // A save over an existing file first keeps that file as NAME.bak (one generation).
    void setKeepBackup(bool on) { m_keepBackup = on; }
    // A language file replaced the texts of the message table: the lists that show some of them follow.
    void languageChanged();
    bool keepBackup() const { return m_keepBackup; }

    // Test seam: replaces the level-9 compressor of the writers.
    void setCompressor(core::ChannelFileWriter::Compressor c) { m_compressor = std::move(c); }

private:
    // The command groups of this folder are the only writers besides the session itself.
    friend class RecordedChange;
    friend class FavouriteCommands;
    friend class ViewCommands;
    friend class TransferCommands;
    friend class SatelliteCommands;
    friend class TransponderCommands;
    friend class ChannelCommands;
    friend class UpdateCommands;
    friend class CleanCommands;
    friend class ConvertCommands;
    friend class U2cCommands;
    friend class ExchangeCommands;
    friend class ScanTableCommands;
    // Tests set up a session's data directly (tests/support/SessionTestAccess.h).
    friend struct SessionTestAccess;

    // Runs `op` on the main database and its working lists as one step of the history. `op` returns how it moved
    // the slots, or nullopt when it refused or failed: the session then puts everything back as it was. A step
    // that changed nothing is not recorded. Returns whether `op` succeeded.
    bool runStep(const StepOptions& options, const std::function<std::optional<core::TableChange>(Workspace&)>& op);
    // runStep for an editing command: `edit` reports its outcome in `result`, and a refusal there leaves no trace.
    // The favourites follow what the edit deleted when `edit` applies the result to them. Returns whether the
    // edit went through.
    bool runEdit(const StepOptions& options, edit::EditResult& result,
                 const std::function<edit::EditResult(Workspace&)>& edit);

    bool loadInto(const std::filesystem::path& path, core::DatabaseRole role, core::ChannelDatabase& target);
    // The open command's checks (extension, a readable regular file of a channel file's size) and read of `path`
    // into `target`, with its messages and model question; the tables are not normalised. `readOnly` tells
    // whether the file may not be written.
    bool readChannelFile(const std::filesystem::path& path, core::ChannelDatabase& target, bool* readOnly = nullptr);
    // Before the loaded main file is replaced: Save / Discard / Cancel when it has unsaved changes, else "v_001".
    // True when the caller may go on (nothing is loaded, or the user agreed).
    bool confirmReplaceMain();
    bool writeDatabase(const core::ChannelDatabase& db, const std::filesystem::path& target,
                       core::AtomicFile::BackupStatus* backup = nullptr);
    // The program's fixed texts go out in the language of the message table.
    void status(const std::string& text) { m_ui.showStatus(m_messages.localized(text)); }
    void message(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Error) {
        m_ui.showMessage(m_messages.localized(text), m_messages.localized(title), kind);
    }
    void notify(const SessionChange& change);
    void notifyAll(const std::vector<SessionChange>& changes);
    // Rebuilds every view of the main database (and the twins of the update lists).
    void rebuildViews();
    // Undo or redo of a recorded step.
    void applyStep(const DocumentDelta& delta, bool forward, const views::ViewState& view);
    views::ViewMessages viewMessages() const;

    UserInterface& m_ui;
    AppFolders m_folders;
    MessageTable m_messages;
    core::ChannelDatabase m_main;
    core::ChannelDatabase m_update;
    // Loads read into this spare and swap it in only when every check passed; steps copy the main database
    // into it before they run (a copy into the same storage, so no megabyte is allocated per load or step).
    core::ChannelDatabase m_staging;
    favourites::FavouriteWorkingLists m_favourites;
    favourites::FavouriteWorkingLists m_favouritesBefore;
    views::ViewModel m_views{m_main};
    favourites::FavouriteWorkingLists m_updateFavourites;
    TransferState m_transfer;
    ShellState m_shell;
    LoadedFile m_loaded;
    LoadedFile m_updateLoaded;
    std::filesystem::path m_updateFolder;
    std::filesystem::path m_saveFileName;
    bool m_keepBackup = true;
    core::ChannelFileWriter::Compressor m_compressor;
    UndoStack m_history;
    std::vector<SessionObserver*> m_observers;
    std::unique_ptr<ViewCommands> m_viewCommands;
    std::unique_ptr<FavouriteCommands> m_favouriteCommands;
    std::unique_ptr<UpdateCommands> m_updateCommands;
    bool m_conversionMode = false;
    std::filesystem::path m_conversionFilePath;
    std::unique_ptr<CleanCommands> m_cleanCommands;
    std::unique_ptr<ConvertCommands> m_convertCommands;
    std::unique_ptr<U2cCommands> m_u2cCommands;
    std::unique_ptr<ExchangeCommands> m_exchangeCommands;
};

} // namespace orbedit::app
