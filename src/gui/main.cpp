// orbedit: the channel-database editor. Builds the session and the main window; `orbedit FILE` opens FILE,
// plain `orbedit` opens the user's copy of the bundled sample database.
#include "app/EditorSession.h"
#include "gui/GuiUser.h"
#include "gui/MainWindow.h"
#include "gui/ScreenshotTour.h"
#include "gui/ShellFolders.h"
#include "gui/ShellSettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QFile>
#include <QTimer>

#include <filesystem>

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
            QMessageBox::critical(owner(), applicationName(), QString::fromLocal8Bit(e.what()));
        } catch (...) {
            QMessageBox::critical(owner(), applicationName(), QStringLiteral("Unknown error."));
        }
        return false;
    }

private:
    // The box opens above the window in front (a modal panel, if one is shown), never behind it.
    static QWidget* owner() { return activeModalWidget() != nullptr ? activeModalWidget() : activeWindow(); }
};

} // namespace

int main(int argc, char** argv) {
    OrbeditApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbedit"));
    QApplication::setOrganizationName(QStringLiteral("orbedit"));
    QApplication::setApplicationVersion(QStringLiteral("3.00"));
    // The desktop entry's name: the window system matches the window with its icon and entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORBEDIT_APP_ID));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("V.O.R.N ZUX Plus - v3.00"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Channel file (.zcn) to open."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the window to PNG once the file is shown, "
                                                       "then quit (scripts/screenshot.sh)."),
                                        QStringLiteral("PNG"));
    parser.addOption(screenshot);
    const QCommandLineOption screenshots(QStringLiteral("screenshots"),
                                         QStringLiteral("Save pictures of the three tabs and the three editing panels "
                                                        "into FOLDER once the file is shown, then quit "
                                                        "(scripts/screenshot.sh)."),
                                         QStringLiteral("FOLDER"));
    parser.addOption(screenshots);
    parser.process(app);

    // Settings in the user's configuration folder, languages, skins and data in the user's data folder; all of it
    // beside the executable when an "orbedit.portable" file is there (see ShellFolders.h).
    const QString programFolder = QApplication::applicationDirPath();
    orbedit::gui::GuiUser user;
    orbedit::app::EditorSession session(user, orbedit::gui::resolveFolders(programFolder));
    orbedit::gui::ShellSettings settings(orbedit::gui::ShellSettings::defaultLocation(programFolder));
    orbedit::gui::TfmMain window(session, user, &settings);
    window.startUp();
    window.show();

    // The file name as the command line's bytes: a name that is not valid UTF-8 must still open.
    std::filesystem::path file;
    if (!parser.positionalArguments().isEmpty()) {
        const QString named = parser.positionalArguments().constFirst();
        file = QFile::encodeName(named).toStdString();
        for (int i = argc - 1; i > 0; --i) {
            if (QString::fromLocal8Bit(argv[i]) == named) {
                file = argv[i];
                break;
            }
        }
    } else {
        file = QFile::encodeName(orbedit::gui::ensureSampleCopy(session.folders())).toStdString();
    }
    if (!file.empty()) {
        // Once the window shows, so that the messages of a refused file have their window.
        QTimer::singleShot(0, &window, [&window, file] { window.openAtStart(file); });
    }
    if (parser.isSet(screenshot)) {
        const QString png = parser.value(screenshot);
        QTimer::singleShot(1500, &window, [&window, png] {
            const bool saved = window.grab().save(png, "PNG");
            QApplication::exit(saved ? 0 : 1);
        });
    }
    if (parser.isSet(screenshots)) {
        const QString folder = parser.value(screenshots);
        QTimer::singleShot(1500, &window, [&window, folder] {
            QApplication::exit(orbedit::gui::takeScreenshots(window, folder) ? 0 : 1);
        });
    }
    return app.exec();
}
