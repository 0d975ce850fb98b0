/*
 * Builds and drives the application's main window: a central area with the path and merge labels,
 * a three-page tab control, a start screen and two hidden containers, plus a menu bar whose
 * entries are indexed by MenuCommand. Each entry is created disabled and calls trigger(), which
 * runs the handler later stored for it by setCommand, so subsystems installed in the constructor
 * can supply or replace commands after the menus exist. The window observes the session and, on
 * each change, updates its title, visibility, undo and redo entries and the recent-files menu.
 * startUp reads the settings and applies the remembered skin and language file, the latter through
 * LanguageFile and Translator.
 */
#include "gui/MainWindow.h"

#include "favourites/PopFavRules.h"
#include "gui/AboutBox.h"
#include "gui/AccessibleNames.h"
#include "gui/AppIcon.h"
#include "gui/GuiUser.h"
#include "gui/HostWindow.h"
#include "gui/LanguageFile.h"
#include "gui/ShellFolders.h"
#include "gui/ShellSettings.h"
#include "gui/SkinManager.h"
// Subsystem installers: one include each.
#include "gui/edit/EditPanels.h"
#include "gui/convert/ConvertInstall.h"
#include "gui/exchange/ExchangeInstall.h"
#include "gui/favourites/FavouriteGridView.h"
#include "gui/favourites/FavouritesTab.h"
#include "gui/transfer/TransferInstall.h"
#include "gui/update/UpdateTab.h"
#include "gui/views/BrowsePages.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDate>
#include <QTimer>
#include <QMimeData>
#include <QDropEvent>
#include <QDragEnterEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

// QString::fromStdString decodes the bytes as UTF-8.
QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

// The path's narrow string is decoded as UTF-8 by fromStdString.
QString pathString(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// The folders of `candidates` that exist, for a file dialog's side bar.
std::vector<std::string> existingFolders(std::initializer_list<std::filesystem::path> candidates) {
    // The error_code overload makes an unreadable path count as absent instead of throwing; empty
    // paths are skipped and the order of `candidates` is kept.
    std::vector<std::string> found;
    std::error_code ec;
    for (const std::filesystem::path& f : candidates) {
        if (!f.empty() && std::filesystem::is_directory(f, ec)) {
            found.push_back(f.string());
        }
    }
    return found;
}

// The languages or skins ("Lang", "Skins") that come with the program; empty when it brings none.
std::filesystem::path sharedFolder(const app::AppFolders& folders, const char* name) {
    // With no shared folder, the empty path is dropped later by existingFolders.
    return folders.shared.empty() ? std::filesystem::path() : folders.shared / name;
}

// Skin entries in menu order, from MenuCommand::Skin1 on.
struct SkinEntry {
    const char* objectName;
    const char* caption;
};
// Entry i is the skin entry for skinCommand(i), both in buildMenus and in installDefaultCommands.
constexpr SkinEntry kSkinEntries[] = {
    {"Tribute1", "Tribute"},    {"Orange1", "Orange"},    {"Azura1", "Azura"},
    {"WinSeven1", "Win Seven"}, {"VornZux1", "Vorn Zux"}, {"mnuSkin3", "Autres..."},
};

// Used both for the tab pages and for the Edit menu's tab entries; the literals are UTF-8, hence
// QString::fromUtf8 where they are read.
const char* const kTabCaptions[] = {" Edition générale ", " Edition des Favoris ", " Gestion Mises à jour "};

} // namespace

