/*
 * Runs the five transfer menu commands. Each run checks its preconditions and shows the warning
 * pop-up until that command's dialog has once closed without an exception. It then sets the
 * transfer mode from setupFor, runs the modal dialog through the host, and loads what the dialog
 * left in the transfer state. Free functions build the bilingual confirmations for sending a file.
 */
#include "app/TransferCommands.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

namespace orbedit::app {

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// The transfer mode is the command's position plus one (Load2 1 .. Reader 5), and only the reader
// shows the type group. A value outside the enum falls to a default setup with mode 0.
TransferDialogSetup TransferCommands::setupFor(TransferCommand c) {
    switch (c) {
    case TransferCommand::Load2:
        return {1, "Upload channels data from receiver...", "Receive", "2/ Click Receive Button", false};
    case TransferCommand::Load4:
        return {2, "Upload update data from receiver...", "Receive", "2/ Click Receive Button", false};
    case TransferCommand::Save2:
        return {3, "Save data into receiver...", "Send", "2/ Click Send Button", false};
    case TransferCommand::Loader:
        return {4, "PEXA+ BulkLoader Emulator", "Send", "2/ Click Send Button", false};
    case TransferCommand::Reader:
        return {5, "PEXA+ BulkReader Emulator", "Receive", "2/ Click Receive Button", true};
    }
    return {};
}

std::string TransferCommands::modelName(core::ReceiverModel model) {
    // Any model number other than 1 or 2 gets the third name.
    switch (core::modelNumber(model)) {
    case 1:
        return "LUMEN/LUMEN E";
    case 2:
        return "TQ3S/TQ2S/VX9";
    default:
        return "TQ2S PLUS";
    }
}

std::string TransferCommands::modelQuestion(core::ReceiverModel model) {
    // The same upper-cased name goes into the English and the French paragraphs, which are
    // separated by a line holding one space.
    const std::string m = upper(modelName(model));
    return "WARNING !!!!!\r\nMake sure your receiver is " + m + "\r\nWould you continue the process?\r\n \r\n" +
           "ATTENTION !!!!\r\nAssurez-vous que votre récepteur est bien un " + m +
           "\r\nVoulez-vous continuer la sauvegarde ?\r\n";
}

void TransferCommands::run(TransferCommand c) {
    const auto index = static_cast<std::size_t>(c);
    TransferController& transfer = m_session.transferController();
    // Updating and sending need a loaded main database; without one, the command warns and stops
    // before any state is touched.
    if ((c == TransferCommand::Load4 || c == TransferCommand::Save2) && !m_session.isLoaded()) {
        m_session.ui().showMessage(m_session.messages().text("v_004"), "Warning", MessageKind::Warning);
        return;
    }
    try {
        // Shown on every run until this command's dialog has once returned without an exception,
        // which sets the flag below.
        if (!m_warningShown[index]) {
            WarnUp();
        }
        // Sending first asks about the receiver model unless skipModelWarning is set. A No returns
        // before the mode is set.
        if (c == TransferCommand::Save2 && !transfer.state().skipModelWarning &&
            !m_session.ui().askYesNo(modelQuestion(m_session.mainDb().model()), "Warning", MessageKind::Warning)) {
            return;
        }
        const TransferDialogSetup setup = setupFor(c);
        transfer.setTransferMode(setup.transferMode);
        // Cleared before the dialog, so followUp only sees a file received during this dialog.
        transfer.setFileReceived(false);
        m_host.runTransferDialog(setup);
        m_warningShown[index] = true;
        followUp(c);
    } catch (const std::exception& e) {
        m_session.ui().showMessage(e.what(), "Error", MessageKind::Error);
    }
    // Reached after success and after a caught error alike, so the controller is left idle.
    transfer.setTransferMode(0);
    if (c == TransferCommand::Load4 || c == TransferCommand::Save2 || c == TransferCommand::Loader) {
        transfer.setFileReceived(false);
    }
}

void TransferCommands::followUp(TransferCommand c) {
    TransferController& transfer = m_session.transferController();
    switch (c) {
    case TransferCommand::Load2:
        if (transfer.state().fileReceived) {
            // The flag is cleared before loading, so a refused load leaves no pending file. A
            // refused main load also forgets the path.
            transfer.setFileReceived(false);
            // The received file replaces the main database only when the user agrees (and saved what he wants).
            if (!m_session.loadMain({transfer.state().receivedFilePath, Sender::Other})) {
                transfer.clearReceivedFile();
            }
        }
        break;
    case TransferCommand::Load4:
        if (transfer.state().fileReceived) {
            transfer.setFileReceived(false);
            // The result of the update load is not checked here.
            m_session.loadUpdate({transfer.state().receivedFilePath, Sender::Other});
        }
        break;
    case TransferCommand::Reader:
        transfer.setFileReceived(false);
        break;
    case TransferCommand::Save2:
    case TransferCommand::Loader:
        break;
    }
}

// Example: "chan.zcn" with warning gives "File CHAN.ZCN is loaded.", the compatibility line, then
// the French lines with their own warning.
std::string sendConfirmationText(const std::string& fileName, bool warning) {
    const std::string n = upper(fileName);
    std::string text = "File " + n + " is loaded. \r\n";
    if (warning) {
        text += " WARNING !!! Make sure it is compatible with your receiver\r\n";
    }
    text += "Continue process ?\r\n \r\nFichier " + n + " chargé.\r\n";
    if (warning) {
        text += " ATTENTION !!! Assurez-vous qu'il est compatible avec votre récepteur\r\n";
    }
    text += "Voulez-vous continuer le processus ?\r\n";
    return text;
}

std::optional<std::string> chooseFileToSend(UserInterface& ui, const AppFolders& folders) {
    FileDialogRequest request;
    request.title = "Pexa+ v2.01 - Open File";
    request.initialFolder = folders.data.string();
    request.filter = "Vorn Files (*.vorn;*.qfl;*.dsp;*.dat;*.zcn;*.logo;*.ncf)|*.vorn;*.qfl;*.dsp;*.dat;*.zcn;*.logo;"
                     "*.ncf|Mainsoft files (*vorn)|*.vorn|FullFlash files|*.qfl|Channels files (*.zcn)|*.zcn|Logo "
                     "files (*.logo)|*.logo|Data files (*.dat)|*.dat|Config Net files (*.ncf)|*.ncf|DSP files|*.dsp";
    const std::optional<std::string> chosen = ui.chooseOpenFile(request);
    if (!chosen) {
        return std::nullopt;
    }
    const std::filesystem::path path(*chosen);
    // Lower-cased before comparing, so "LIST.ZCN" still asks with the warning; .dat, .logo and
    // .ncf files ask without it.
    const std::string ext = lower(path.extension().string());
    const bool warning = ext == ".vorn" || ext == ".qfl" || ext == ".zcn" || ext == ".dsp";
    if (!ui.askYesNo(sendConfirmationText(path.filename().string(), warning), "Warning", MessageKind::Warning)) {
        return std::nullopt;
    }
    return chosen;
}

} // namespace orbedit::app
