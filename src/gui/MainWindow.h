#pragma once

#include "app/EditorSession.h"
#include "app/SessionChange.h"
#include "app/UserInterface.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

class QAction;
class QMimeData;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;

namespace orbedit::gui {

class BrowsePages;
class EditPanels;
class GuiUser;
class SkinManager;
class ShellSettings;
class TForm3;
class TForm6;

// The entries of the menus. Each keeps its objectName (`mnuLoad1`, `Vider1`, ...): language files and screen readers
// address it by that name; the program addresses it by this value.
enum class MenuCommand {
    Load1,
    LoadU,
    Load2,
    Convert,
    Save1,
    Save2,
    ApplyFav,
    ExportCsv,
    Quit,
    Load3,
    Load4,
    ConvertU,
    Undo,
    Redo,
    Tab1,
    Tab2,
    Tab3,
    Vider,
    ImportScan,
    Loader,
    Reader,
    Skin1,
    Skin2,
    Skin3,
    Skin4,
    Skin5,
    SkinFile,
    Lang,
    Backup,
    About,
};
inline constexpr int kMenuCommandCount = static_cast<int>(MenuCommand::About) + 1;

// The main window: menus, status bar, start screen, the three editing tabs and the hidden panel containers.
// Other subsystems install their pages into the tabs and replace the placeholder commands with setCommand.
class TfmMain : public QMainWindow, public app::SessionObserver {
    Q_OBJECT
public:
    // `user` must be the UserInterface the session was built with (the window shows its dialogs through it).
    // `settings` may be null (no settings file: tests); the window then keeps the defaults and writes nothing.
    TfmMain(app::EditorSession& session, GuiUser& user, ShellSettings* settings = nullptr, QWidget* parent = nullptr);
    ~TfmMain() override;

    app::EditorSession& session() { return m_session; }
    GuiUser& user() { return m_user; }
    SkinManager& skins() { return *m_skins; }
    ShellSettings* settings() { return m_settings; }

    // Editing tabs 1..3 (`Tab1`, `Tab2`, `Tab3`); each has an empty QVBoxLayout.
    QTabWidget* pc1() const { return m_pc1; }
    QWidget* tabPage(int n) const;
    // Horizontal splitter of `Tab2`: general grids on the left, favourites panes on the right.
    QSplitter* tab2Splitter() const { return m_tab2Splitter; }
    // Hidden container of the editing panels shown in the host window.
    QWidget* tab4() const { return m_tab4; }
    // Hidden container of the sorting and filter panel.
    QWidget* tab5() const { return m_tab5; }
    TForm3& hostWindow() { return *m_host; }
    TForm6& filterWindow() { return *m_filter; }
    // The browsing lists and grids, and the editing panels, as the window installed them.
    BrowsePages& browsePages() const { return *m_browsePages; }
    EditPanels& editPanels() const { return *m_editPanels; }

    // Every menu entry.
    QAction* action(MenuCommand command) const { return m_actions[static_cast<std::size_t>(command)]; }
    // Sets the handler of a menu entry; the subsystems install theirs when the window is built. An entry without
    // one is disabled.
    void setCommand(MenuCommand command, std::function<void()> handler);
    // Runs the handler of a menu entry as if the user had chosen it.
    void trigger(MenuCommand command);
    static MenuCommand tabCommand(int tab) {
        return static_cast<MenuCommand>(static_cast<int>(MenuCommand::Tab1) + tab - 1);
    }
    static MenuCommand skinCommand(int index) {
        return static_cast<MenuCommand>(static_cast<int>(MenuCommand::Skin1) + index);
    }

    // Moves a panel into the hidden container `Tab4`, from where ShowInCommon takes it. A non-zero tag (101
    // satellite, 102 transponder, 103 channel) lets the session ask for the panel by tag (showPanel).
    void addHostedPanel(QWidget* panel, int tag = 0);
    // The hosted panel of a tag; null when none was added with it.
    QWidget* hostedPanel(int tag) const;
    // ShowInCommon / CloseInCommon of the host window `TForm3`.
    void ShowInCommon(QWidget* panel, int tag);
    void CloseInCommon();

