// The editing panels in the window, driven offscreen as a user drives them: the buttons and keys beside the lists
// open the panels in the host window, typing and clicking reach the session, Apply writes one step.
#include "ShellFixture.h"

#include "app/EditCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "gui/HostWindow.h"
#include "gui/ServiceRowsMime.h"
#include "gui/edit/ChannelPanelWidget.h"
#include "gui/edit/EditPanels.h"
#include "gui/edit/SatellitePanelWidget.h"
#include "gui/views/BrowseListWidget.h"
#include "support/MenuEntries.h"
#include "support/TestPaths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

namespace orbedit::testsupport {
namespace {

// Each test starts from the window shown with the goodFile content opened, so the lists have
// satellites, transponders and channels to select; panels points at the window's editing panels
// for the whole test.
class EditPanelsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        window->show();
        ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("a.zcn"), goodFile())));
        panels = &window->editPanels();
        ASSERT_NE(panels, nullptr);
    }

    // Every panel opens in this host window, and its shownTag tells which panel it shows, as the
    // tests read it.
    gui::TForm3& host() { return window->hostWindow(); }
    // Looks a child up by object name anywhere under the main window, which reaches the host
    // window's panel fields as well as the lists; it returns null when no child has the name.
    template <typename T> T* find(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
    // Runs `inside` once the host window shows a panel, while `open` waits in the panel's modal loop.
    bool whileShown(const std::function<void()>& open, const std::function<void()>& inside) {
        // ran is set only by the timer, so if open returns without running an event loop the timer
        // has not fired yet and the call reports false.
        bool ran = false;
        // A zero-delay timer fires on the first pass of the event loop, which is the panel's modal
        // loop once open has shown the host window.
        QTimer::singleShot(0, &host(), [&] {
            ran = true;
            inside();
            // Escape closes a panel that inside left open, for example after a failed ASSERT,
            // which returns from the lambda only; without it open would not return.
            if (host().isVisible()) {
                QTest::keyClick(&host(), Qt::Key_Escape);
            }
        });
        open();
        return ran;
    }
    // Each browse list wraps a QListView; key presses and current-index checks go to that inner
    // view.
    QListView* listView(const char* name) const { return find<gui::BrowseListWidget>(name)->view(); }

    gui::EditPanels* panels = nullptr;
};

TEST_F(EditPanelsTest, AChannelAddedThroughThePanelIsOneStepAndSelected) {
    // Selecting transponder 1 gives the new channel a transponder to belong to.
    ASSERT_TRUE(panels->commands().selectTransponder(1));
    // The new service is appended, so its index equals this count; it is used below to read the
    // record back and to look it up in a favourites grid.
    const int before = session->mainDb().serviceCount();
    const bool ran = whileShown([&] { QTest::mouseClick(find<QPushButton>("BtnAddChan"), Qt::LeftButton); },
                                [&] {
                                    // 103 is the tag the channel panel shows under, for Add and
                                    // Change alike in these tests; without startUp the window
                                    // keeps its French captions, hence the French title.
                                    ASSERT_EQ(host().shownTag(), 103);
                                    EXPECT_EQ(host().windowTitle(), QStringLiteral("Ajout Chaîne"));
                                    ASSERT_NE(host().focusWidget(), nullptr);
                                    EXPECT_EQ(host().focusWidget()->objectName(), QStringLiteral("chName"));
                                    // The first letter is typed to show the keys reach the focused
                                    // name field; the accented rest is inserted, giving the name
                                    // Télé Neuf.
                                    QTest::keyClicks(find<QLineEdit>("chName"), QStringLiteral("T"));
                                    find<QLineEdit>("chName")->insert(
                                        QStringLiteral("élé Neuf")); // the test keyboard types ASCII only
                                    auto* serviceId = find<QLineEdit>("serID");
                                    serviceId->selectAll();
                                    // selectAll makes the typing replace the old ID; the field
                                    // drops the letter, so the keys 1, 2, a, 3, 4 leave 1234.
                                    QTest::keyClicks(serviceId, QStringLiteral("12a34"));
                                    EXPECT_EQ(serviceId->text(), QStringLiteral("1234")) << "digits only";
                                    // Ticking the second box must put the new channel into
                                    // favourites grid 1, as grids count from zero.
                                    QTest::mouseClick(find<QCheckBox>("cFav2"), Qt::LeftButton);
                                    find<QRadioButton>("rgType1")->click();
                                    find<QRadioButton>("rgCA0")->click();
                                    // Apply stores the channel, closes the panel and records one
                                    // undo step named Add channel.
                                    QTest::mouseClick(find<QPushButton>("BtnApplyChan"), Qt::LeftButton);
                                    EXPECT_FALSE(host().isVisible()) << "Apply closes the panel";
                                });
    ASSERT_TRUE(ran);
    ASSERT_EQ(session->mainDb().serviceCount(), before + 1);
    const core::ServiceRecord& s = session->mainDb().service(before);
    // The record holds each accented letter as a single byte, while the channel list below shows
    // the same name as text.
    EXPECT_EQ(s.serviceName(), "T\xe9l\xe9 Neuf");
    EXPECT_EQ(s.serviceId(), 1234);
    EXPECT_EQ(s.serviceType(), 2);
    EXPECT_FALSE(s.scrambled());
    // The channel is in the second favourites grid because its box was ticked.
    EXPECT_GE(session->favourites().grid(1).findSlot(before), 0);
    EXPECT_EQ(session->history().undoText(), "Add channel");
    // The Undo menu entry names the same single step.
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuUndo"))->text(), QStringLiteral("Undo Add channel"));
    // The channel list shows the new channel selected.
    QListView* chanList = listView("ChanList");
    // After Apply the channel list's current row is the new channel; its text starts with the name
    // and may carry more after it.
    ASSERT_TRUE(chanList->currentIndex().isValid());
    EXPECT_TRUE(chanList->currentIndex().data().toString().startsWith(QStringLiteral("Télé Neuf")));
}

