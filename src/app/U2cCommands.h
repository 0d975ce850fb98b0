#pragma once

#include "app/AppFolders.h"
#include "app/Document.h"
#include "app/FileController.h"
#include "app/MessageTable.h"
#include "app/ShellController.h"
#include "app/TransferController.h"
#include "app/UserInterface.h"
#include "core/ChannelDatabase.h"
#include "update/U2cImport.h"
#include "update/U2cPanel.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orbedit::app {

class CleanCommands;

// U2C packages: "Ouvrir un fichier U2C" (`mnuLoadUClick`) and "Mettre à jour avec un fichier U2C"
// (`mnuConvertUClick`) read a package into its three tables and show the panel "U2C Conversion Setting";
// " Convert" (`BtnApplyConvertUClick`) converts the tables into a channel file of the chosen model, written as a new
// file in the data folder, which then becomes the update database or, on the main path (`BtnFromMain`), the main
// database, cleaned up afterwards as one step of its history.
class U2cCommands {
public:
    // The panel's key in the host window (the host itself records tag 0 for it).
    static constexpr int kPanelTag = 202;

    U2cCommands(Document& document, FileController& files, ShellController& shell, TransferController& transfer,
                CleanCommands& clean, UserInterface& ui, const MessageTable& messages, const AppFolders& folders)
        : m_document(document), m_files(files), m_shell(shell), m_transfer(transfer), m_clean(clean), m_ui(ui),
          m_messages(messages), m_folders(folders) {}

    // The panel as the window shows it: the window writes the model and `cbTpConv` into it, and renders its
    // labels and bars, which follow a conversion as it runs.
    update::U2cPanel& panel() { return m_panel; }
    const update::U2cPanel& panel() const { return m_panel; }
    // Called whenever the panel's progress changed during a conversion, so that a window can repaint it.
    void setProgressListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // The tables of the package read and not yet converted or cancelled, and its file.
    const std::optional<update::U2cTables>& tables() const { return m_tables; }
    const std::filesystem::path& package() const { return m_package; }
    // The file the last conversion wrote.
    const std::filesystem::path& output() const { return m_output; }

    // "Ouvrir un fichier U2C": no channel file is needed; asks before a loaded one is replaced.
    bool mnuLoadUClick();
    // "Mettre à jour avec un fichier U2C": needs a loaded channel file; asks before a loaded update file goes.
    bool mnuConvertUClick();
    // " Convert": both paths. False when the conversion was refused (nothing changed then).
    bool BtnApplyConvertUClick();
    // " Cancel ".
    void BtnCancelConvertUClick();

    // The message for a package that is missing, unreadable, too large or damaged.
    static core::Notice notFoundOrCorrupt(const std::string& path);

private:
    bool openPackage(bool asMain);
    // The two paths once the output file is written.
    bool BtnFromMain();
    bool updatePath();
    void show(const core::Notice& notice);
    void status(const std::string& text) { m_ui.showStatus(m_messages.localized(text)); }
    void message(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Error) {
        m_ui.showMessage(m_messages.localized(text), m_messages.localized(title), kind);
    }

    Document& m_document;
    FileController& m_files;
    ShellController& m_shell;
    TransferController& m_transfer;
    CleanCommands& m_clean;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    const AppFolders& m_folders;
    update::U2cPanel m_panel;
    std::function<void()> m_listener;
    std::optional<update::U2cTables> m_tables;
    std::filesystem::path m_package;
    std::filesystem::path m_output;
    // The conversion's result before it is written; kept so that its megabyte is allocated once.
    core::ChannelDatabase m_converted;
};

} // namespace orbedit::app
