#pragma once

#include "app/AppFolders.h"
#include "app/Document.h"
#include "app/MessageTable.h"
#include "app/ShellController.h"
#include "app/TransferController.h"
#include "app/UserInterface.h"
#include "core/AtomicFile.h"
#include "core/ChannelDatabase.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"

#include <filesystem>
#include <optional>
#include <string>

namespace orbedit::app {

class UpdateCommands;

// Which kind of control started a command; loads started elsewhere than from a menu skip the model warning.
enum class Sender { MenuEntry, Other };

// A file for one of the loaders.
struct LoadRequest {
    std::filesystem::path path;
    Sender sender = Sender::MenuEntry;
    // Whether a loaded main file is asked about before it is replaced; a command that asked already says no.
    bool confirm = true;
    // See LoadedFile::internal.
    bool internal = false;
};

// The file commands: opening the main and the update file (with their checks, messages and status texts),
// saving, the question about unsaved changes and "Vider". Loads read into a spare database and hand it to the
// document only when every check passed.
class FileController {
public:
    FileController(Document& document, UserInterface& ui, const MessageTable& messages, const AppFolders& folders,
                   ShellController& shell, TransferController& transfer, const UpdateCommands& update);

    const std::filesystem::path& saveFileName() const { return m_saveFileName; }
    // A save over an existing file first keeps that file as NAME.bak (one generation).
    void setKeepBackup(bool on) { m_keepBackup = on; }
    bool keepBackup() const { return m_keepBackup; }
    // Test seam: replaces the level-9 compressor of the writers.
    void setCompressor(core::ChannelFileWriter::Compressor c) { m_compressor = std::move(c); }
    const core::ChannelFileWriter::Compressor& compressor() const { return m_compressor; }

    // Unsaved changes: when the main database is modified, asks Save / Discard / Cancel (`why` says what is about
    // to happen) and saves on Save. True when the caller may go on: nothing was modified, the user discarded, or
    // the save succeeded.
    bool maybeSave(const std::string& why);
    // Before the loaded main file is replaced: Save / Discard / Cancel when it has unsaved changes, else "v_001".
    // True when the caller may go on (nothing is loaded, or the user agreed).
    bool confirmReplaceMain();

    // The open command's checks (extension, a readable regular file of a channel file's size) and read of `path`
    // into `target`, with its messages and model question; the tables are not normalised and the document is not
    // touched.
    bool readChannelFile(const std::filesystem::path& path, core::ChannelDatabase& target);

    bool OpenClick(Sender sender);
    bool loadMain(const LoadRequest& request);
    bool M_OpenClick(Sender sender);
    bool loadUpdate(const LoadRequest& request);
    // The update file dialog as M_OpenClick shows it, for the source of a model conversion: loaded as read, without
    // a loaded main file, out of sight. False when the user cancelled or the file did not load.
    bool openConversionSource(std::filesystem::path& source);

    void mnuSave1Click();
    bool SaveClick();
    // Writes the main database, with the favourites rebuilt from the working lists, to `target`; the database
    // itself does not change. showResult: report success as the save command does. With `backup`, the file
    // replaced is kept as NAME.bak (AtomicFile::writeKeepingBackup) and `backup` says whether it was.
    bool Create_NewFile(const std::filesystem::path& target, bool showResult,
                        core::AtomicFile::BackupStatus* backup = nullptr);
    // "Vider": empties the main database (one step of the history).
    void Vider1Click();

private:
    std::optional<std::string> chooseUpdateFile();
    // The checks every update load makes before reading; reads into the spare database.
    bool readUpdate(const std::filesystem::path& path);
    bool loadInto(const std::filesystem::path& path, core::DatabaseRole role);
    // readChannelFile into the spare database; `readOnly` tells whether the file may not be written.
    bool readMain(const std::filesystem::path& path, bool* readOnly);
    bool writeDatabase(const core::ChannelDatabase& db, const std::filesystem::path& target,
                       core::AtomicFile::BackupStatus* backup = nullptr);
    // The program's fixed texts go out in the language of the message table.
    void status(const std::string& text) { m_ui.showStatus(m_messages.localized(text)); }
    void message(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Error) {
        m_ui.showMessage(m_messages.localized(text), m_messages.localized(title), kind);
    }

    Document& m_document;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    const AppFolders& m_folders;
    ShellController& m_shell;
    TransferController& m_transfer;
    const UpdateCommands& m_update;
    // Loads read into this spare and hand it over only when every check passed (the document gives back the
    // database it replaced, so no megabyte is allocated per load).
    core::ChannelDatabase m_staging;
    std::filesystem::path m_updateFolder;
    std::filesystem::path m_saveFileName;
    bool m_keepBackup = true;
    core::ChannelFileWriter::Compressor m_compressor;
};

} // namespace orbedit::app