TEST_F(EditPanelsTest, TheSatellitePanelFollowsItsRadioGroupsAndMasks) {
    ASSERT_TRUE(panels->commands().selectSatellite(1));
    const bool ran = whileShown([&] { QTest::mouseClick(find<QPushButton>("BtnChangeSat"), Qt::LeftButton); },
                                [&] {
                                    // 101 is the satellite panel's tag, for Add and Change alike;
                                    // Change opens it filled from satellite 1.
                                    ASSERT_EQ(host().shownTag(), 101);
                                    EXPECT_EQ(host().windowTitle(), QStringLiteral("Modification Satellite"));
                                    EXPECT_EQ(find<QLineEdit>("eSatName")->text(), QStringLiteral("Sat 1"));
                                    auto* low = find<QLineEdit>("MaskEdit2");
                                    // The LNB group decides whether the frequency masks can be
                                    // edited: User enables the low frequency field, Normal
                                    // disables it and puts back its fixed value.
                                    find<QRadioButton>("rgSatLNB2")->click(); // User
                                    EXPECT_TRUE(low->isEnabled());
                                    find<QRadioButton>("rgSatLNB1")->click(); // Normal
                                    EXPECT_FALSE(low->isEnabled());
                                    EXPECT_EQ(low->text(), QStringLiteral("05150"));
                                    // The port group is enabled with only ports 0 and 1 visible,
                                    // and port 0 is picked.
                                    find<QRadioButton>("rgDiseqc1")->click(); // ToneBurst: two ports
                                    EXPECT_TRUE(find<QWidget>("rgPort")->isEnabled());
                                    EXPECT_TRUE(find<QRadioButton>("rgPort1")->isVisibleTo(find<QWidget>("rgPort")));
                                    EXPECT_FALSE(find<QRadioButton>("rgPort2")->isVisibleTo(find<QWidget>("rgPort")));
                                    EXPECT_TRUE(find<QRadioButton>("rgPort0")->isChecked());
                                    // Motor disables the port group as a whole.
                                    find<QRadioButton>("rgDiseqc4")->click(); // Motor
                                    EXPECT_FALSE(find<QWidget>("rgPort")->isEnabled());
                                    auto* position = find<QLineEdit>("eSatPos");
                                    position->selectAll();
                                    // The mask lets three digits, a comma and one tenth through: 1
                                    // and 3 pass, x is dropped, 0 passes, the comma and 5 pass,
                                    // and 7 is refused after the tenth, leaving 130,5.
                                    QTest::keyClicks(position, QStringLiteral("13x0,57"));
                                    EXPECT_EQ(position->text(), QStringLiteral("130,5")) << "three digits, one tenth";
                                    QTest::mouseClick(find<QPushButton>("BtnApplySat"), Qt::LeftButton);
                                });
    ASSERT_TRUE(ran);
    const core::SatelliteRecord sat = session->mainDb().satellite(1);
    // The position is stored in tenths, so 130,5 becomes 1305; LNB and DiSEqC hold the values of
    // the last radio picked in each group, rgSatLNB1 and rgDiseqc4.
    EXPECT_EQ(sat.position(), 1305);
    EXPECT_EQ(sat.lnbType(), 1);
    EXPECT_EQ(sat.diseqcType(), 4);
    EXPECT_EQ(session->history().undoText(), "Change satellite");
}