    // Applies a language file to the window, its message table and the dialog captions. Returns false (and
    // reports once in the status bar) when the file cannot be read or is malformed; nothing changes then.
    bool translateWith(const QString& languageFile);
    // Language folder, skins, settings and start screen at start-up (FormCreate + FormShow).
    void startUp();
    // Opens a channel file at start (command line or the bundled sample) without the open dialog.
    // The path is the file system's bytes, as the command line gave them.
    bool openAtStart(const std::filesystem::path& path);
    bool openAtStart(const QString& path);

    // Status text as the commands left it (hints are shown over it).
    QString statusText() const { return m_statusText; }
    void setStatusText(const QString& text);

    // The texts of the path-label information message.
    QString databaseInformation() const;

    // Commands of this window.
    void mnuTabClick(int tab);
    void mnuLangClick();
    void mnuSkinClick(int index);
    void OpenSkinExtClick();
    void mnuAboutClick();
    void showDatabaseInformation();
    // FormCloseQuery: true when the user confirms closing (with unsaved changes: saved or discarded).
    bool FormCloseQuery();
    // Tools: whether a save keeps the previous version as NAME.bak.
    void mnuBackupClick();
    // Files: the channel files opened last (a missing one is taken off the list with a word).
    bool openRecentFile(const QString& path);
    // Edit menu: undo and redo the session's steps.
    void mnuUndoClick();
    void mnuRedoClick();

    // Brings the shell (caption, tabs, labels, "Edition" menu, start screen, undo entries) in step with the
    // session, then passes the change on to the views.
    void sessionChanged(const app::SessionChange& change) override;

    // A single local ".zcn" file in a drag, or nothing.
    static std::optional<std::filesystem::path> droppedChannelFile(const QMimeData* mime);

signals:
    // Every change the session reports; views refresh from it.
    void changed(const orbedit::app::SessionChange& change);

protected:
    bool event(QEvent* e) override;
    // A channel file dropped on the window is opened as the open command does.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Whether Undo's or Redo's key, pressed in `field`, belongs to the window's history rather than to the field.
    bool historyKeyReachesWindow(const QLineEdit* field, QEvent* e) const;
    void buildMenus();
    void buildCentral();
    QAction* addEntry(QMenu* menu, MenuCommand command, const QString& objectName, const QString& caption);
    void installDefaultCommands();
    void syncShell();
    void syncHistory();
    void rememberRecentFile(const QString& path);
    void rebuildRecentMenu();
    void copyTabCaptionsToMenu();
    void saveSettings();
    void applySkinFromSettings();
    QString languageCaption() const;

    app::EditorSession& m_session;
    GuiUser& m_user;
    ShellSettings* m_settings = nullptr;
    SkinManager* m_skins = nullptr;
    TForm3* m_host = nullptr;
    TForm6* m_filter = nullptr;
    BrowsePages* m_browsePages = nullptr;
    EditPanels* m_editPanels = nullptr;

    std::array<QAction*, kMenuCommandCount> m_actions{};
    std::array<std::function<void()>, kMenuCommandCount> m_commands;
    std::map<int, QWidget*> m_hostedPanels;
    QMenu* m_editMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QTabWidget* m_pc1 = nullptr;
    QWidget* m_tabs[3] = {nullptr, nullptr, nullptr};
    QSplitter* m_tab2Splitter = nullptr;
    QWidget* m_tab4 = nullptr;
    QWidget* m_tab5 = nullptr;
    QWidget* m_startScreen = nullptr;
    QLabel* m_lbFX = nullptr;
    QLabel* m_path = nullptr;
    QLabel* m_lbMerge = nullptr;
    QString m_statusText;
    QString m_skinsFolder; // where the skin-file dialog starts
    QString m_lastLanguageError;
    QLabel* m_languageError = nullptr; // why the last language file was not applied, until one is
};

} // namespace orbedit::gui