// The order matters: buildCentral creates Tab4 and Tab5, which TForm3 and TForm6 receive;
// buildMenus creates the actions that installDefaultCommands and the subsystem installers enable
// through setCommand.
TfmMain::TfmMain(app::EditorSession& session, GuiUser& user, ShellSettings* settings, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_user(user), m_settings(settings) {
    initResources();
    setObjectName(QStringLiteral("fmMain"));
    setWindowIcon(appIcon());
    m_skins = new SkinManager(this);
    // QFile::decodeName turns the path's local 8-bit bytes into a QString.
    m_skinsFolder = QFile::decodeName(QByteArray::fromStdString(m_session.folders().skins.string()));

    // The status bar is one simple panel; hints are shown over the commands' status text.
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    // A permanent widget, so it is not replaced by status messages; hidden until translateWith
    // fails.
    m_languageError = new QLabel(statusBar());
    m_languageError->setObjectName(QStringLiteral("lbLangError"));
    m_languageError->hide();
    statusBar()->addPermanentWidget(m_languageError);
    setStatusText(QStringLiteral("   Idle"));

    buildCentral();
    buildMenus();
    m_host = new TForm3(m_tab4, this);
    m_filter = new TForm6(m_tab5, this);
    installDefaultCommands();
    m_user.attach(this);

    // Subsystem pages and commands are installed here.
    installTransferCommands(*this);
    m_browsePages = installBrowsePages(*this);
    FavouritesTab* favourites = installFavouritesTab(*this, *m_browsePages);
    // Grid k of the browse pages is the favourites grid kFavList1 + k.
    m_browsePages->setFavouriteGrids(
        [favourites](int k) -> QAbstractItemView* { return favourites->gridView(favourites::grid::kFavList1 + k); });
    m_editPanels = installEditPanels(*this);
    installUpdateTab(*this);
    installCleanUpAndConversions(*this);
    installExchange(*this);
    // Runs after every installer, so their controls are included; translateWith runs it again
    // after texts change.
    nameUnlabelledControls(*this);

    m_session.addObserver(this);
    // Ctrl+Z and Ctrl+Y reach the history from a search field that has nothing of its own to undo.
    qApp->installEventFilter(this);
    // Sets the title, visibility and undo entries once, before the session reports any change.
    syncShell();
    syncHistory();
    // Below this the panes' own minimums no longer hold (the favourites' buttons are cut, names shrink to a few
    // letters): the window stops here instead.
    setMinimumSize(1180, 640);
    resize(1180, 760);
    setAcceptDrops(true);
}

// Detaches only if the user object still points at this window.
TfmMain::~TfmMain() {
    m_session.removeObserver(this);
    if (m_user.window() == this) {
        m_user.attach(nullptr);
    }
}

void TfmMain::buildCentral() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);

    auto* labels = new QHBoxLayout;
    // Path and lbMerge open the database information on a left click (eventFilter).
    m_path = new QLabel(central);
    m_path->setObjectName(QStringLiteral("Path"));
    m_path->setCursor(Qt::PointingHandCursor);
    m_path->setTextInteractionFlags(Qt::NoTextInteraction);
    m_path->installEventFilter(this);
    m_lbMerge = new QLabel(central);
    m_lbMerge->setObjectName(QStringLiteral("lbMerge"));
    m_lbMerge->setCursor(Qt::PointingHandCursor);
    m_lbMerge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lbMerge->installEventFilter(this);
    labels->addWidget(m_path, 1);
    labels->addWidget(m_lbMerge, 1);
    layout->addLayout(labels);

    m_pc1 = new QTabWidget(central);
    m_pc1->setObjectName(QStringLiteral("pc1"));
    m_pc1->setDocumentMode(false);
    // Pages Tab1 to Tab3 are kept in m_tabs[0..2]; the session numbers tabs from 1, so page index
    // i is session tab i + 1.
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Tab%1").arg(i + 1));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        m_pc1->addTab(page, QString::fromUtf8(kTabCaptions[i]));
        m_tabs[i] = page;
    }
    m_tab2Splitter = new QSplitter(Qt::Horizontal, m_tabs[1]);
    m_tab2Splitter->setObjectName(QStringLiteral("Tab2Splitter"));
    m_tab2Splitter->setChildrenCollapsible(false);
    m_tabs[1]->layout()->addWidget(m_tab2Splitter);
    // Page 0 selected sets session tab 1.
    connect(m_pc1, &QTabWidget::currentChanged, this, [this](int index) { m_session.setActiveTab(index + 1); });
    layout->addWidget(m_pc1, 1);

    // Start screen: shown while no channel file is loaded.
    m_startScreen = new QWidget(central);
    m_startScreen->setObjectName(QStringLiteral("StartScreen"));
    auto* start = new QVBoxLayout(m_startScreen);
    start->addStretch(2);
    auto* logo = new QLabel(m_startScreen);
    logo->setObjectName(QStringLiteral("StartLogo"));
    logo->setPixmap(appPixmap(128));
    logo->setAlignment(Qt::AlignCenter);
    start->addWidget(logo);
    m_lbFX = new QLabel(m_startScreen);
    m_lbFX->setObjectName(QStringLiteral("lbFX"));
    m_lbFX->setAlignment(Qt::AlignCenter);
    m_lbFX->setCursor(Qt::PointingHandCursor);
    // The C locale gives the same month abbreviation whatever the system language.
    m_lbFX->setText(QStringLiteral("VORN Orbedit Plus - v3.00 - Today is ") +
                    QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy")));
    m_lbFX->setToolTip(QString::fromLatin1(kForumUrl));
    m_lbFX->installEventFilter(this);
    start->addWidget(m_lbFX);
    start->addStretch(3);
    layout->addWidget(m_startScreen, 1);

    // Hidden containers: editing panels wait in `Tab4`, the filter panel in `Tab5`.
    m_tab4 = new QWidget(central);
    m_tab4->setObjectName(QStringLiteral("Tab4"));
    m_tab4->hide();
    m_tab5 = new QWidget(central);
    m_tab5->setObjectName(QStringLiteral("Tab5"));
    m_tab5->hide();

    setCentralWidget(central);
}

// Registers the action under its command; triggered goes through trigger(), so a handler set or
// replaced later takes effect with no new connection. Each entry stays disabled until setCommand
// gives it a handler.
QAction* TfmMain::addEntry(QMenu* menu, MenuCommand command, const QString& objectName, const QString& caption) {
    auto* a = new QAction(caption, this);
    a->setObjectName(objectName);
    // Enabled once a command is installed.
    a->setEnabled(false);
    menu->addAction(a);
    m_actions[static_cast<std::size_t>(command)] = a;
    connect(a, &QAction::triggered, this, [this, command] { trigger(command); });
    return a;
}

void TfmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // "&" marks the Alt key of each menu.
    QMenu* file = bar->addMenu(QStringLiteral("&Fichiers"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addEntry(file, MenuCommand::Load1, QStringLiteral("mnuLoad1"), QStringLiteral("Ouvrir un fichier ZCN..."))
        ->setShortcut(QKeySequence::Open);
    addEntry(file, MenuCommand::LoadU, QStringLiteral("mnuLoadU"), QStringLiteral("Ouvrir un fichier U2C"));
    addEntry(file, MenuCommand::Load2, QStringLiteral("mnuLoad2"),
             QStringLiteral("Charger à partir du démodulateur..."));
    addEntry(file, MenuCommand::Convert, QStringLiteral("mnuConvert"),
             QStringLiteral("Charger un fichier ZCN à convertir"));
    file->addSeparator();
    addEntry(file, MenuCommand::Save1, QStringLiteral("mnuSave1"), QStringLiteral("Sauvegarder dans fichier"))
        ->setShortcut(QKeySequence::Save);
    addEntry(file, MenuCommand::Save2, QStringLiteral("mnuSave2"), QStringLiteral("Sauvegarder dans le démodulateur"));
    file->addSeparator();
    addEntry(file, MenuCommand::ApplyFav, QStringLiteral("mnuApplyFav"),
             QStringLiteral("Appliquer les favoris d'un autre fichier..."));
    addEntry(file, MenuCommand::ExportCsv, QStringLiteral("mnuExportCsv"),
             QStringLiteral("Exporter la liste des chaînes..."));
    file->addSeparator();
    m_recentMenu = file->addMenu(QStringLiteral("Fichiers récents"));
    m_recentMenu->setObjectName(QStringLiteral("mnuRecent"));
    file->addSeparator();
    addEntry(file, MenuCommand::Quit, QStringLiteral("mnuQuit"), QStringLiteral("Quitter PEXA+ ..."))
        ->setShortcut(QKeySequence::Quit);

    QMenu* updates = bar->addMenu(QStringLiteral("&Mises à jour"));
    updates->setObjectName(QStringLiteral("mnuMAJ"));
    addEntry(updates, MenuCommand::Load3, QStringLiteral("mnuLoad3"),
             QStringLiteral("Ouvrir un fichier ZCN de mise à jour..."));
    addEntry(updates, MenuCommand::Load4, QStringLiteral("mnuLoad4"),
             QStringLiteral("Charger un fichier MAJ à partir du démodulateur"));
    addEntry(updates, MenuCommand::ConvertU, QStringLiteral("mnuConvertU"),
             QStringLiteral("Mettre à jour avec un fichier U2C"));

    m_editMenu = bar->addMenu(QStringLiteral("&Edition"));
    m_editMenu->setObjectName(QStringLiteral("Edition1"));
    QAction* undo = addEntry(m_editMenu, MenuCommand::Undo, QStringLiteral("mnuUndo"), QStringLiteral("Undo"));
    // "baseCaption" holds the entry's own name; syncHistory appends the name of the step to it.
    undo->setProperty("baseCaption", undo->text());
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = addEntry(m_editMenu, MenuCommand::Redo, QStringLiteral("mnuRedo"), QStringLiteral("Redo"));
    redo->setProperty("baseCaption", redo->text());
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    // The window holds them too, so that their keys work whether or not the menu is shown.
    addAction(undo);
    addAction(redo);
    m_editMenu->addSeparator();
    // The three tab entries get Ctrl+1 to Ctrl+3; their captions are later copied from the tabs
    // (copyTabCaptionsToMenu).
    for (int t = 1; t <= 3; ++t) {
        QAction* a = addEntry(m_editMenu, tabCommand(t), QStringLiteral("mnuTab%1").arg(t),
                              QString::fromUtf8(kTabCaptions[t - 1]));
        a->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(t)));
    }
    m_editMenu->addSeparator();
    addEntry(m_editMenu, MenuCommand::Vider, QStringLiteral("Vider1"), QStringLiteral("Vider"));

    QMenu* extras = bar->addMenu(QStringLiteral("E&xtras"));
    extras->setObjectName(QStringLiteral("mnuDown"));
    addEntry(extras, MenuCommand::ImportScan, QStringLiteral("mnuImportScan"),
             QStringLiteral("Importer les transpondeurs d'une table de scan..."));
    extras->addSeparator();
    addEntry(extras, MenuCommand::Loader, QStringLiteral("mnuLoader"), QStringLiteral("BulkLoader emulator"));
    addEntry(extras, MenuCommand::Reader, QStringLiteral("mnuReader"), QStringLiteral("BulkReader emulator"));

    QMenu* tools = bar->addMenu(QStringLiteral("&Outils"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    QMenu* skins = tools->addMenu(QStringLiteral("Changer de Skin"));
    skins->setObjectName(QStringLiteral("ChangerdeSkin1"));
    // Exclusive: at most one skin entry is checked.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        // The separator comes right before the file-skin entry.
        if (i == SkinManager::kFileSkin) {
            skins->addSeparator();
        }
        QAction* a = addEntry(skins, skinCommand(i), QString::fromLatin1(kSkinEntries[i].objectName),
                              QString::fromLatin1(kSkinEntries[i].caption));
        a->setCheckable(true);
        group->addAction(a);
    }
    addEntry(tools, MenuCommand::Lang, QStringLiteral("mnuLang"), QStringLiteral("Language"));
    // Checked by default; startUp sets it from the settings.
    QAction* backup = addEntry(tools, MenuCommand::Backup, QStringLiteral("mnuBackup"),
                               QStringLiteral("Garder l'ancienne version (.bak) en sauvegardant"));
    backup->setCheckable(true);
    backup->setChecked(true);
    tools->addSeparator();
    addEntry(tools, MenuCommand::About, QStringLiteral("mnuAbout"), QStringLiteral("A propos..."));

    // Keeps the checks right whenever the skin changes, including when it is applied from the
    // settings at start.
    connect(m_skins, &SkinManager::skinChanged, this, [this] {
        const int index = m_skins->index();
        for (int i = 0; i < 6; ++i) {
            action(skinCommand(i))->setChecked(i == index);
        }
    });
}

