#pragma once

#include "app/AppFolders.h"
#include "app/Document.h"
#include "app/FileController.h"
#include "app/MessageTable.h"
#include "app/ShellController.h"
#include "app/TransferController.h"
#include "app/UserInterface.h"
#include "core/ModelConversion.h"
#include "core/ReceiverModel.h"

#include <filesystem>
#include <functional>

namespace orbedit::app {

// Model conversion: "Charger un fichier ZCN à convertir" loads a channel file as the update database, the panel
// "Conversion Setting" (`PanConvert`) asks for the target model, and " Convert" writes the target's empty file
// as "convert_" + the source's name into the data folder, loads it as the main database and fills it from the
// source. The loaded output starts a new history and the conversion is its first step, so undo shows the empty
// file the output holds and the converted database counts as unsaved.
class ConvertCommands {
public:
    // The panel's key in the host window (the host itself records tag 0 for it).
    static constexpr int kPanelTag = 201;

    ConvertCommands(Document& document, FileController& files, ShellController& shell, TransferController& transfer,
                    UserInterface& ui, const MessageTable& messages, const AppFolders& folders)
        : m_document(document), m_files(files), m_shell(shell), m_transfer(transfer), m_ui(ui), m_messages(messages),
          m_folders(folders) {}

    // The panel as the window shows it; the window writes the chosen model into it, and renders its stage and
    // bars, which follow a conversion as it runs.
    core::ConversionPanel& panel() { return m_panel; }
    const core::ConversionPanel& panel() const { return m_panel; }
    // Called whenever the panel's progress changed during a conversion, so that a window can repaint it.
    void setProgressListener(std::function<void()> listener) { m_listener = std::move(listener); }
    // The target of the last conversion of this run (None before the first): " Convert" without a choice takes it.
    core::ReceiverModel targetModel() const { return m_target; }
    // The file the last conversion wrote and loaded.
    const std::filesystem::path& output() const { return m_output; }
    // From the moment the source is loaded until the conversion ran or was cancelled.
    bool conversionMode() const { return m_conversionMode; }

    // "Charger un fichier ZCN à convertir": asks before a loaded file is replaced, loads the source and shows
    // the panel. False when the user stopped or the source did not load.
    bool mnuConvertClick();
    // " Convert": the panel stays up with the progress until the result is told. False when the conversion was
    // cancelled or refused (nothing changed then).
    bool BtnApplyConvertClick();
    // " Cancel ".
    void BtnCancelConvertClick();

private:
    void progressChanged() {
        if (m_listener) {
            m_listener();
        }
    }

    Document& m_document;
    FileController& m_files;
    ShellController& m_shell;
    TransferController& m_transfer;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    const AppFolders& m_folders;
    core::ConversionPanel m_panel;
    std::function<void()> m_listener;
    core::ReceiverModel m_target = core::ReceiverModel::None;
    std::filesystem::path m_output;
    bool m_conversionMode = false;
    std::filesystem::path m_source;
};

} // namespace orbedit::app
