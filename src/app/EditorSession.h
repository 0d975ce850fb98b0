#pragma once

#include "app/AppFolders.h"
#include "app/MessageTable.h"
#include "app/UserInterface.h"
#include "core/ChannelDatabase.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "favourites/FavouriteWorkingLists.h"
#include "views/ViewModel.h"

#include <filesystem>
#include <optional>
#include <string>

namespace orbedit::app {

// Which kind of control started a command; loads started elsewhere than from a menu skip the model warning.
enum class Sender { MenuEntry, Other };

// What a transfer asks the loaders to do (0 idle .. 5 receive a file of a chosen type).
struct TransferState {
    int transferMode = 0;
    bool fileReceived = false;
    std::string receivedFilePath;
    bool skipModelWarning = false;
};

// State of the file behind a database.
struct LoadedFile {
    bool open = false;            // the file is held open (closed by a save)
    std::filesystem::path path;   // loaded file name
    std::filesystem::path folder; // loaded folder
    std::string extension;        // with its dot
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

// The editor: both databases, the favourites working lists, the loaded-file and transfer state, and the
// commands. Commands talk to the user only through UserInterface.
class EditorSession {
public:
    EditorSession(UserInterface& ui, AppFolders folders);

    UserInterface& ui() { return m_ui; }
    const AppFolders& folders() const { return m_folders; }
    MessageTable& messages() { return m_messages; }
    const MessageTable& messages() const { return m_messages; }

    core::ChannelDatabase& mainDb() { return m_main; }
    const core::ChannelDatabase& mainDb() const { return m_main; }
    core::ChannelDatabase& updateDb() { return m_update; }
    const core::ChannelDatabase& updateDb() const { return m_update; }
    favourites::FavouriteWorkingLists& favourites() { return m_favourites; }
    const favourites::FavouriteWorkingLists& favourites() const { return m_favourites; }
    // View model of the main database: display order, filter, browsing lists, options and grid rows.
    views::ViewModel& views() { return m_views; }
    const views::ViewModel& views() const { return m_views; }
    favourites::FavouriteWorkingLists& updateFavourites() { return m_updateFavourites; }
    const favourites::FavouriteWorkingLists& updateFavourites() const { return m_updateFavourites; }

    TransferState& transfer() { return m_transfer; }
    const ShellState& shell() const { return m_shell; }
    ShellState& shell() { return m_shell; }
    const LoadedFile& loadedFile() const { return m_loaded; }
    const LoadedFile& updateFile() const { return m_updateLoaded; }
    const std::filesystem::path& saveFileName() const { return m_saveFileName; }
    bool isLoaded() const { return m_shell.editingShown; }

    // Conversion mode: loads take the conversion file path and ask nothing; writers keep their files open.
    bool conversionMode() const { return m_conversionMode; }
    void setConversionMode(bool on) { m_conversionMode = on; }
    const std::filesystem::path& conversionFilePath() const { return m_conversionFilePath; }
    void setConversionFilePath(std::filesystem::path p) { m_conversionFilePath = std::move(p); }

    // Commands.
    bool OpenClick(Sender sender);
    // Loads `path` as OpenClick does, without the open dialog (a file named at start, the bundled sample).
    bool openFile(const std::filesystem::path& path, Sender sender);
    bool M_OpenClick(Sender sender);
    void mnuSave1Click();
    bool SaveClick();
    // Writes the main database to `target` (favourites rebuilt first when showResult is false).
    bool Create_NewFile(const std::filesystem::path& target, bool showResult);
    // Writes the update database to `target`.
    bool M_Create_NewFile(const std::filesystem::path& target, bool showResult);
    void Vider1Click();

    // Window caption after a load or a language change.
    std::string modelCaption() const;

    // Test seam: replaces the level-9 compressor of the writers.
    void setCompressor(core::ChannelFileWriter::Compressor c) { m_compressor = std::move(c); }

private:
    bool loadInto(const std::filesystem::path& path, core::DatabaseRole role, core::ChannelDatabase& target);
    bool writeDatabase(const core::ChannelDatabase& db, const std::filesystem::path& target);
    void status(const std::string& text) { m_ui.showStatus(text); }
    void message(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Error) {
        m_ui.showMessage(text, title, kind);
    }
    void hideEditing();

    UserInterface& m_ui;
    AppFolders m_folders;
    MessageTable m_messages;
    core::ChannelDatabase m_main;
    core::ChannelDatabase m_update;
    // Loads read into this spare and swap it in only when every check passed; keeping it avoids allocating
    // (and faulting in) a megabyte of tables per load.
    core::ChannelDatabase m_staging;
    favourites::FavouriteWorkingLists m_favourites;
    views::ViewModel m_views{m_main};
    favourites::FavouriteWorkingLists m_updateFavourites;
    TransferState m_transfer;
    ShellState m_shell;
    LoadedFile m_loaded;
    LoadedFile m_updateLoaded;
    std::filesystem::path m_updateFolder;
    std::filesystem::path m_saveFileName;
    bool m_conversionMode = false;
    std::filesystem::path m_conversionFilePath;
    std::optional<std::filesystem::path> m_directPath; // set by openFile for the length of one OpenClick
    core::ChannelFileWriter::Compressor m_compressor;
};

} // namespace orbedit::app
