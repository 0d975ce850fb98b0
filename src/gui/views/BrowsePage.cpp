/*
 * Lays out the first tab as a three-pane splitter: the satellite list, a middle pane with four
 * tabbed lists (transponders, languages, CA systems, providers) above the scope choice, and the
 * channel list with its search box. Each click goes through select, which runs the matching
 * ViewCommands handler, reloads all six lists from the view model and emits filterChanged. Page
 * changes go to the commands through pcByChange. The view model is the source of truth: reload and
 * the constructor set the current tab and the checked scope from it.
 */
#include "gui/views/BrowsePage.h"

#include "app/ViewCommands.h"
#include "gui/views/BrowseListWidget.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orbedit::gui {

BrowsePage::BrowsePage(const views::ViewModel& views, app::ViewCommands& commands, QWidget* parent)
    : QWidget(parent), m_views(views), m_commands(commands) {
    setObjectName(QStringLiteral("BrowsePage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);

    // The satellite list has no search box.
    m_satList = new BrowseListWidget(QStringLiteral("SatList"), views.satList(), false, splitter);
    splitter->addWidget(m_satList);

    // The page control and, under it, the scope choice of the provider, CA and language pages.
    auto* pagesPane = new QWidget(splitter);
    pagesPane->setObjectName(QStringLiteral("pcByPane"));
    auto* pagesLayout = new QVBoxLayout(pagesPane);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pagesLayout->setSpacing(2);
    m_pcBy = new QTabWidget(pagesPane);
    m_pcBy->setObjectName(QStringLiteral("pcBy"));
    // Every caption stays readable: no scrolling tab strip, the pane as wide as its tabs.
    m_pcBy->setUsesScrollButtons(false);
    m_pcBy->setElideMode(Qt::ElideNone);
    struct PageDef {
        const char* name;
        const char* caption;
        const char* list;
        // Held by reference: each page's list renders the view model's list directly.
        const views::ListModel& model;
    };
    const PageDef defs[4] = {
        {"sTab4", "par Transpondeur", "TpList", views.tpList()},
        {"sTab3", "par Langage", "LgList", views.lgList()},
        {"sTab2", "par Ca-ID", "CaIDList", views.caIdList()},
        {"sTab1", "par Provider", "ProvList", views.provList()},
    };
    BrowseListWidget** lists[4] = {&m_tpList, &m_lgList, &m_caIdList, &m_provList};
    for (int i = 0; i < 4; ++i) {
        // Made without a parent; addTab reparents the page to the tab widget.
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(defs[i].name));
        auto* pageLayout = new QVBoxLayout(page);
        // No margin below: the buttons under the list line up with those under the satellites and the channels.
        pageLayout->setContentsMargins(2, 2, 2, 0);
        *lists[i] = new BrowseListWidget(QString::fromLatin1(defs[i].list), defs[i].model, false, page);
        pageLayout->addWidget(*lists[i], 1);
        m_pcBy->addTab(page, QString::fromUtf8(defs[i].caption));
        m_pages[i] = page;
    }
    pagesLayout->addWidget(m_pcBy, 1);

    m_rgTri = new QGroupBox(QStringLiteral(" Trier par "), pagesPane);
    m_rgTri->setObjectName(QStringLiteral("rgTri"));
    auto* triLayout = new QHBoxLayout(m_rgTri);
    m_scope = new QButtonGroup(m_rgTri);
    // Button ids 0 and 1 are the scope values passed to rgTriClick and read back from
    // satelliteScope.
    const char* const scopes[] = {"Tous les satellites", "Satellite sélectionné"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(scopes[i]), m_rgTri);
        b->setObjectName(QStringLiteral("rgTri%1").arg(i));
        m_scope->addButton(b, i);
        triLayout->addWidget(b);
    }
    // satelliteScope is expected to be 0 or 1, the only ids in the group.
    m_scope->button(m_views.satelliteScope())->setChecked(true);
    pagesLayout->addWidget(m_rgTri);
    // With neither scroll buttons nor elision, the pane is kept at least as wide as the tab bar's
    // hint plus 8 px so all four captions fit.
    pagesPane->setMinimumWidth(m_pcBy->tabBar()->sizeHint().width() + 8);
    splitter->addWidget(pagesPane);

    m_chanList = new BrowseListWidget(QStringLiteral("ChanList"), views.chanList(), true, splitter);
    splitter->addWidget(m_chanList);
    // Spare width goes 2:2:3 between the panes: 70 extra pixels give 20, 20 and 30.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 3);

    connect(m_satList, &BrowseListWidget::entryClicked, this, &BrowsePage::SatListItemClick);
    connect(m_tpList, &BrowseListWidget::entryClicked, this, &BrowsePage::TpListItemClick);
    connect(m_provList, &BrowseListWidget::entryClicked, this, &BrowsePage::ProvListItemClick);
    connect(m_caIdList, &BrowseListWidget::entryClicked, this, &BrowsePage::CaIDListItemClick);
    connect(m_lgList, &BrowseListWidget::entryClicked, this, &BrowsePage::LgListItemClick);
    connect(m_chanList, &BrowseListWidget::entryDoubleClicked, this, [this](int entry) {
        // The entry is checked against the channel count before its tag is read; the tag goes out
        // as the service index.
        if (entry >= 0 && entry < m_views.chanList().count()) {
            emit channelDoubleClicked(m_views.chanList().entry(entry).tag);
        }
    });
    connect(m_scope, &QButtonGroup::idClicked, this, &BrowsePage::rgTriClick);

    // The tab and scope are set before currentChanged is connected, so this first setting does not
    // call back into the commands.
    m_pcBy->setCurrentIndex(m_views.page());
    placeScope(m_views.page());
    connect(m_pcBy, &QTabWidget::currentChanged, this, &BrowsePage::pcByChange);
    reload();
}