// Handlers for the entries this window serves itself; the other entries stay disabled until an
// installer sets theirs.
void TfmMain::installDefaultCommands() {
    setCommand(MenuCommand::Load1, [this] { m_session.OpenClick(app::Sender::MenuEntry); });
    setCommand(MenuCommand::Load3, [this] { m_session.M_OpenClick(app::Sender::MenuEntry); });
    setCommand(MenuCommand::Save1, [this] { m_session.mnuSave1Click(); });
    setCommand(MenuCommand::Quit, [this] { close(); });
    for (int t = 1; t <= 3; ++t) {
        setCommand(tabCommand(t), [this, t] { mnuTabClick(t); });
    }
    setCommand(MenuCommand::Vider, [this] { m_session.Vider1Click(); });
    setCommand(MenuCommand::Undo, [this] { mnuUndoClick(); });
    setCommand(MenuCommand::Redo, [this] { mnuRedoClick(); });
    for (int i = 0; i < 6; ++i) {
        setCommand(skinCommand(i), [this, i] { mnuSkinClick(i); });
    }
    setCommand(MenuCommand::Lang, [this] { mnuLangClick(); });
    setCommand(MenuCommand::Backup, [this] { mnuBackupClick(); });
    setCommand(MenuCommand::About, [this] { mnuAboutClick(); });
}

// n is 1-based; anything outside 1..3 gives null.
QWidget* TfmMain::tabPage(int n) const {
    return n >= 1 && n <= 3 ? m_tabs[n - 1] : nullptr;
}

// An entry's enabled state follows its handler, so passing an empty function disables the entry
// again.
void TfmMain::setCommand(MenuCommand command, std::function<void()> handler) {
    const auto i = static_cast<std::size_t>(command);
    m_commands[i] = std::move(handler);
    // Undo and Redo follow the history instead (syncHistory).
    if (command != MenuCommand::Undo && command != MenuCommand::Redo) {
        m_actions[i]->setEnabled(static_cast<bool>(m_commands[i]));
    }
}

// An entry without a handler does nothing when triggered.
void TfmMain::trigger(MenuCommand command) {
    if (const std::function<void()>& handler = m_commands[static_cast<std::size_t>(command)]) {
        handler();
    }
}

// The text is kept so that event() can put it back when a hint ends; repaint() paints at once
// instead of waiting for the event loop.
void TfmMain::setStatusText(const QString& text) {
    m_statusText = text;
    statusBar()->showMessage(text);
    statusBar()->repaint();
}

bool TfmMain::event(QEvent* e) {
    // The bar shows one line, so line breaks in a hint become spaces; an empty tip (the pointer
    // left the control) restores the last status text.
    if (e->type() == QEvent::StatusTip) {
        QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        tip.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        statusBar()->showMessage(tip.isEmpty() ? m_statusText : tip);
        statusBar()->repaint();
        return true;
    }
    return QMainWindow::event(e);
}

bool TfmMain::eventFilter(QObject* watched, QEvent* e) {
    // Ignoring the override and consuming the event keeps the key from the field, so the window's
    // Undo or Redo shortcut gets it; returning false leaves the key to the field.
    if (e->type() == QEvent::ShortcutOverride) {
        if (auto* field = qobject_cast<QLineEdit*>(watched); field != nullptr && historyKeyReachesWindow(field, e)) {
            // Not the field's: the window's Undo or Redo takes the key.
            e->ignore();
            return true;
        }
        return false;
    }
    // Only a left-button release on one of the three clickable labels is handled here.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (watched == m_path || watched == m_lbMerge) {
            showDatabaseInformation();
            return true;
        }
        if (watched == m_lbFX) {
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(kForumUrl)));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// Example: Ctrl+Z in a field holding text the user just typed has undo available, so it returns
// false and the field undoes its own typing; in an untouched or read-only field it returns true
// and the session's history is undone.
bool TfmMain::historyKeyReachesWindow(const QLineEdit* field, QEvent* e) const {
    // Only fields of this window, or of a tool window of it (the filter window), whose keys the menu's shortcuts
    // also serve.
    const QWidget* top = field->window();
    if (top != this &&
        !(top->windowType() == Qt::Tool && top->parentWidget() != nullptr && top->parentWidget()->window() == this)) {
        return false;
    }
    // Compared with the actions' current shortcuts, so both Ctrl+Shift+Z and Ctrl+Y count as Redo.
    const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
    const auto bound = [&](MenuCommand command) { return action(command)->shortcuts().contains(pressed); };
    // A field keeps the key while it has typing of its own to undo or redo; an empty or untouched one does not.
    if (bound(MenuCommand::Undo)) {
        return field->isReadOnly() || !field->isUndoAvailable();
    }
    if (bound(MenuCommand::Redo)) {
        return field->isReadOnly() || !field->isRedoAvailable();
    }
    return false;
}

