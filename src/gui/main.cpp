// orbedit: the channel-database editor. Builds the session and the main window; `orbedit FILE` opens FILE,
// plain `orbedit` opens the user's copy of the bundled sample database.
#include "app/EditorSession.h"
#include "gui/GuiUser.h"
#include "gui/MainWindow.h"
#include "gui/ShellFolders.h"
#include "gui/ShellSettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>

#include <exception>

namespace {

// An exception that reaches the event loop is shown and the program goes on.
class OrbeditApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), applicationName(), QString::fromLocal8Bit(e.what()));
        } catch (...) {
            QMessageBox::critical(activeWindow(), applicationName(), QStringLiteral("Unknown error."));
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    OrbeditApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbedit"));
    QApplication::setOrganizationName(QStringLiteral("orbedit"));
    QApplication::setApplicationVersion(QStringLiteral("3.00"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("V.O.R.N ZUX Plus - v3.00"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Channel file (.zcn) to open."));
    parser.process(app);

    const QString programFolder = QApplication::applicationDirPath();
    orbedit::gui::GuiUser user;
    orbedit::app::EditorSession session(user, orbedit::gui::resolveFolders(programFolder));
    orbedit::gui::ShellSettings settings(orbedit::gui::ShellSettings::defaultLocation(programFolder));
    orbedit::gui::TfmMain window(session, user, &settings);
    window.startUp();
    window.show();

    QString file = parser.positionalArguments().value(0);
    if (file.isEmpty()) {
        file = orbedit::gui::ensureSampleCopy(session.folders());
    }
    if (!file.isEmpty()) {
        // Once the window shows, so that the messages of a refused file have their window.
        QTimer::singleShot(0, &window, [&window, file] { window.openAtStart(file); });
    }
    return app.exec();
}
