/*
 * Connects the window's transfer menu entries to TransferCommands through a host that the commands
 * call back for window work. DispPop reuses one TfmPop, created on first use, and
 * runTransferDialog runs a new modal TfmUpS for each call. The host is a child of the window, so
 * the host and its commands live as long as the window.
 */
#include "gui/transfer/TransferInstall.h"

#include "app/TransferCommands.h"
#include "gui/GuiUser.h"
#include "gui/MainWindow.h"
#include "gui/transfer/TfmPop.h"
#include "gui/transfer/TfmUpS.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace orbedit::gui {

namespace {

// The window side of the transfer commands: one pop-up for the whole run, a fresh dialog for each command.
class GuiTransferHost : public QObject, public app::TransferHost {
public:
    explicit GuiTransferHost(TfmMain& window)
        : QObject(&window), m_window(window), m_commands(window.session(), *this) {}

    app::TransferCommands& commands() { return m_commands; }

    void DispPop(const std::string& text, int seconds) override {
        // The QPointer turns null if the pop-up is deleted, so a new one is made then.
        if (!m_pop) {
            m_pop = new TfmPop(&m_window);
        }
        m_pop->DispPop(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), seconds);
    }

    void runTransferDialog(const app::TransferDialogSetup& setup) override {
        // The skin is application-wide, so the dialog follows it without registering.
        TfmUpS dialog(m_window.session(), m_window.user(), setup, &m_window);
        m_window.user().execDialog(dialog);
    }

private:
    TfmMain& m_window;
    app::TransferCommands m_commands;
    QPointer<TfmPop> m_pop;
};

} // namespace

void installTransferCommands(TfmMain& window) {
    auto* host = new GuiTransferHost(window);
    // The lambdas keep only this pointer, which stays valid because the window owns the host.
    app::TransferCommands* commands = &host->commands();
    window.setCommand(MenuCommand::Load2, [commands] { commands->mnuLoad2Click(); });
    window.setCommand(MenuCommand::Load4, [commands] { commands->mnuLoad4Click(); });
    window.setCommand(MenuCommand::Save2, [commands] { commands->mnuSave2Click(); });
    window.setCommand(MenuCommand::Loader, [commands] { commands->mnuLoaderClick(); });
    window.setCommand(MenuCommand::Reader, [commands] { commands->mnuReaderClick(); });
}

} // namespace orbedit::gui
