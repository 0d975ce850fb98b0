#pragma once

#include "app/AppFolders.h"
#include "app/Document.h"
#include "app/FileController.h"
#include "app/MessageTable.h"
#include "app/SessionChange.h"
#include "app/ShellController.h"
#include "app/TransferController.h"
#include "app/UndoStack.h"
#include "app/UserInterface.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orbedit::app {

class CleanCommands;
class ConvertCommands;
class ExchangeCommands;
class FavouriteCommands;
class UpdateCommands;
class U2cCommands;
class ViewCommands;

// The editor as the window and the command line meet it: the document (data, history, views) and the
// controllers that change it through its public interface: files, shell, transfer state, views, favourites, the
// update tab, the clean-up and the conversions. Commands talk to the user only through UserInterface; views learn
// of changes as SessionObserver of the document.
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

    Document& document() { return m_document; }
    const Document& document() const { return m_document; }
    const core::ChannelDatabase& mainDb() const { return m_document.mainDb(); }
    const core::ChannelDatabase& updateDb() const { return m_document.updateDb(); }
    const favourites::FavouriteWorkingLists& favourites() const { return m_document.favourites(); }
    const favourites::FavouriteWorkingLists& updateFavourites() const { return m_document.updateFavourites(); }
    const views::ViewModel& views() const { return m_document.views(); }
    const LoadedFile& loadedFile() const { return m_document.mainFile(); }
    const LoadedFile& updateFile() const { return m_document.updateFile(); }
    bool hasUpdateFile() const { return m_document.hasUpdateFile(); }
    bool isLoaded() const { return m_document.isLoaded(); }

    ShellController& shellController() { return m_shell; }
    const ShellState& shell() const { return m_shell.state(); }
    TransferController& transferController() { return m_transfer; }
    const TransferState& transfer() const { return m_transfer.state(); }
    FileController& files() { return *m_files; }
    const std::filesystem::path& saveFileName() const { return m_files->saveFileName(); }
    // Set while a model conversion waits for its target: the source is loaded, the panel shown.
    bool conversionMode() const;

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

    void addObserver(SessionObserver* observer) { m_document.addObserver(observer); }
    void removeObserver(SessionObserver* observer) { m_document.removeObserver(observer); }

    // History.
    const UndoStack& history() const { return m_document.history(); }
    bool isModified() const { return m_document.isModified(); }
    bool canUndo() const { return m_document.canUndo(); }
    bool canRedo() const { return m_document.canRedo(); }
    void undo() { m_document.undo(); }
    void redo() { m_document.redo(); }
    void setHistoryMemoryLimit(std::size_t bytes) { m_document.setHistoryMemoryLimit(bytes); }

    // Files (FileController).
    bool maybeSave(const std::string& why) { return m_files->maybeSave(why); }
    bool OpenClick(Sender sender) { return m_files->OpenClick(sender); }
    // Loads a file as OpenClick does, without the open dialog (a file named at start, a received file).
    bool openFile(const std::filesystem::path& path, Sender sender) { return m_files->loadMain({path, sender}); }
    bool loadMain(const LoadRequest& request) { return m_files->loadMain(request); }
    bool M_OpenClick(Sender sender) { return m_files->M_OpenClick(sender); }
    bool loadUpdate(const LoadRequest& request) { return m_files->loadUpdate(request); }
    void mnuSave1Click() { m_files->mnuSave1Click(); }
    bool SaveClick() { return m_files->SaveClick(); }
    bool Create_NewFile(const std::filesystem::path& target, bool showResult,
                        core::AtomicFile::BackupStatus* backup = nullptr) {
        return m_files->Create_NewFile(target, showResult, backup);
    }
    void Vider1Click() { m_files->Vider1Click(); }
    void setKeepBackup(bool on) { m_files->setKeepBackup(on); }
    bool keepBackup() const { return m_files->keepBackup(); }
    // Test seam: replaces the level-9 compressor of the writers.
    void setCompressor(core::ChannelFileWriter::Compressor c) { m_files->setCompressor(std::move(c)); }

    // Shell.
    std::string modelCaption() const { return m_shell.modelCaption(); }
    void setCaption(std::string caption) { m_shell.setCaption(std::move(caption)); }
    void setActiveTab(int tab) { m_shell.setActiveTab(tab); }

    // Transfers: what the transfer dialog reports back.
    void setTransferMode(int mode) { m_transfer.setTransferMode(mode); }
    void setReceivedFile(bool received, const std::string& path) { m_transfer.setReceivedFile(received, path); }
    void clearReceivedFile() { m_transfer.clearReceivedFile(); }

    // A language file replaced the texts of the message table: the lists that show some of them follow.
    void languageChanged();

private:
    UserInterface& m_ui;
    AppFolders m_folders;
    MessageTable m_messages;
    Document m_document;
    ShellController m_shell;
    TransferController m_transfer;
    std::unique_ptr<UpdateCommands> m_updateCommands;
    std::unique_ptr<FileController> m_files;
    std::unique_ptr<ViewCommands> m_viewCommands;
    std::unique_ptr<FavouriteCommands> m_favouriteCommands;
    std::unique_ptr<CleanCommands> m_cleanCommands;
    std::unique_ptr<ConvertCommands> m_convertCommands;
    std::unique_ptr<U2cCommands> m_u2cCommands;
    std::unique_ptr<ExchangeCommands> m_exchangeCommands;
};

} // namespace orbedit::app
