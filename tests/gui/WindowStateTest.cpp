// What the window shows after the changes that used to leave it stale: the list headers once the lists are empty,
// the update tab after a cancelled model conversion, and the history keys while a search field has the focus.
#include "ShellFixture.h"

#include "app/UpdateCommands.h"
#include "core/EmptyModelFiles.h"
#include "gui/HostWindow.h"
#include "gui/update/UpdateListWidget.h"
#include "gui/update/UpdateTab.h"
#include "gui/views/BrowseListWidget.h"
#include "support/MenuEntries.h"
#include "support/U2cPackageWriter.h"
#include "support/UpdateDatabase.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace orbedit::testsupport {
namespace {

class WindowStateTest : public ShellFixture {
protected:
    // Searches the whole tree of the window's children by object name.
    template <typename T> T* find(const QString& name) const { return window->findChild<T*>(name); }
    QString header(const char* list) const {
        return find<gui::BrowseListWidget>(QString::fromLatin1(list))->headerText();
    }
    void click(const char* name) {
        auto* b = find<QAbstractButton>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Runs `open`, which shows the host window modally, and `inside` once it shows.
    void whileHostShown(const std::function<void()>& open, const std::function<void()>& inside) {
        // The zero-delay timer queues inside before open starts the modal loop, and that loop then
        // runs it while the host window shows.
        QTimer::singleShot(0, &window->hostWindow(), inside);
        open();
    }
};

TEST_F(WindowStateTest, EveryHeaderFollowsItsListWhenTheListsEmpty) {
    // An empty model file for Model1 is one route to an empty database.
    const QString emptyFile =
        writeFile(QStringLiteral("empty.zcn"), core::EmptyModelFiles::file(core::ReceiverModel::Model1));
    // No satellite marked for conversion: the package converts into an empty database.
    const QString emptyPackage = writeFile(
        QStringLiteral("none.u2c"), u2cPackageFrom(u2cTablesFrom(makeDatabase(core::ReceiverModel::Model1, 2, 4, 10, 1),
                                                                 [](int) { return false; })));
    struct Case {
        const char* name;
        std::function<void()> empty;
    };
    // Each case empties the loaded database by a different route: the Vider menu, loading an empty
    // file, or converting a package that marks no satellite.
    const Case cases[] = {
        {"Vider", [&] { testsupport::triggerMenu(*window, QStringLiteral("Vider1")); }},
        {"an empty file",
         [&] {
             files = {emptyFile};
             answers = {true};
             testsupport::triggerMenu(*window, QStringLiteral("mnuLoad1"));
         }},
        {"an empty U2C conversion",
         [&] {
             files = {emptyPackage};
             answers = {true};
             whileHostShown([&] { testsupport::triggerMenu(*window, QStringLiteral("mnuLoadU")); },
                            [&] {
                                // The clean-up's results follow the conversion in the host window.
                                whenHostShows("PanClean", [&] { window->CloseInCommon(); });
                                // Applying the conversion runs while the modal host window is
                                // open, so the clean-up handler registered above can close it.
                                click("BtnApplyConvertU");
                            });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // answers and saveChoices are reset at the start of each pass so one case's leftovers
        // don't reach the next.
        answers = {true};
        saveChoices = {app::SaveChoice::Discard};
        // Each pass starts again from a newly written full file, so the headers begin at 3
        // satellites and a nonzero channel count.
        ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("full.zcn"), goodFile())));
        ASSERT_EQ(header("SatList"), QStringLiteral("3 Satellites"));
        ASSERT_NE(header("ChanList"), QStringLiteral("0 TV/Radios/Data."));
        c.empty();
        // Checked first so the headers are only judged once the database really holds no
        // satellites.
        ASSERT_EQ(session->mainDb().satelliteCount(), 0);
        EXPECT_EQ(header("SatList"), QStringLiteral("0 Satellites"));
        // The TpList wording comes from the views model's tpList header, and its count must read "
        // (0)".
        EXPECT_EQ(header("TpList"), QString::fromStdString(session->views().tpList().header()));
        EXPECT_TRUE(header("TpList").endsWith(QStringLiteral(" (0)"))) << header("TpList").toStdString();
        EXPECT_EQ(header("ChanList"), QStringLiteral("0 TV/Radios/Data."));
    }
}

TEST_F(WindowStateTest, ACancelledConversionLeavesTheUpdateTabEmpty) {
    core::ChannelDatabase main = makeDatabase(core::ReceiverModel::Model1, 3, 12, 20, 2);
    // Normalised before writing, so the file holds the same data that makeUpdateDatabase starts
    // from.
    main.normalise();
    ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("main.zcn"), core::ChannelFileWriter::build(main).bytes)));
    files = {writeFile(QStringLiteral("update.zcn"), core::ChannelFileWriter::build(makeUpdateDatabase(main)).bytes)};
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad3"));
    auto* tab = find<gui::UpdateTab>(QStringLiteral("UpdateTab"));
    // The update tab must show rows and the start button before the cancel, or the later checks
    // would prove nothing.
    ASSERT_GT(tab->satList()->view()->model()->rowCount(), 0);
    ASSERT_FALSE(tab->startButton()->isHidden());

    files = {writeFile(QStringLiteral("source.zcn"), goodFile(core::ReceiverModel::Model2))};
    answers = {true};
    // The cancel is clicked inside the modal host window. Afterwards the window is hidden, there
    // is no update file, both update lists are empty, the merge controls are hidden and the main
    // file keeps its 20 services.
    whileHostShown([&] { testsupport::triggerMenu(*window, QStringLiteral("mnuConvert")); },
                   [&] { click("BtnCancelConvert"); });
    EXPECT_FALSE(window->hostWindow().isVisible());
    EXPECT_FALSE(session->hasUpdateFile());
    EXPECT_EQ(tab->satList()->view()->model()->rowCount(), 0);
    EXPECT_EQ(tab->tpList()->view()->model()->rowCount(), 0);
    EXPECT_TRUE(tab->startButton()->isHidden()) << "a merge button with nothing to merge";
    EXPECT_TRUE(find<QLabel>(QStringLiteral("lbMerge"))->isHidden());
    EXPECT_EQ(session->mainDb().serviceCount(), 20) << "the main file stays";
}