// A renamed entry is a replaced row of its list; the list's current row must not wander off to the next entry,
// which would select another satellite (and let the next command act on it).
TEST_F(EditPanelsTest, RenamingKeepsTheEntrySelected) {
    // Channel 1 sets both the satellite and the channel selection, so both renames start from a
    // known entry.
    ASSERT_TRUE(panels->commands().selectChannel(1)); // satellite 1, transponder 1
    // Opens a panel by its button, replaces one field's text and presses Return in it, which
    // applies the panel, as the names read back below show.
    const auto rename = [&](const char* button, const char* field, const QString& text) {
        return whileShown([&] { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); },
                          [&] {
                              find<QLineEdit>(field)->setText(text);
                              QTest::keyClick(find<QLineEdit>(field), Qt::Key_Return);
                          });
    };
    ASSERT_TRUE(rename("BtnChangeSat", "eSatName", QStringLiteral("Sat 1 renamed")));
    EXPECT_EQ(session->mainDb().satellite(1).name(), "Sat 1 renamed");
    // The selected index stays 1 and the list's current row shows the new name, so the row did not
    // move to a neighbour.
    EXPECT_EQ(session->views().selectedSatellite(), 1);
    EXPECT_EQ(listView("SatList")->currentIndex().data().toString(), QStringLiteral("Sat 1 renamed"));
    // The channel is selected again so the channel rename starts from the same selection as the
    // satellite rename.
    ASSERT_TRUE(panels->commands().selectChannel(1));
    ASSERT_TRUE(rename("BtnChangeChan", "chName", QStringLiteral("AAA first")));
    EXPECT_EQ(session->views().state().channel, 1);
    EXPECT_EQ(session->views().selectedSatellite(), 1);
    EXPECT_TRUE(listView("ChanList")->currentIndex().data().toString().startsWith(QStringLiteral("AAA first")));
}

TEST_F(EditPanelsTest, AnEntryThePanelCannotStoreIsSaidAndThePanelStaysOpen) {
    // Insert on the satellite list opens the add satellite panel, as its Add button does.
    ASSERT_TRUE(panels->commands().selectSatellite(0));
    const bool ran = whileShown([&] { QTest::keyClick(listView("SatList"), Qt::Key_Insert); },
                                [&] {
                                    ASSERT_EQ(host().shownTag(), 101);
                                    EXPECT_EQ(host().windowTitle(), QStringLiteral("Ajout Satellite"));
                                    // 190,0 is a position the panel refuses: Apply leaves the
                                    // panel open and shows exactly one message quoting the entry.
                                    find<QLineEdit>("eSatPos")->setText(QStringLiteral("190,0"));
                                    QTest::mouseClick(find<QPushButton>("BtnApplySat"), Qt::LeftButton);
                                    EXPECT_TRUE(host().isVisible());
                                    ASSERT_EQ(messages.size(), 1u);
                                    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("190,0")));
                                    // Cancel closes the panel without recording a step, so nothing
                                    // can be undone.
                                    QTest::mouseClick(find<QPushButton>("BtnCancelSat"), Qt::LeftButton);
                                    EXPECT_FALSE(host().isVisible());
                                });
    ASSERT_TRUE(ran);
    EXPECT_FALSE(session->canUndo());
}