// Tag 0 is not registered and cannot be found by hostedPanel; a repeated tag replaces the earlier
// panel. Every panel is hidden, disabled and moved into the hidden Tab4.
void TfmMain::addHostedPanel(QWidget* panel, int tag) {
    if (tag != 0) {
        m_hostedPanels[tag] = panel;
    }
    panel->hide();
    panel->setEnabled(false);
    panel->setParent(m_tab4);
}

// Null for a tag that was never registered.
QWidget* TfmMain::hostedPanel(int tag) const {
    const auto it = m_hostedPanels.find(tag);
    return it != m_hostedPanels.end() ? it->second : nullptr;
}

void TfmMain::ShowInCommon(QWidget* panel, int tag) {
    m_host->ShowInCommon(panel, tag);
}

void TfmMain::CloseInCommon() {
    m_host->CloseInCommon();
}

// A Reload refreshes both the shell and the history; a Shell change also moves the tab control to
// the session's tab (1..3), and a value outside that range is left alone.
void TfmMain::sessionChanged(const app::SessionChange& change) {
    using Kind = app::SessionChange::Kind;
    if (change.kind == Kind::Shell || change.kind == Kind::Reload) {
        syncShell();
    }
    if (change.kind == Kind::Shell) {
        const int tab = m_session.shell().activeTab;
        if (tab >= 1 && tab <= 3 && m_pc1->currentIndex() != tab - 1) {
            m_pc1->setCurrentIndex(tab - 1);
        }
    }
    if (change.kind == Kind::History || change.kind == Kind::Reload) {
        syncHistory();
    }
    // Files opened and files saved are offered again; a conversion's empty target is not.
    if ((change.kind == Kind::Reload && change.database == app::SessionChange::Database::Main) ||
        change.kind == Kind::Saved) {
        // Files marked internal are not added to the recent files.
        if (!m_session.loadedFile().internal) {
            rememberRecentFile(QFile::decodeName(QByteArray::fromStdString(m_session.loadedFile().path.string())));
        }
    }
    // Emitted after the window has updated itself, so listeners see it in step with the session.
    emit changed(change);
}

void TfmMain::syncHistory() {
    QAction* undo = action(MenuCommand::Undo);
    QAction* redo = action(MenuCommand::Redo);
    // Example: base "Undo" and step "Delete" give "Undo Delete"; an empty step leaves just "Undo".
    const auto label = [](const QString& base, const std::string& what) {
        return what.empty() ? base : base + QLatin1Char(' ') + fromUtf8(what);
    };
    // The language file may rename the entries; what the step is comes after that name.
    undo->setEnabled(m_session.canUndo());
    undo->setText(label(undo->property("baseCaption").toString(), m_session.history().undoText()));
    redo->setEnabled(m_session.canRedo());
    redo->setText(label(redo->property("baseCaption").toString(), m_session.history().redoText()));
    setWindowModified(m_session.isModified());
}

// Without settings or with an empty path nothing is remembered; the path is stored as an absolute
// path and the settings are written at once.
void TfmMain::rememberRecentFile(const QString& path) {
    if (m_settings == nullptr || path.isEmpty()) {
        return;
    }
    m_settings->addRecentFile(QFileInfo(path).absoluteFilePath());
    m_settings->write();
    rebuildRecentMenu();
}

void TfmMain::rebuildRecentMenu() {
    // The entry that opened a file may be the one being rebuilt away: it goes once its signal has returned.
    for (QAction* a : m_recentMenu->actions()) {
        m_recentMenu->removeAction(a);
        a->deleteLater();
    }
    const QStringList files = m_settings != nullptr ? m_settings->recentFiles() : QStringList();
    m_recentMenu->setEnabled(!files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files.at(i);
        // "&1 name" .. "&8 name": the digit opens it from the keyboard; the folder shows as the hint.
        QAction* a = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        a->setStatusTip(file);
        a->setToolTip(file);
        // The path is captured by value, so each entry opens its own file.
        connect(a, &QAction::triggered, this, [this, file] { openRecentFile(file); });
    }
}