TEST_F(WindowStateTest, HistoryKeysReachTheDocumentUnlessTheSearchFieldHasTypingToUndo) {
    window->show();
    // The window must be active for key clicks to reach the focused search field and its
    // shortcuts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("a.zcn"), goodFile())));
    window->mnuTabClick(1);
    QLineEdit* search = find<gui::BrowseListWidget>(QStringLiteral("ChanList"))->searchBox();
    ASSERT_NE(search, nullptr);
    // Emptying the database creates an undo step to walk through; the good file holds 40 services.
    testsupport::triggerMenu(*window, QStringLiteral("Vider1"));
    ASSERT_EQ(session->mainDb().serviceCount(), 0);

    search->setFocus();
    ASSERT_TRUE(search->hasFocus());
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session->mainDb().serviceCount(), 40) << "Ctrl+Z in the empty search field undoes the step";
    QTest::keyClick(search, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(session->mainDb().serviceCount(), 0) << "Ctrl+Y redoes it";
    // Ctrl+Shift+Z is also taken as redo; with nothing left to redo the count stays at 0.
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(session->mainDb().serviceCount(), 0) << "nothing left to redo";

    // Typing of its own: the field undoes that first, then the document.
    QTest::keyClicks(search, QStringLiteral("ab"));
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(session->mainDb().serviceCount(), 0);
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session->mainDb().serviceCount(), 40);
}

TEST_F(WindowStateTest, AtItsSmallestTheFavouritesKeepTheirButtonsAndNamesReadable) {
    ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("a.zcn"), goodFile())));
    window->mnuTabClick(2);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The request is held at the minimum size; processEvents lets the layout settle before sizes
    // are read.
    window->resize(1, 1);
    QApplication::processEvents();
    ASSERT_EQ(window->size(), window->minimumSize());

    const QList<QPushButton*> buttons =
        window->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^m?sp(\\d_)?\\d$")));
    ASSERT_EQ(buttons.size(), 15);
    for (const QPushButton* b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->height(), b->minimumSizeHint().height()) << "a button cut in height";
        // Eight pixels beyond the text's advance leave room for the button's frame around the
        // label.
        EXPECT_GT(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << "a label cut in width";
    }
    // The favourite lists shown: their name column holds a usual channel name whole.
    int grids = 0;
    for (const QTableView* v : window->findChildren<QTableView*>()) {
        // Only favourite tables that are visible at the smallest size are checked.
        if (!v->isVisible() || !v->objectName().contains(QStringLiteral("favList"))) {
            continue;
        }
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            const QString h = v->model()->headerData(c, Qt::Horizontal).toString();
            // The name column header is "Nom" or "Name", depending on the language in use.
            if (h == QStringLiteral("Nom") || h == QStringLiteral("Name")) {
                ++grids;
                EXPECT_GE(v->columnWidth(c), v->fontMetrics().horizontalAdvance(QStringLiteral("Mediterra Sport")))
                    << v->objectName().toStdString();
            }
        }
    }
    // At least two favourite lists must have shown a name column.
    EXPECT_GE(grids, 2);
}

} // namespace
} // namespace orbedit::testsupport
