#pragma once

#include "app/EditorSession.h"
#include "core/ReceiverModel.h"

#include <array>
#include <optional>
#include <string>

namespace orbedit::app {

enum class TransferCommand { Load2, Load4, Save2, Loader, Reader };

// How a command sets up the transfer dialog.
struct TransferDialogSetup {
    int transferMode = 0;
    std::string caption;
    std::string startCaption;
    std::string step2Text;
    bool showTypeGroup = false; // the reader emulator: `gpc` shown with its first entry selected
};

// What the transfer commands need from the window besides the user: the warning pop-up and the modal transfer
// dialog, whose transfers leave their result in the session's transfer state.
class TransferHost {
public:
    virtual ~TransferHost() = default;
    virtual void DispPop(const std::string& text, int seconds) = 0;
    // Returns when the dialog has been closed.
    virtual void runTransferDialog(const TransferDialogSetup& setup) = 0;
};

// The five menu commands that open the transfer dialog, their warnings and their follow-up loads.
class TransferCommands {
public:
    TransferCommands(EditorSession& session, TransferHost& host) : m_session(session), m_host(host) {}

    void mnuLoad2Click() { run(TransferCommand::Load2); }
    void mnuLoad4Click() { run(TransferCommand::Load4); }
    void mnuSave2Click() { run(TransferCommand::Save2); }
    void mnuLoaderClick() { run(TransferCommand::Loader); }
    void mnuReaderClick() { run(TransferCommand::Reader); }

    void WarnUp() { m_host.DispPop(kWarnUpText, 10); }
    bool warningShown(TransferCommand c) const { return m_warningShown[static_cast<std::size_t>(c)]; }

    static TransferDialogSetup setupFor(TransferCommand c);
    // The model names of the confirmation before sending the database.
    static std::string modelName(core::ReceiverModel model);
    static std::string modelQuestion(core::ReceiverModel model);

    static constexpr const char* kWarnUpText =
        "WARNING! This is a delicate operation. Follow the instructions and read messages. Disconnect the cable "
        "after the operation. If the window hangs, press Alt F4. No damage will be made. ";

private:
    void run(TransferCommand c);
    void followUp(TransferCommand c);

    EditorSession& m_session;
    TransferHost& m_host;
    std::array<bool, 5> m_warningShown{};
};

// The loader emulator's steps before the port is touched: the open dialog `Opdd` and the confirmation. Returns
// the chosen file, or nullopt when the user cancelled or did not answer Yes.
std::optional<std::string> chooseFileToSend(UserInterface& ui, const AppFolders& folders);
// The confirmation of a file to send; `warning` adds the compatibility sentences.
std::string sendConfirmationText(const std::string& fileName, bool warning);

} // namespace orbedit::app