TEST_F(EditPanelsTest, ListKeysAndDoubleClicksOpenThePanelsTheyName) {
    // Channel 3 gives the lists a current transponder and channel for Return and Insert to act on.
    ASSERT_TRUE(panels->commands().selectChannel(3));
    std::vector<int> shown;
    const auto record = [&] { shown.push_back(host().shownTag()); };
    // Return on the transponder list opens the panel with tag 102; Insert on the channel list
    // opens the channel panel, 103.
    EXPECT_TRUE(whileShown([&] { QTest::keyClick(listView("TpList"), Qt::Key_Return); }, record));
    EXPECT_TRUE(whileShown([&] { QTest::keyClick(listView("ChanList"), Qt::Key_Insert); }, record));
    // The general TV grid: a double click on a service row opens the channel panel with the boxes of the lists
    // that hold it.
    auto* tv = find<QAbstractItemView>("TVList");
    ASSERT_NE(tv, nullptr);
    // The cell in column 1 of row 0 is made current and its index is sent as the view's
    // doubleClicked signal, which is what a user's double click emits.
    tv->setCurrentIndex(tv->model()->index(0, 1));
    EXPECT_TRUE(whileShown([&] { emit tv->doubleClicked(tv->currentIndex()); },
                           [&] {
                               record();
                               const edit::ChannelPanel& p = panels->commands().channels().panel();
                               // eTag is read from the commands' panel state, not from the
                               // widgets.
                               EXPECT_EQ(p.eTag, 11);
                               // Box k+1 must be ticked exactly when favourites grid k holds the
                               // service the panel edits.
                               for (int k = 0; k < 5; ++k) {
                                   EXPECT_EQ(find<QCheckBox>(("cFav" + std::to_string(k + 1)).c_str())->isChecked(),
                                             session->favourites().grid(k).findSlot(p.aIndex) >= 0);
                               }
                           }));
    // These are the tags in the order the three panels were opened.
    EXPECT_EQ(shown, (std::vector<int>{102, 103, 103}));
    // Delete asks first; No deletes nothing.
    ASSERT_TRUE(panels->commands().selectChannel(3));
    // answers queues the reply to the next question; false answers No.
    answers = {false};
    QTest::keyClick(listView("ChanList"), Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 1u);
    // The Delete key asks exactly one question, and after No there is no undo step.
    EXPECT_EQ(questions[0].text, QStringLiteral("Do you really want to delete this channel ?"));
    EXPECT_FALSE(session->canUndo());
}

