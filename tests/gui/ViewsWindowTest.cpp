/*
 * Tests the browse pages as ShellFixture's host window holds them: where their widgets sit, what
 * loading and emptying a file show, the kind reset and the warning on tab changes, the
 * options-window toggle, and a full refill through ViewCommands. open() writes the fixture's good
 * file as a.zcn and opens it through the session, so the tests that call it start from 3
 * satellites and 36 TV and 4 radio services. Tab changes go through pc1 and menu actions through
 * triggerMenu, as a user would reach them.
 */
#include "ShellFixture.h"
#include "support/MenuEntries.h"

#include "app/FavouriteCommands.h"
#include "app/ViewCommands.h"
#include "gui/HostWindow.h"
#include "gui/views/BrowseListWidget.h"
#include "gui/views/BrowsePage.h"
#include "gui/views/BrowsePages.h"
#include "gui/views/GeneralGrids.h"
#include "gui/views/InfoPanel.h"
#include "gui/views/OptionsPanel.h"
#include "gui/views/ServiceGridView.h"

#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

using namespace orbedit;
using namespace orbedit::gui;

namespace {

class ViewsWindow : public testsupport::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // An ASSERT failure in SetUp keeps the test body from running, so no test uses a null
        // pages.
        pages = &window->browsePages();
        ASSERT_NE(pages, nullptr);
    }

    void open() {
        ASSERT_TRUE(
            session->openFile(writeFile(QStringLiteral("a.zcn"), goodFile()).toStdString(), app::Sender::Other));
    }

    BrowsePages* pages = nullptr;
};

} // namespace

TEST_F(ViewsWindow, PagesSitWhereTheWindowExpectsThem) {
    // The grids fill the first pane of the second tab's splitter.
    EXPECT_EQ(window->tab2Splitter()->widget(0), pages->grids());
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("TVList")), nullptr);
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("RadioList")), nullptr);
    EXPECT_EQ(pages->options()->parentWidget(), window->tab5());
    EXPECT_TRUE(window->tabPage(1)->isAncestorOf(pages->browsePage()));
}

TEST_F(ViewsWindow, LoadingFillsListsAndGrids) {
    open();
    BrowseListWidget* sats = pages->browsePage()->satList();
    EXPECT_EQ(sats->headerText(), QStringLiteral("3 Satellites"));
    EXPECT_EQ(pages->grids()->tvList()->model()->rowCount(), 36);
    EXPECT_EQ(pages->grids()->pgList()->tabText(1), QStringLiteral(" 4 Radio Channels"));
    EXPECT_EQ(pages->options()->cbSortSat()->count(), 4);
    // The info panel stays hidden after a load.
    EXPECT_FALSE(pages->infoPanel()->isVisible());
}

TEST_F(ViewsWindow, EmptyingTheDatabaseRebuildsTheViews) {
    open();
    // The "Vider1" menu entry empties the database; the TV grid is then left with only its
    // placeholder row of slot -1.
    testsupport::triggerMenu(*window, QStringLiteral("Vider1"));
    EXPECT_EQ(pages->grids()->tvList()->model()->rowCount(), 1);
    EXPECT_EQ(pages->grids()->tvList()->serviceSlotAt(pages->grids()->tvList()->model()->index(0, 0)), -1);
    EXPECT_EQ(pages->grids()->pgList()->tabText(0), QStringLiteral(" 0 TV channels/Data"));
    EXPECT_EQ(pages->browsePage()->satList()->shownCount(), 0);
}

TEST_F(ViewsWindow, TabChangesResetTheKindAndWarn) {
    open();
    window->pc1()->setCurrentIndex(1);
    // A sort kind chosen while tab 1 is shown goes back to slot order once tab 0 is shown.
    pages->options()->rgSortClick(views::KindNameDesc);
    window->pc1()->setCurrentIndex(0);
    EXPECT_EQ(session->views().filter().kind, views::KindSlotOrder);
    // Messages are cleared so that only the warning raised by the switch to tab 2 is counted; its
    // text comes from the session's message table under "v_010".
    messages.clear();
    window->pc1()->setCurrentIndex(2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromStdString(session->messages().text("v_010")));
}

TEST_F(ViewsWindow, Label13TogglesTheOptionsWindowAndTheFirstTabHidesIt) {
    open();
    window->pc1()->setCurrentIndex(1);
    // Clicking label13 moves the options panel into the filter window; showing tab 0 hides the
    // panel and parents it to tab5 again.
    QTest::mouseClick(pages->grids()->label13(), Qt::LeftButton);
    EXPECT_TRUE(window->filterWindow().isShowingPanel());
    EXPECT_TRUE(window->filterWindow().isAncestorOf(pages->options()));
    window->pc1()->setCurrentIndex(0);
    EXPECT_FALSE(window->filterWindow().isShowingPanel());
    EXPECT_EQ(pages->options()->parentWidget(), window->tab5());
}

TEST_F(ViewsWindow, FillAllOfTheSessionUsesTheMessageTableAndKeepsTheArrangedFavourites) {
    open();
    // The caption is built from message "v_017": " 36 " plus that text plus "/Data".
    session->messages().setText("v_017", "Chaînes TV");
    // favList1 is cleaned before Fill_All, and after the refill it still holds the single data row
    // that the clean left.
    session->favouriteCommands().CleanFList(favourites::grid::kFavList1);
    session->viewCommands().Fill_All();
    EXPECT_EQ(session->views().tvGrid().caption(), " 36 Chaînes TV/Data");
    // The working lists are what the user arranged; a rebuild of the views does not take them back.
    EXPECT_EQ(session->favourites().grid(0).dataRowCount(), 1);
}