// A file that has gone is reported, removed from the settings and the menu, and false is returned
// without asking the session.
bool TfmMain::openRecentFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        m_user.showMessage(QStringLiteral("%1: the file is no longer there.").arg(path).toStdString(), "Information",
                           app::MessageKind::Information);
        if (m_settings != nullptr) {
            m_settings->removeRecentFile(path);
            m_settings->write();
        }
        rebuildRecentMenu();
        return false;
    }
    return m_session.openFile(QFile::encodeName(path).toStdString(), app::Sender::MenuEntry);
}

// The choice goes to the session at once and, when there are settings, is written to them.
void TfmMain::mnuBackupClick() {
    const bool on = action(MenuCommand::Backup)->isChecked();
    m_session.setKeepBackup(on);
    if (m_settings != nullptr) {
        m_settings->setKeepBackup(on);
        m_settings->write();
    }
}

// Only a drag carrying what droppedChannelFile accepts is taken; anything else shows as refused.
void TfmMain::dragEnterEvent(QDragEnterEvent* e) {
    if (droppedChannelFile(e->mimeData())) {
        e->acceptProposedAction();
    }
}

void TfmMain::dropEvent(QDropEvent* e) {
    if (const auto file = droppedChannelFile(e->mimeData())) {
        e->acceptProposedAction();
        // After the drop has ended: the questions of the open command must not run inside the drag.
        QTimer::singleShot(0, this, [this, path = *file] { m_session.openFile(path, app::Sender::MenuEntry); });
    }
}

