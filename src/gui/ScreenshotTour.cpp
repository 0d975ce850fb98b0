#include "gui/ScreenshotTour.h"

#include "app/EditCommands.h"
#include "app/EditorSession.h"
#include "app/UpdateCommands.h"
#include "core/ChannelFileWriter.h"
#include "core/AtomicFile.h"
#include "gui/GuiUser.h"
#include "gui/HostWindow.h"
#include "gui/MainWindow.h"
#include "gui/edit/EditPanels.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>

namespace orbedit::gui {

namespace {

// Lets the window lay itself out and paint before it is photographed.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(40);
    }
}

bool save(QWidget& widget, const QString& folder, const char* name) {
    settle();
    return widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name)), "PNG");
}

// Runs `open`, which shows a panel in the host window and returns once it closes; photographs the host meanwhile.
bool savePanel(TfmMain& window, const QString& folder, const char* name, const std::function<void()>& open) {
    bool saved = false;
    QTimer::singleShot(0, &window.hostWindow(), [&] {
        saved = window.hostWindow().isVisible() && save(window.hostWindow(), folder, name);
        window.CloseInCommon();
    });
    open();
    return saved;
}

} // namespace

bool takeScreenshots(TfmMain& window, const QString& folder) {
    app::EditorSession& session = window.session();
    if (!session.isLoaded() || !QDir().mkpath(folder)) {
        return false;
    }
    app::EditCommands& edit = window.editPanels().commands();
    bool ok = true;
    window.mnuTabClick(1);
    ok &= save(window, folder, "main-window.png");
    window.mnuTabClick(2);
    ok &= save(window, folder, "favourites-tab.png");
    window.mnuTabClick(1);
    edit.selectSatellite(session.views().satList().entry(0).tag);
    ok &= savePanel(window, folder, "satellite-panel.png", [&] { edit.satellites().SatSettingClick(2); });
    ok &= savePanel(window, folder, "transponder-panel.png", [&] { edit.transponders().TpSettingClick(2); });
    if (session.views().chanList().count() > 0) {
        edit.selectChannel(session.views().chanList().entry(0).tag);
    }
    ok &= savePanel(window, folder, "channel-panel.png", [&] { edit.channels().ChanSettingClick(2); });

    // The update file: the file shown, which has one satellite more than the main database once that is deleted.
    QTemporaryDir scratch;
    const std::filesystem::path update =
        QFile::encodeName(scratch.filePath(QStringLiteral("update.zcn"))).toStdString();
    const core::WriteResult bytes = core::ChannelFileWriter::build(session.mainDb());
    if (!scratch.isValid() || !bytes.ok ||
        core::AtomicFile::write(update, bytes.bytes) != core::AtomicFile::Status::Ok ||
        !session.loadUpdate({update, app::Sender::Other})) {
        return false;
    }
    GuiUser::Hooks& hooks = window.user().hooks();
    hooks.question = [](const QString&, const QString&, app::MessageKind) { return true; };
    const int last = session.views().satList().count() - 1;
    if (last > 0) {
        edit.selectSatellite(session.views().satList().entry(last).tag);
        edit.satellites().SatSettingClick(3);
    }
    hooks.question = nullptr;
    window.mnuTabClick(3);
    // The satellite the main database lacks (the last, as the two lists sort alike), with its channels to merge.
    app::UpdateCommands& updates = session.updateCommands();
    updates.M_SatListItemClick(updates.comparison().satList().count() - 1);
    ok &= save(window, folder, "updates-tab.png");
    return ok;
}

} // namespace orbedit::gui