// Opened from a favourites grid, the TV grid, the radio grid or the channel list's Change, the panel ticks every
// list that holds the channel; Apply with nothing changed leaves it in each, and the file saved holds what the
// grids show.
TEST_F(EditPanelsTest, AChannelOpenedFromAnyGridAndAppliedStaysInEveryList) {
    core::ChannelDatabase db = makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 0);
    // Channel 12 gets an empty name for the refusal case at the end of the test.
    db.service(12).setServiceName("");
    // Channel 5 is TV, channel 9 radio; channel 12 has no name.
    const std::vector<std::vector<int>> entries = {{5, 9}, {}, {5}, {}, {9, 5}};
    for (int k = 0; k < 5; ++k) {
        core::FavouriteList list = db.favourites(k);
        list.clear();
        for (int e : entries[static_cast<std::size_t>(k)]) {
            list.append(static_cast<std::uint16_t>(e));
        }
    }
    answers = {true}; // another file replaces the one loaded
    // The database is written to a file and opened like any user file, so the grids show what the
    // file holds.
    ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("lists.zcn"), core::ChannelFileWriter::build(db).bytes)));
    // Collects the slot of every row of the five favourites grids, in row order, so whole grids
    // can be compared before and after an Apply.
    const auto rows = [&] {
        std::vector<std::vector<int>> out(5);
        for (int k = 0; k < 5; ++k) {
            for (const favourites::FavouriteRow& r : session->favourites().grid(k).rows()) {
                out[static_cast<std::size_t>(k)].push_back(r.slot);
            }
        }
        return out;
    };
    const std::vector<std::vector<int>> before = rows();
    ASSERT_EQ(before, (std::vector<std::vector<int>>{{5, 9}, {-1}, {5}, {-1}, {9, 5}})) << "-1: the blank placeholder";

    // The row of a grid that shows `slot`, found through what a drag of it carries.
    const auto rowOf = [](QAbstractItemView* view, int slot) {
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex i = view->model()->index(r, 0);
            // mimeData returns a new object that the caller owns, so unique_ptr frees it; a row
            // matches only when its payload decodes and carries exactly one row with the slot.
            std::unique_ptr<QMimeData> mime(view->model()->mimeData({i}));
            gui::servicerows::Payload p;
            if (mime && gui::servicerows::decode(mime->data(gui::servicerows::kMimeType), p) && p.rows.size() == 1 &&
                p.rows[0].slot == slot) {
                return i;
            }
        }
        return QModelIndex();
    };
    // Each opening names a grid, a slot in it and the boxes expected: slot 5 is in lists 1, 3 and
    // 5, giving true, false, true, false, true; slot 9 is in lists 1 and 5, giving true, false,
    // false, false, true.
    const struct {
        const char* grid;
        int slot;
        std::array<bool, 5> boxes;
    } openings[] = {{"favList3", 5, {true, false, true, false, true}},
                    {"favList1", 9, {true, false, false, false, true}},
                    {"TVList", 5, {true, false, true, false, true}},
                    {"RadioList", 9, {true, false, false, false, true}}};
    for (const auto& o : openings) {
        // SCOPED_TRACE names the grid in any failure during this pass.
        SCOPED_TRACE(o.grid);
        auto* view = find<QAbstractItemView>(o.grid);
        ASSERT_NE(view, nullptr);
        const QModelIndex at = rowOf(view, o.slot);
        ASSERT_TRUE(at.isValid());
        view->setCurrentIndex(at);
        const bool shown =
            whileShown([&] { emit view->doubleClicked(at); },
                       [&] {
                           for (int k = 0; k < 5; ++k) {
                               const auto* box = find<QCheckBox>(("cFav" + std::to_string(k + 1)).c_str());
                               EXPECT_EQ(box->isChecked(), o.boxes[static_cast<std::size_t>(k)]) << "Fav" << k + 1;
                           }
                           // Apply with the boxes as loaded must leave every grid as it was,
                           // neither dropping the channel from a list nor adding it twice.
                           QTest::mouseClick(find<QPushButton>("BtnApplyChan"), Qt::LeftButton);
                       });
        ASSERT_TRUE(shown);
        EXPECT_EQ(rows(), before);
    }
    // The channel list's Change, by Return.
    ASSERT_TRUE(panels->commands().selectChannel(9));
    EXPECT_TRUE(whileShown([&] { QTest::keyClick(listView("ChanList"), Qt::Key_Return); },
                           [&] { QTest::mouseClick(find<QPushButton>("BtnApplyChan"), Qt::LeftButton); }));
    EXPECT_EQ(rows(), before);
    // A channel without a name cannot be ticked into a list: a list would show a row its file never holds.
    ASSERT_TRUE(panels->commands().selectChannel(12));
    messages.clear();
    EXPECT_TRUE(whileShown([&] { QTest::keyClick(listView("ChanList"), Qt::Key_Return); },
                           [&] {
                               // Ticking list 2 for the nameless channel is refused at Apply with
                               // one message and the panel stays open, so whileShown closes it by
                               // Escape.
                               QTest::mouseClick(find<QCheckBox>("cFav2"), Qt::LeftButton);
                               QTest::mouseClick(find<QPushButton>("BtnApplyChan"), Qt::LeftButton);
                               EXPECT_TRUE(host().isVisible()) << "the panel stays open";
                           }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("A channel without a name cannot be in a favourites list")));
    // The grids are unchanged and the session reports no unsaved change, so the refused Apply
    // wrote nothing.
    EXPECT_EQ(rows(), before);
    EXPECT_FALSE(session->isModified());

    // What the count labels show is what the saved file holds.
    ASSERT_TRUE(session->Create_NewFile(path(QStringLiteral("saved.zcn")).toStdString(), false));
    // The session saves to a new file, which is read back by a second reader with no dialogs.
    const auto saved = core::AtomicFile::read(path(QStringLiteral("saved.zcn")).toStdString());
    ASSERT_TRUE(saved);
    core::ChannelDatabase back;
    // Silent answers the reader without any dialog: status texts are dropped and a model choice is
    // answered with the cancel button.
    struct Silent : core::LoadListener {
        void status(const std::string&) override {}
        int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
    } silent;
    ASSERT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, silent).read(*saved, back).ok);
    back.normalise();
    for (int k = 0; k < 5; ++k) {
        const auto* count = window->findChild<QLabel*>(QStringLiteral("lbCount%1").arg(k + 1));
        ASSERT_NE(count, nullptr);
        // Each count label shows the list's size over 500, and list k of the saved file holds as
        // many entries as entries[k].
        EXPECT_EQ(count->text(), QStringLiteral("%1 / 500").arg(entries[static_cast<std::size_t>(k)].size()));
        EXPECT_EQ(back.favourites(k).count(), entries[static_cast<std::size_t>(k)].size());
    }
}

