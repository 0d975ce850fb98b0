/*
 * Drives the browse page, its lists and the options panel over the generated database of
 * ViewsFixture, and checks both the widgets and the view model after each gesture. BrowsePage and
 * OptionsPanel read `views` and send what the user does to `commands`, so every step is checked
 * twice: in the headers, counts and roles the widgets show, and in the selection and filter that
 * `views` now holds. Clicks come either as setCurrentIndex, as QTest mouse events or as the page's
 * handler methods called directly. The reload test builds a BrowseListWidget over a bare ListModel
 * to check that a reload which drops the current entry emits no entryClicked.
 */
#include "ViewsFixture.h"

#include "gui/views/BrowseListWidget.h"
#include "gui/views/BrowsePage.h"
#include "gui/views/ListEntryModel.h"
#include "gui/views/OptionsPanel.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>

using namespace orbedit;
using namespace orbedit::gui;
using orbedit::gui::test::ViewsFixture;

using ViewsBrowse = ViewsFixture;

TEST_F(ViewsBrowse, ListsShowTheViewModelAndClicksRunTheHandlers) {
    BrowsePage page(views, commands);
    page.resize(900, 500);
    BrowseListWidget* sats = page.satList();
    ASSERT_NE(sats, nullptr);
    // The tester stays on the satellite view's model through every reload this test causes.
    QAbstractItemModelTester tester(sats->view()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(sats->headerText(), QStringLiteral("3 Satellites"));
    EXPECT_EQ(sats->shownCount(), 3);
    // The page opens on the provider page; the transponder page's tab carries the caption shown.
    EXPECT_EQ(page.pcBy()->currentIndex(), views::PageProvider);
    EXPECT_EQ(page.pcBy()->tabText(views::PageTransponder), QStringLiteral("par Transpondeur"));

    // The transponder page: choosing the second satellite lists its transponders and the first one's channels.
    page.pcBy()->setCurrentIndex(views::PageTransponder);
    // The scope radio group is hidden while the transponder page is shown.
    EXPECT_TRUE(page.rgTri()->isHidden());
    const QModelIndex second = sats->view()->model()->index(1, 0);
    // Setting the current index acts as a click: the view model selects satellite 1, and the
    // transponder header names it with its two transponders.
    sats->view()->setCurrentIndex(second);
    EXPECT_EQ(views.selectedSatellite(), 1);
    BrowseListWidget* tps = page.tpList();
    EXPECT_EQ(tps->headerText(), QStringLiteral("Sat 1 Fréq (2)"));
    BrowseListWidget* chans = page.chanList();
    EXPECT_GT(chans->shownCount(), 0);
    EXPECT_EQ(chans->headerText(), QString::fromStdString(views.chanList().header()));
    const QModelIndex firstChannel = chans->view()->model()->index(0, 0);
    // A channel's tooltip begins with its satellite line, and its notes begin with a parenthesis.
    EXPECT_TRUE(firstChannel.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Satellite   : Sat 1")));
    EXPECT_TRUE(firstChannel.data(ListEntryModel::NotesRole).toString().startsWith(QStringLiteral("(")));

    // A real click, on the list that the click itself reloads.
    page.show();
    const QModelIndex third = sats->view()->model()->index(2, 0);
    // This click reloads the very list it lands on, and the view's current row must still be 2
    // afterwards.
    QTest::mouseClick(sats->view()->viewport(), Qt::LeftButton, {}, sats->view()->visualRect(third).center());
    EXPECT_EQ(views.selectedSatellite(), 2);
    EXPECT_EQ(sats->view()->currentIndex().row(), 2);
    EXPECT_EQ(tps->headerText(), QStringLiteral("Sat 2 Fréq (2)"));
    QSignalSpy opened(&page, &BrowsePage::channelDoubleClicked);
    chans->view()->doItemsLayout();
    const QPoint at = chans->view()->visualRect(chans->view()->model()->index(0, 0)).center();
    // A double click arrives after the press and release of its first click.
    QTest::mouseClick(chans->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(chans->view()->viewport(), Qt::LeftButton, {}, at);
    // The click followed by the double click opens the channel exactly once, and the signal
    // carries that channel entry's tag.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().front().toInt(), views.chanList().entry(0).tag);

    // The provider page carries the scope choice.
    page.pcBy()->setCurrentIndex(views::PageProvider);
    // It stays under the page control rather than moving into the pages.
    EXPECT_FALSE(page.rgTri()->isHidden());
    // rgTri's parent is the pane named pcByPane.
    EXPECT_EQ(page.rgTri()->parentWidget()->objectName(), QStringLiteral("pcByPane"));
    // Choosing all satellites as the scope and then the first provider sets the filter kind to
    // provider and lists five channels.
    page.rgTriClick(views::ScopeAllSatellites);
    BrowseListWidget* provs = page.provList();
    provs->view()->setCurrentIndex(provs->view()->model()->index(0, 0)); // "ARD"
    EXPECT_EQ(views.filter().kind, views::KindProvider);
    EXPECT_EQ(chans->headerText(), QStringLiteral("5 TV/Radios/Data."));
}

TEST_F(ViewsBrowse, ChannelSearchNarrowsTheListOnly) {
    BrowsePage page(views, commands);
    page.rgTriClick(views::ScopeAllSatellites);
    // Called directly, as a click on the provider list would call it.
    page.ProvListItemClick(0); // "ARD": slots 2, 10, 18, 26, 34
    BrowseListWidget* chans = page.chanList();
    ASSERT_EQ(chans->shownCount(), 5);
    // The search text narrows only the widget: after the box is cleared, the view model's channel
    // list still holds all five entries.
    chans->searchBox()->setText(QStringLiteral("1034"));
    EXPECT_EQ(chans->shownCount(), 1);
    chans->searchBox()->setText(QStringLiteral("ard"));
    EXPECT_EQ(chans->shownCount(), 5);
    chans->searchBox()->clear();
    EXPECT_EQ(views.chanList().count(), 5);
}

TEST_F(ViewsBrowse, OptionsPanelDrivesTheFilter) {
    OptionsPanel panel(views, commands);
    int refills = 0;
    QObject::connect(&panel, &OptionsPanel::gridsChanged, [&] { ++refills; });
    // The satellite combo holds four entries, the first of which covers all satellites.
    EXPECT_EQ(panel.cbSortSat()->count(), 4);
    EXPECT_EQ(panel.cbSortSat()->itemText(0), QStringLiteral("Tous Satellites"));
    // Both the third combo and UnGroupBtn start disabled.
    EXPECT_FALSE(panel.comboBox3()->isEnabled());
    EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("UnGroupBtn"))->isEnabled());

    // Choosing the provider sort enables the third combo and fills it with providers.
    panel.rgSort()->button(views::KindProvider)->click();
    EXPECT_TRUE(panel.comboBox3()->isEnabled());
    EXPECT_EQ(panel.comboBox3()->itemText(0), QStringLiteral("Tous Providers"));
    // Choosing item 2 puts BBC into the filter's text.
    panel.ComboBox3Change(2);
    EXPECT_EQ(views.filter().text, "BBC");
    EXPECT_EQ(panel.comboBox3()->currentIndex(), 2);

    // A satellite choice switches the filter to slot order and checks its radio button; the third
    // combo is then emptied and disabled.
    panel.cbSortSatChange(2);
    EXPECT_EQ(views.filter().kind, views::KindSlotOrder);
    EXPECT_TRUE(panel.rgSort()->button(views::KindSlotOrder)->isChecked());
    EXPECT_FALSE(panel.comboBox3()->isEnabled());
    EXPECT_EQ(panel.comboBox3()->count(), 0);
    EXPECT_EQ(panel.cbSortSat()->currentIndex(), 2);
    // Three gridsChanged signals in all, over the three changes above.
    EXPECT_EQ(refills, 3);
}

// A reload that takes away the current entry moves the view's current row: that is no click, and a handler run
// from inside the reload used to rewrite the entries under it.
TEST(BrowseListReload, RemovingTheCurrentEntryRunsNoHandler) {
    views::ListModel list;
    for (const char* caption : {"A", "B", "C"}) {
        views::ListEntry e;
        e.caption = caption;
        list.add(e);
    }
    list.setSelectedIndex(1);
    // The same reload rule as for the update list, checked on the browse list.
    BrowseListWidget widget(QStringLiteral("SatList"), list, false);
    QAbstractItemModelTester tester(widget.view()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    int clicks = 0;
    QObject::connect(&widget, &BrowseListWidget::entryClicked, [&clicks](int) { ++clicks; });
    list.remove(1);
    list.setSelectedIndex(-1);
    widget.reload();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(widget.view()->currentIndex().isValid());
    // After the removal, the two remaining entries are shown.
    EXPECT_EQ(widget.shownCount(), 2);
}
