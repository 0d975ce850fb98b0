/*
 * Creates the main database's views, places them in the window's tabs and wires them together: the
 * browsing page, the general grids, the options panel, the print panel and the info notice.
 * Signals chain the parts: a browse filter change reloads the options, an options change reloads
 * the grids, and grid grouping state returns to the options' buttons. The window's changed signal
 * drives onSessionChange, which acts only on the main database and reloads just the parts each
 * kind of change touches. The constructor connects everything, applies the skin's list colours
 * once and ends with a full reload.
 */
#include "gui/views/BrowsePages.h"

#include "app/ViewCommands.h"
#include "core/Text.h"
#include "gui/GuiUser.h"
#include "gui/SkinManager.h"
#include "gui/views/BrowseListWidget.h"
#include "gui/HostWindow.h"
#include "gui/MainWindow.h"
#include "gui/views/BrowsePage.h"
#include "gui/views/GeneralGrids.h"
#include "gui/views/InfoPanel.h"
#include "gui/views/OptionsPanel.h"
#include "gui/views/PrintPanel.h"
#include "gui/views/ServiceGridView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orbedit::gui {

BrowsePages::BrowsePages(TfmMain& window) : QObject(&window), m_window(window) {
    setObjectName(QStringLiteral("BrowsePages"));
    app::EditorSession& session = window.session();
    const views::ViewModel& views = session.views();
    app::ViewCommands& commands = session.viewCommands();

    m_info = new InfoPanel(&window);
    // Display requests from the GUI user object go to the info panel.
    connect(&window.user(), &GuiUser::displayInfoRequested, m_info, &InfoPanel::DisplayInfo);

    m_browse = new BrowsePage(views, commands);
    window.tabPage(1)->layout()->addWidget(m_browse);

    m_grids = new GeneralGrids(views, commands);
    // Inserted at index 0 so the grids are the splitter's first pane.
    window.tab2Splitter()->insertWidget(0, m_grids);

    m_options = new OptionsPanel(views, commands);
    QWidget* tab5 = window.tab5();
    // A QVBoxLayout made with Tab5 as parent becomes its layout, so the addWidget below always has
    // one.
    if (tab5->layout() == nullptr) {
        new QVBoxLayout(tab5);
    }
    tab5->layout()->addWidget(m_options);

    m_print = new PrintPanel([this](int entry) -> QAbstractItemView* {
        // Print entries 0 and 1 are the TV and radio grids; entry 2 onward is favourites list
        // entry - 2, so entry 4 is favourites grid 2, and null before a favourites provider is
        // set.
        if (entry == 0 || entry == 1) {
            return entry == 0 ? m_grids->tvList() : m_grids->radioList();
        }
        return m_favouriteGrids ? m_favouriteGrids(entry - 2) : nullptr;
    });
    m_print->setCloseHandler([this] { m_window.CloseInCommon(); });
    // A favourites list prints under its own title.
    m_print->setTitleProvider([&session](int entry) {
        // Entries 0 and 1 and lists outside kListCount get an empty title; titles are converted
        // from CP1252 to UTF-8.
        const int list = entry - 2;
        if (list < 0 || list >= favourites::FavouriteWorkingLists::kListCount) {
            return QString();
        }
        return QString::fromStdString(core::cp1252ToUtf8(session.favourites().title(list)));
    });
    window.addHostedPanel(m_print);

    connect(m_browse, &BrowsePage::filterChanged, this, [this] { m_options->reload(); });
    connect(m_options, &OptionsPanel::gridsChanged, this, [this] { m_grids->reload(); });
    connect(m_options, &OptionsPanel::sortKindChosen, m_grids, &GeneralGrids::clearHeaderSort);
    connect(m_options, &OptionsPanel::contractClicked, m_grids, &GeneralGrids::BtnContractClick);
    connect(m_options, &OptionsPanel::expandClicked, m_grids, &GeneralGrids::BtnExpandClick);
    connect(m_options, &OptionsPanel::ungroupClicked, m_grids, &GeneralGrids::UnGroupBtnClick);
    connect(m_options, &OptionsPanel::printClicked, this, &BrowsePages::BtnPrintClick);
    connect(m_grids, &GeneralGrids::groupButtonsChanged, m_options, &OptionsPanel::setGroupButtonsEnabled);
    // Label13 lends the options panel to the filter window or takes it back.
    connect(m_grids, &GeneralGrids::label13Clicked, this, [this] { m_window.filterWindow().togglePanel(m_options); });
    connect(&window, &TfmMain::changed, this, &BrowsePages::onSessionChange);
    connect(&window.skins(), &SkinManager::skinChanged, this, &BrowsePages::applyListColours);
    // Applied once here, since skinChanged fires only on later skin changes.
    applyListColours();
    // The tab widget's indexes start at 0 while pc1Change takes tabs 1 to 3.
    connect(window.pc1(), &QTabWidget::currentChanged, this, [this](int index) { pc1Change(index + 1); });
    reloadAll();
}

void BrowsePages::applyListColours() {
    // Every browsing list of the window takes the skin's list colours, the update tab's lists included.
    const ListColours c = m_window.skins().listColours();
    // Without a valid fill colour the lists keep their current style.
    if (!c.fill.isValid()) {
        return;
    }
    // findChildren searches every descendant of the window, so lists built by other tabs are
    // coloured too.
    for (BrowseListWidget* list : m_window.findChildren<BrowseListWidget*>()) {
        list->setColours(c.fill, c.gradientEnd, c.font);
    }
}

void BrowsePages::reloadAll() {
    m_browse->reload();
    m_grids->reload();
    m_options->reload();
}

void BrowsePages::onSessionChange(const app::SessionChange& change) {
    using Kind = app::SessionChange::Kind;
    if (change.kind == Kind::Reload && change.database == app::SessionChange::Database::Main) {
        // Another file: what the user set up for the last one (search, header sort, grouping) does not carry over.
        m_grids->resetForNewFile();
        m_browse->resetForNewFile();
    }
    if (change.database != app::SessionChange::Database::Main) {
        return;
    }
    switch (change.kind) {
    case Kind::Services:
        // The lists reload what changed in them; the grids follow the services and announce just their rows.
        m_browse->reload();
        // The grids follow only the changed service range and moves rather than reloading.
        m_grids->followServices(change.first, change.last, change.movedServices.get());
        m_options->reload();
        break;
    case Kind::Transponders:
    case Kind::Satellites:
        // Every grid row shows its transponder and satellite.
        m_browse->reload();
        // Forced, because transponder and satellite edits change what the rows show without
        // changing the grids' revision.
        m_grids->reload(true);
        m_options->reload();
        break;
    case Kind::Reload:
    case Kind::Selection:
        // The widgets reload what changed in the view model.
        reloadAll();
        break;
    default:
        break;
    }
}

void BrowsePages::pc1Change(int tab) {
    // When the command returns true while the filter window shows a panel, the options panel is
    // toggled there.
    if (m_window.session().viewCommands().pc1Change(tab) && m_window.filterWindow().isShowingPanel()) {
        m_window.filterWindow().togglePanel(m_options);
    }
    reloadAll();
}

void BrowsePages::BtnPrintClick() {
    // Rebound before showing so the panel works on the grids as they are now.
    m_print->rebind();
    m_window.ShowInCommon(m_print, 0);
}

BrowsePages* installBrowsePages(TfmMain& window) {
    return new BrowsePages(window);
}

} // namespace orbedit::gui
