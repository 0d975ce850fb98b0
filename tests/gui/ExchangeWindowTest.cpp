// Files > "Apply favourites from another file..." and "Export channel list..." in the window, offscreen: the
// report in the host window with its table and the copy button, the status bar, and the English captions.
#include "ShellFixture.h"
#include "support/MenuEntries.h"

#include "app/ExchangeCommands.h"
#include "gui/HostWindow.h"
#include "gui/exchange/FavouriteReportModel.h"
#include "gui/exchange/FavouriteReportPanel.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace orbedit::testsupport {
namespace {

class ExchangeWindowTest : public ShellFixture {
protected:
    // The window, session, file answers, recorded requests and messages used below all come from
    // ShellFixture.
    gui::TForm3& host() { return window->hostWindow(); }
    // Looks the button up by object name anywhere under the window; a missing button fails the
    // test, but the ASSERT returns only from click, so the caller keeps running.
    void click(const char* name) {
        auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A file of 40 services without lists, and a reference whose list 2 holds 12 and a channel the file lacks.
    QString reference() {
        // The reference has one service more than the opened file (41 against 40), so slot 40
        // exists only here; the new name and id keep it from matching anything in the file.
        core::ChannelDatabase ref = makeDatabase(core::ReceiverModel::Model1, 3, 12, 41, 0);
        ref.service(40).setServiceName("Extra");
        ref.service(40).setServiceId(7777);
        // favourites(1) is zero-based, so this is the list shown as "List 2": entries 12 and 40
        // give the "1 of 2 entries matched" checked below.
        ref.favourites(1).setTitle("Sport");
        ref.favourites(1).append(12);
        ref.favourites(1).append(40);
        return writeFile(QStringLiteral("ref.zcn"), core::ChannelFileWriter::build(ref).bytes);
    }
};

TEST_F(ExchangeWindowTest, TheReportShowsWhatWasNotFoundAndCopiesItself) {
    window->startUp(); // English
    ASSERT_TRUE(window->openAtStart(
        writeFile(QStringLiteral("a.zcn"),
                  core::ChannelFileWriter::build(makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 0)).bytes)));
    window->show();
    auto* panel = window->findChild<gui::FavouriteReportPanel*>(QStringLiteral("PanFavReport"));
    ASSERT_NE(panel, nullptr);
    // Fatal mode aborts as soon as the panel's model breaks an item-model rule while the report
    // fills it.
    QAbstractItemModelTester tester(panel->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The path handed back when the menu command asks for a file; its request title is checked
    // after the menu call.
    files = {reference()};
    bool shown = false;
    // A zero-delay timer runs these checks while triggerMenu is still showing the report; clicking
    // the close button at the end lets that call return, after which the host is expected hidden.
    QTimer::singleShot(0, &host(), [&] {
        shown = true;
        EXPECT_EQ(host().shownPanel(), panel);
        EXPECT_EQ(host().windowTitle(), QStringLiteral("Favourites applied from ref.zcn"));
        EXPECT_EQ(window->statusText(), QStringLiteral("Favourites applied: 1 of 2 entries matched."));
        EXPECT_TRUE(panel->listsLabel()->text().contains(QStringLiteral("List 2: 1 of 2 entries matched")));
        EXPECT_EQ(panel->table()->accessibleName(), QStringLiteral("Entries not found or found by their name alone"));
        const QAbstractItemModel* m = panel->table()->model();
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Name"));
        // The single unmatched row: list 2, its second entry, the slot-40 service named Extra,
        // reported as not found.
        EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("2"));
        EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("2"));
        EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("Extra"));
        EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("Sat 1 1.5W"));
        EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("Not found"));
        click("BtnCopyFavReport");
        // The copy button must put exactly the command layer's report text on the clipboard.
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), session->exchangeCommands().report().text());
        EXPECT_EQ(window->statusText(), QStringLiteral("The report is on the clipboard."));
        click("BtnCloseFavReport");
    });
    testsupport::triggerMenu(*window, QStringLiteral("mnuApplyFav"));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(host().isVisible());
    EXPECT_EQ(fileRequests.back().title, "Apply favourites from another file");
    // Only the matched entry 12 is kept in list 2, and its caption takes the reference title.
    EXPECT_EQ(session->favourites().grid(1).entrySlots(), (std::vector<int>{12}));
    EXPECT_EQ(session->favourites().caption(1), "Fav2 - Sport");
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuUndo"))->text(),
              QStringLiteral("Undo Apply favourites from ref.zcn"));
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuApplyFav"))->text(),
              QStringLiteral("Apply favourites from another file..."));
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuExportCsv"))->text(),
              QStringLiteral("Export channel list..."));

    // Export asks for a file too; its CSV must equal what the command layer builds.
    files = {path(QStringLiteral("list.csv"))};
    testsupport::triggerMenu(*window, QStringLiteral("mnuExportCsv"));
    QFile csv(path(QStringLiteral("list.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().toStdString(), session->exchangeCommands().channelListCsv());
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Channel list exported to ")));
}

// No startUp call here, and every caption checked is the French one.
TEST_F(ExchangeWindowTest, TheWindowsOwnCaptionsAreFrench) {
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuApplyFav"))->text(),
              QStringLiteral("Appliquer les favoris d'un autre fichier..."));
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuExportCsv"))->text(),
              QStringLiteral("Exporter la liste des chaînes..."));
    // With no file open, export only raises a single message instead of asking for a path.
    testsupport::triggerMenu(*window, QStringLiteral("mnuExportCsv"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Pas de fichier chaîne en mémoire..."));
}

} // namespace
} // namespace orbedit::testsupport