// Accepts exactly one local file whose name ends in ".zcn" in any case: "LIST.ZCN" passes, two
// dropped files or a remote URL give nothing. The name is encoded to local 8-bit bytes for the
// filesystem path.
std::optional<std::filesystem::path> TfmMain::droppedChannelFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile()) {
        return std::nullopt;
    }
    const QString local = mime->urls().front().toLocalFile();
    if (!local.endsWith(QStringLiteral(".zcn"), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    return std::filesystem::path(QFile::encodeName(local).toStdString());
}

void TfmMain::mnuUndoClick() {
    m_session.undo();
}

void TfmMain::mnuRedoClick() {
    m_session.redo();
}

// Example: caption "X" with "/a/b.zcn" loaded and editing shown gives "b.zcn[*] - X"; otherwise
// "X[*]". setWindowModified decides whether "[*]" shows as a mark.
void TfmMain::syncShell() {
    const app::ShellState& shell = m_session.shell();
    // "[*]" shows the unsaved-changes mark; the file's name comes first, as desktop editors show it.
    QString title = fromUtf8(shell.caption);
    if (shell.editingShown && !m_session.loadedFile().path.empty()) {
        title =
            QString::fromStdString(m_session.loadedFile().path.filename().string()) + QStringLiteral("[*] - ") + title;
    } else {
        title += QStringLiteral("[*]");
    }
    setWindowTitle(title);
    const bool loaded = shell.editingShown;
    m_pc1->setVisible(loaded);
    m_path->setVisible(loaded);
    m_path->setText(fromUtf8(shell.pathLabel));
    m_lbMerge->setVisible(loaded && shell.mergeLabelShown);
    m_lbMerge->setText(fromUtf8(shell.mergeLabel));
    // The Edit menu, the tabs and the labels show only while editing is shown; the start screen
    // shows otherwise.
    m_editMenu->menuAction()->setVisible(loaded);
    m_startScreen->setVisible(!loaded);
}

// Values outside 1..3 are ignored.
void TfmMain::mnuTabClick(int tab) {
    if (tab < 1 || tab > 3) {
        return;
    }
    if (m_pc1->currentIndex() != tab - 1) {
        m_pc1->setCurrentIndex(tab - 1);
    }
}

// The menu entries take whatever the tabs show, so a language file that renames the tabs also
// renames these entries.
void TfmMain::copyTabCaptionsToMenu() {
    for (int t = 1; t <= 3; ++t) {
        action(tabCommand(t))->setText(m_pc1->tabText(t - 1));
    }
}

// A file that fails leaves the current texts and shows the reason in the status bar and the
// permanent label; success hides the label.
bool TfmMain::translateWith(const QString& languageFile) {
    QString error;
    const std::optional<LanguageFile> file = LanguageFile::load(languageFile, &error);
    if (!file) {
        // Reported once per file and reason, so a broken file named in the settings does not flood the bar.
        const QString report =
            QStringLiteral("Language file not applied: %1: %2").arg(QFileInfo(languageFile).fileName(), error);
        if (report != m_lastLanguageError) {
            m_lastLanguageError = report;
            setStatusText(report);
        }
        // The status bar's text goes with the next command's; this stays until a language file is applied.
        m_languageError->setText(report);
        m_languageError->setToolTip(report);
        m_languageError->show();
        return false;
    }
    m_lastLanguageError.clear();
    m_languageError->hide();
    const LanguageWindow* window = file->window(objectName());
    // Undo and Redo carry the name of a step after their own: the file translates their own.
    for (const MenuCommand command : {MenuCommand::Undo, MenuCommand::Redo}) {
        QAction* a = action(command);
        a->setText(a->property("baseCaption").toString());
    }
    // Without a window element named after this window, only the message table is translated.
    if (window != nullptr) {
        Translator::apply(*window, this);
    }
    Translator::applyMessages(*file, window, m_session.messages());
    m_session.languageChanged();
    copyTabCaptionsToMenu();
    // Controls may have new texts now, so their accessible names are set again.
    nameUnlabelledControls(*this);
    // The translated names become the new base that syncHistory builds on.
    for (const MenuCommand command : {MenuCommand::Undo, MenuCommand::Redo}) {
        QAction* a = action(command);
        a->setProperty("baseCaption", a->text());
    }
    syncHistory();
    return true;
}

// Empty for a model not listed, which mnuLangClick treats as no model.
QString TfmMain::languageCaption() const {
    switch (m_session.mainDb().model()) {
    case core::ReceiverModel::Model1:
        return QStringLiteral(" LUMEN/LUMEN E");
    case core::ReceiverModel::Model2:
        return QStringLiteral(" TQ3S/TQ2S/VX9/VX9New");
    case core::ReceiverModel::Model3:
        return QStringLiteral(" TQ2S PLUS");
    default:
        return {};
    }
}

// Lets the user pick an .xml language file from the language folder or the shared "Lang" folder; a
// file that fails is reported with the status label's text and is not remembered, while one that
// works is written to the settings.
void TfmMain::mnuLangClick() {
    app::FileDialogRequest request;
    request.filter = m_session.messages().labelCaption("opd3_1") + " (*.xml)|*.XML";
    request.title = m_session.messages().labelCaption("opd3_2");
    request.initialFolder = m_session.folders().language.string();
    request.places = existingFolders({m_session.folders().language, sharedFolder(m_session.folders(), "Lang")});
    const std::optional<std::string> chosen = m_user.chooseOpenFile(request);
    if (!chosen) {
        return;
    }
    const QString file = QFile::decodeName(QByteArray::fromStdString(*chosen));
    if (!translateWith(file)) {
        m_user.showMessage(m_languageError->text().toStdString(), "Language", app::MessageKind::Warning);
        return;
    }
    if (m_settings != nullptr) {
        m_settings->setLanguageFile(file);
        m_settings->write();
    }
    // The caption names a detected model only while a file is loaded.
    const QString model = languageCaption();
    // The window caption is rebuilt only while a file is loaded and its model is known.
    if (m_session.isLoaded() && !model.isEmpty()) {
        m_session.setCaption("V.O.R.N ZUX+ v3.00 - " + m_session.messages().text("v_002") + model.toStdString());
    }
    copyTabCaptionsToMenu();
}

// The skin file is stored only when the file skin is current, so the last one stays in the
// settings otherwise.
void TfmMain::saveSettings() {
    if (m_settings == nullptr) {
        return;
    }
    m_settings->setSkin(m_skins->index());
    if (m_skins->index() == SkinManager::kFileSkin) {
        m_settings->setSkinFile(m_skins->skinFile());
    }
    m_settings->write();
}

// Choosing the current skin again does nothing; the file-skin entry opens the skin dialog instead
// of applying anything itself.
void TfmMain::mnuSkinClick(int index) {
    if (index == SkinManager::kFileSkin) {
        OpenSkinExtClick();
    } else if (index >= 0 && index < SkinManager::kFileSkin && index != m_skins->index()) {
        m_skins->apply(index);
        saveSettings();
    }
    // The toolkit checked the clicked entry already; only the current skin's entry stays checked.
    for (int i = 0; i < 6; ++i) {
        action(skinCommand(i))->setChecked(i == m_skins->index());
    }
}

void TfmMain::OpenSkinExtClick() {
    app::FileDialogRequest request;
    request.filter = m_session.messages().labelCaption("opd4_1") + " (*.skn)|*.skn";
    request.title = m_session.messages().labelCaption("opd4_2");
    // The user's skins folder is not created: until it exists, the dialog starts among the skins that come with
    // the program.
    const std::vector<std::string> places =
        existingFolders({m_session.folders().skins, sharedFolder(m_session.folders(), "Skins")});
    // Starts in the last used skins folder if it exists, or when no folder was found; otherwise in
    // the last found folder, the shared one when it exists.
    request.initialFolder =
        QFileInfo(m_skinsFolder).isDir() || places.empty() ? m_skinsFolder.toStdString() : places.back();
    request.places = places;
    const std::optional<std::string> chosen = m_user.chooseOpenFile(request);
    if (!chosen) {
        return;
    }
    const QString file = QFile::decodeName(QByteArray::fromStdString(*chosen));
    QString error;
    // A skin file that does not load is reported and not applied, so the previous skin stays.
    if (!SkinManager::loadSkinFile(file, &error)) {
        // Refused, not remembered: the previous skin stays.
        const QString text = QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), error);
        setStatusText(QStringLiteral("Skin file not applied: ") + text);
        m_user.showMessage(text.toStdString(), "Skin", app::MessageKind::Warning);
        return;
    }
    // The next skin-file dialog starts where this file was found.
    m_skinsFolder = QFileInfo(file).absolutePath();
    m_skins->apply(SkinManager::kFileSkin, file);
    saveSettings();
}