TEST_F(EditPanelsTest, AServiceOfTheUpdateFileShowsOnlyClose) {
    // The panel is driven directly, without the host window: readOnly is set in the commands'
    // panel state and load reads it into the widgets.
    app::ChannelCommands& c = panels->commands().channels();
    c.panel().readOnly = true;
    gui::ChannelPanelWidget* panel = panels->channelPanel();
    panel->load();
    const auto shownIn = [panel](const char* name) {
        return panel->findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(panel);
    };
    // In read-only mode Apply and Cancel are hidden, only the Close button BtnUpCancelChan shows,
    // and the name field cannot be edited.
    EXPECT_FALSE(shownIn("BtnApplyChan"));
    EXPECT_FALSE(shownIn("BtnCancelChan"));
    EXPECT_TRUE(shownIn("BtnUpCancelChan"));
    EXPECT_TRUE(panel->findChild<QLineEdit*>(QStringLiteral("chName"))->isReadOnly());
    // Clearing readOnly and loading again brings Apply back and hides Close, so the mode is read
    // on every load.
    c.panel().readOnly = false;
    panel->load();
    EXPECT_TRUE(shownIn("BtnApplyChan"));
    EXPECT_FALSE(shownIn("BtnUpCancelChan"));
}

TEST_F(EditPanelsTest, TheSatelliteListsContextMenuImportsAScanTable) {
    // The entry is the Extras menu's, offered by the satellite list on a right click.
    QListView* sats = listView("SatList");
    // ActionsContextMenu makes a right click show the list's own actions, so the import entry is
    // offered by being one of them.
    ASSERT_EQ(sats->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* import = testsupport::menuAction(*window, QStringLiteral("mnuImportScan"));
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(sats->actions().contains(import));
    // Without startUp the entry still has its French caption.
    EXPECT_EQ(import->text(), QStringLiteral("Importer les transpondeurs d'une table de scan..."));

    ASSERT_TRUE(panels->commands().selectSatellite(1));
    const int before = session->mainDb().transponderCount();
    // files queues the path the file dialog returns: a scan table in the source tree.
    files = {QString::fromStdString(
        (std::filesystem::path(ORBEDIT_SOURCE_DIR) / "tests/data/scan-tables/Near-19.2E").string())};
    answers = {true}; // the table is for 19.2 E, satellite 1 is elsewhere
    import->trigger();
    // The import asks for one file, starting in the system's DVB-S scan table folder, asks one
    // question, answered yes above, and reports with one information message.
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].initialFolder, "/usr/share/dvb/dvb-s");
    ASSERT_EQ(questions.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, app::MessageKind::Information);
    // The imported transponders are appended after the existing ones, so the first new one has
    // index before and belongs to satellite 1.
    EXPECT_GT(session->mainDb().transponderCount(), before);
    EXPECT_EQ(session->mainDb().transponder(before).satellite(), 1);
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuUndo"))->text(),
              QStringLiteral("Undo Import transponders"));

    // startUp loads the English captions, and the same action now reads in English.
    window->startUp();
    EXPECT_EQ(import->text(), QStringLiteral("Import transponders from scan table..."));
}

TEST_F(EditPanelsTest, TheEnglishFileTranslatesThePanels) {
    // After startUp the panels' buttons and labels read in English.
    window->startUp();
    EXPECT_EQ(find<QPushButton>("BtnApplySat")->text(), QStringLiteral("Apply"));
    EXPECT_EQ(find<QPushButton>("BtnAddChan")->text(), QStringLiteral("Add"));
    EXPECT_EQ(find<QLabel>("lbLowFreq")->text(), QStringLiteral("Low frequency"));
    EXPECT_EQ(find<QPushButton>("BtnUpCancelChan")->text(), QStringLiteral("Close"));
    // The radio items keep their captions: the panels know picks by position.
    EXPECT_EQ(find<QRadioButton>("rgSatWE0")->text(), QStringLiteral("West"));
}

} // namespace
} // namespace orbedit::testsupport
