#include "gui/views/BrowsePages.h"

#include "app/ViewCommands.h"
#include "gui/HostWindow.h"
#include "gui/MainWindow.h"
#include "gui/views/BrowsePage.h"
#include "gui/views/GeneralGrids.h"
#include "gui/views/InfoPanel.h"
#include "gui/views/OptionsPanel.h"
#include "gui/views/PrintPanel.h"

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
    views::ViewModel& views = session.views();

    m_info = new InfoPanel(&window);
    QPointer<InfoPanel> info = m_info;
    views.setDisplayInfo([info](const std::string& text, bool show) {
        if (info != nullptr) {
            info->DisplayInfo(QString::fromStdString(text), show);
        }
    });

    m_browse = new BrowsePage(views);
    window.tabPage(1)->layout()->addWidget(m_browse);

    m_grids = new GeneralGrids(views);
    window.tab2Splitter()->insertWidget(0, m_grids);

    m_options = new OptionsPanel(views);
    QWidget* tab5 = window.tab5();
    if (tab5->layout() == nullptr) {
        new QVBoxLayout(tab5);
    }
    tab5->layout()->addWidget(m_options);

    m_print = new PrintPanel(
        [this](const QString& name) -> QAbstractItemView* { return m_window.findChild<QAbstractItemView*>(name); });
    m_print->setCloseHandler([this] { m_window.CloseInCommon(); });
    window.addHostedPanel(m_print);

    connect(m_browse, &BrowsePage::filterChanged, this, [this] { m_options->reload(); });
    connect(m_options, &OptionsPanel::gridsChanged, this, [this] { m_grids->reload(); });
    connect(m_options, &OptionsPanel::contractClicked, m_grids, &GeneralGrids::BtnContractClick);
    connect(m_options, &OptionsPanel::expandClicked, m_grids, &GeneralGrids::BtnExpandClick);
    connect(m_options, &OptionsPanel::ungroupClicked, m_grids, &GeneralGrids::UnGroupBtnClick);
    connect(m_options, &OptionsPanel::printClicked, this, &BrowsePages::BtnPrintClick);
    connect(m_grids, &GeneralGrids::groupButtonsChanged, m_options, &OptionsPanel::setGroupButtonsEnabled);
    connect(m_grids, &GeneralGrids::label13Clicked, this, [this] { m_window.filterWindow().togglePanel(m_options); });
    connect(&window, &TfmMain::sessionChanged, this, &BrowsePages::onSessionEvent);
    connect(window.pc1(), &QTabWidget::currentChanged, this, [this](int index) { pc1Change(index + 1); });
    reloadAll();
}

void BrowsePages::reloadAll() {
    m_browse->reload();
    m_grids->reload();
    m_options->reload();
}

void BrowsePages::onSessionEvent(app::SessionEvent event) {
    app::EditorSession& session = m_window.session();
    switch (event) {
    case app::SessionEvent::MainLoaded:
        // The session rebuilt the views when the file was loaded.
        reloadAll();
        break;
    case app::SessionEvent::MainChanged:
        session.views().setMessages(app::viewMessages(session.messages()));
        session.views().Fill_All();
        reloadAll();
        break;
    default:
        break;
    }
}

void BrowsePages::pc1Change(int tab) {
    if (app::pc1Change(m_window.session(), tab) && m_window.filterWindow().isShowingPanel()) {
        m_window.filterWindow().togglePanel(m_options);
    }
    reloadAll();
}

void BrowsePages::BtnPrintClick() {
    m_print->rebind();
    m_window.ShowInCommon(m_print, 0);
}

BrowsePages* installBrowsePages(TfmMain& window) {
    return new BrowsePages(window);
}

} // namespace orbedit::gui