// If the remembered skin fails, skin 0 is used; only a failing skin file is reported, and the
// message box waits until the event loop runs so it appears after the window.
void TfmMain::applySkinFromSettings() {
    const int index = m_settings != nullptr ? m_settings->skin() : 0;
    const QString file = m_settings != nullptr ? m_settings->skinFile() : QString();
    QString error;
    if (!m_skins->apply(index, file, &error)) {
        m_skins->apply(0);
        // The window comes up whatever the remembered skin file has become, and then says why it looks plain
        // (a file opened at start replaces the status text at once).
        if (index == SkinManager::kFileSkin) {
            const QString text = QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(),
                                                              error.isEmpty() ? QStringLiteral("not found") : error);
            setStatusText(QStringLiteral("Skin file not applied: ") + text);
            QTimer::singleShot(
                0, this, [this, text] { m_user.showMessage(text.toStdString(), "Skin", app::MessageKind::Warning); });
        }
    } else if (index == SkinManager::kFileSkin) {
        m_skinsFolder = QFileInfo(file).absolutePath();
    }
}

// Creates the folders, reads the settings, then applies skin, backup choice, recent files and
// finally the language. The tabs' captions are copied to the menu first, so the entries have text
// even if no language file applies.
void TfmMain::startUp() {
    createFolders(m_session.folders());
    if (m_settings != nullptr) {
        m_settings->read();
    }
    QString language = m_settings != nullptr ? m_settings->languageFile() : QString();
    copyTabCaptionsToMenu();
    applySkinFromSettings();
    if (m_settings != nullptr) {
        m_session.setKeepBackup(m_settings->keepBackup());
        action(MenuCommand::Backup)->setChecked(m_settings->keepBackup());
    }
    rebuildRecentMenu();

    if (language.isEmpty() || !QFileInfo(language).isFile()) {
        // First start (or the chosen file went away): the built-in English file, written out for the user.
        language = QDir(pathString(m_session.folders().language)).filePath(QStringLiteral("English.xml"));
        // Written only where nothing is: a FIFO or a folder of that name is never replaced.
        if (!QFileInfo(language).exists() && !QFileInfo(language).isSymLink()) {
            QFile embedded(QStringLiteral(":/orbedit/English.xml"));
            // QSaveFile writes a temporary file and commit() puts it in place, so a failed copy
            // never leaves a half-written English.xml.
            QSaveFile out(language);
            if (embedded.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
                out.write(embedded.readAll());
                out.commit();
            }
        }
        // Remembered in the settings but not written here.
        if (m_settings != nullptr) {
            m_settings->setLanguageFile(language);
        }
    }
    // A failure shows in the status label; startUp carries on with the built-in texts.
    translateWith(language);
    m_tab5->hide();
}

bool TfmMain::openAtStart(const std::filesystem::path& path) {
    return m_session.openFile(path, app::Sender::Other);
}

// The path is encoded to local 8-bit bytes before becoming a filesystem path.
bool TfmMain::openAtStart(const QString& path) {
    return openAtStart(std::filesystem::path(QFile::encodeName(path).toStdString()));
}

QString TfmMain::databaseInformation() const {
    const core::ChannelDatabase& db = m_session.mainDb();
    // The lines are separated by CRLF and padded so the colons line up in a fixed-width font.
    return QStringLiteral("Nombre de satellites    : %1\r\n"
                          "Nombre de transpondeurs : %2\r\n"
                          "Nombre de services      : %3\r\n"
                          "Path Language           : %4\r\n"
                          "Path skins              : %5")
        .arg(db.satelliteCount())
        .arg(db.transponderCount())
        .arg(db.serviceCount())
        .arg(pathString(m_session.folders().language), pathString(m_session.folders().skins));
}

void TfmMain::showDatabaseInformation() {
    m_user.showMessage(databaseInformation().toStdString(), "Information", app::MessageKind::Information);
}

void TfmMain::mnuAboutClick() {
    TAboutBox box(this);
    m_user.execDialog(box);
}

// With unsaved changes, maybeSave decides whether the window may close; otherwise the user is
// asked yes or no. The message's text is HTML-escaped because the dialog's text is HTML.
bool TfmMain::FormCloseQuery() {
    if (m_session.isModified()) {
        return m_session.maybeSave(m_session.messages().text("unsaved_close"));
    }
    const QString text =
        QStringLiteral("<p>%1</p><p>Thank you for using VORN Orbedit +.</p>"
                       "<p>News, help and channel lists: <a href=\"%2\">the forum</a></p>")
            .arg(fromUtf8(m_session.messages().text("v_003")).toHtmlEscaped(), QString::fromLatin1(kForumUrl));
    return m_user.askYesNo(text.toStdString(), "VORN Orbedit +. Release 3.00", app::MessageKind::Confirmation);
}

// The window closes only when FormCloseQuery agrees; otherwise the close is refused and it stays
// open.
void TfmMain::closeEvent(QCloseEvent* e) {
    if (FormCloseQuery()) {
        e->accept();
    } else {
        e->ignore();
    }
}

} // namespace orbedit::gui