void BrowsePage::reload() {
    // The session may have switched the page itself (a load starts on the transponder page).
    if (m_pcBy->currentIndex() != m_views.page()) {
        m_pcBy->setCurrentIndex(m_views.page());
    }
    // Each list also re-places its selection from the view model.
    for (BrowseListWidget* l : {m_satList, m_tpList, m_lgList, m_caIdList, m_provList, m_chanList}) {
        l->reload();
    }
}

void BrowsePage::resetForNewFile() {
    for (BrowseListWidget* l : {m_satList, m_tpList, m_lgList, m_caIdList, m_provList, m_chanList}) {
        // Clearing a search box emits textChanged, which refilters that list and re-places its
        // selection; lists without one are left alone.
        l->clearSearch();
    }
}

void BrowsePage::SatListItemClick(int entry) {
    select(&app::ViewCommands::SatListItemClick, entry);
}

void BrowsePage::TpListItemClick(int entry) {
    select(&app::ViewCommands::TpListItemClick, entry);
}

void BrowsePage::ProvListItemClick(int entry) {
    select(&app::ViewCommands::ProvListItemClick, entry);
}

void BrowsePage::CaIDListItemClick(int entry) {
    select(&app::ViewCommands::CaIDListItemClick, entry);
}

void BrowsePage::LgListItemClick(int entry) {
    select(&app::ViewCommands::LgListItemClick, entry);
}

void BrowsePage::placeScope(int page) {
    // The scope choice belongs to the provider, CA and language pages; it stays under the page control rather
    // than moving from page to page, so no page ever paints another's controls.
    m_rgTri->setVisible(page != views::PageTransponder);
}

void BrowsePage::pcByChange(int page) {
    // The commands hear of the new page before the scope's visibility follows it.
    m_commands.pcByChange(page);
    placeScope(page);
}

void BrowsePage::rgTriClick(int scope) {
    select(&app::ViewCommands::rgTriClick, scope);
}

void BrowsePage::select(void (app::ViewCommands::*handler)(int), int value) {
    (m_commands.*handler)(value);
    reload();
    emit filterChanged();
}

} // namespace orbedit::gui
