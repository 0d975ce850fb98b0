// The window in English, walked as a user walks it: every control, menu, list and grid header, panel title, dialog
// and message is read, and none may hold a French word.
#include "ShellFixture.h"

#include "app/MessageTable.h"
#include "core/ModelConversion.h"
#include "gui/HostWindow.h"
#include "support/MenuEntries.h"
#include "support/U2cPackageWriter.h"
#include "support/UpdateDatabase.h"
#include "update/U2cConversion.h"
#include "update/UpdateMerge.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace orbedit::testsupport {
namespace {

// Accented letters, or words of the French captions and messages of the window.
const QRegularExpression& frenchWords() {
    // Built once and reused for every check: any accented letter in the set, or any listed word as
    // a whole word in any letter case, counts as French.
    static const QRegularExpression re(
        QStringLiteral("[\\x{e0}\\x{e2}\\x{e7}\\x{e8}\\x{e9}\\x{ea}\\x{eb}\\x{ee}\\x{ef}\\x{f4}\\x{f9}\\x{fb}\\x{c9}]|"
                       "\\b(ajout|ajouter|ajoute|supprimer|supprime|modifier|modification|vider|langage|langue|tri|"
                       "trier|tous|toutes|tout|poubelle|sauver|sauvegarder|sauvegarde|abandon|annuler|fermer|ouvrir|"
                       "charger|chargement|fichier|fichiers|mettre|mises|gestion|chaine|chaines|nom|nettoyer|"
                       "rafraichir|grouper|erreur|niveau|favori|favoris|titre|basse|haute|recherche|quitter|outils|"
                       "autres|edition|imprimer|liste|pour|avec|sans|dans|une|des|les|du|attention|polarit)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

class EnglishSweep : public ShellFixture {
protected:
    // Every test starts from the English window with a file open and an update file loaded, so the
    // controls that show update data have content too.
    void SetUp() override {
        ShellFixture::SetUp();
        // Every dialog a command opens passes through this hook: its title is recorded, it is
        // swept, and 0 is returned as its result without waiting for a user.
        user.hooks().dialog = [this](QDialog& d) {
            dialogs.push_back(d.windowTitle());
            sweep(&d, QStringLiteral("dialog"));
            return 0;
        };
        // startUp comes before show and before any file, so every caption the sweeps read was set
        // from the English texts.
        window->startUp();
        window->show();
        core::ChannelDatabase main = makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 5);
        main.normalise();
        ASSERT_TRUE(
            window->openAtStart(writeFile(QStringLiteral("a.zcn"), core::ChannelFileWriter::build(main).bytes)));
        files = {writeFile(QStringLiteral("u.zcn"), core::ChannelFileWriter::build(makeUpdateDatabase(main)).bytes)};
        // files queues the update file for the file dialog that mnuLoad3 opens.
        testsupport::triggerMenu(*window, QStringLiteral("mnuLoad3"));
        ASSERT_TRUE(session->hasUpdateFile());
    }

    // Tags are stripped and &nbsp; becomes a space first, so rich text such as <b>Apply</b> is
    // matched on its words alone.
    void check(const QString& where, QString text) {
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")))
            .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        if (frenchWords().match(text).hasMatch()) {
            hits << where + QStringLiteral(": ") + text;
        }
    }

    // Every text a widget and its children show the user; list entries and grid cells are data, not the window's.
    void sweep(QWidget* root, const QString& context) {
        // findChildren is recursive and includes hidden widgets, so panels out of sight are swept
        // too; root is put first so its own title and tips are read.
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (QWidget* w : all) {
            const QString where = context + QLatin1Char('/') + w->objectName() + QLatin1Char('(') +
                                  QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(')');
            // Widgets named in kData show file data and are skipped entirely.
            if (kData.contains(w->objectName())) {
                continue;
            }
            // Titles are read only from widgets that are windows, such as a dialog or the host
            // window.
            if (w->isWindow()) {
                check(where + QStringLiteral(" title"), w->windowTitle());
            }
            check(where + QStringLiteral(" tip"), w->toolTip());
            check(where + QStringLiteral(" status tip"), w->statusTip());
            // The first cast that matches decides which text is read, so each widget's text is
            // checked once, as its most specific type shows it.
            if (auto* l = qobject_cast<QLabel*>(w)) {
                check(where, l->text());
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                check(where, b->text());
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                check(where, g->title());
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                check(where + QStringLiteral(" placeholder"), e->placeholderText());
            } else if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && !kData.contains(c->objectName())) {
                for (int i = 0; i < c->count(); ++i) {
                    check(where + QStringLiteral(" item"), c->itemText(i));
                }
            } else if (auto* t = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < t->count(); ++i) {
                    check(where + QStringLiteral(" tab"), t->tabText(i));
                    check(where + QStringLiteral(" tab tip"), t->tabToolTip(i));
                }
            } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
                check(where, p->text());
            } else if (auto* v = qobject_cast<QAbstractItemView*>(w);
                       v != nullptr && qobject_cast<QHeaderView*>(w) == nullptr && v->model() != nullptr) {
                for (int c = 0; c < v->model()->columnCount(); ++c) {
                    check(where + QStringLiteral(" header"),
                          v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
                    check(where + QStringLiteral(" header tip"),
                          v->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
                }
            }
        }
        // Menu entries are QActions, not widgets, so they are swept in a loop of their own;
        // entries whose name starts with mnuRecent are skipped.
        for (QAction* a : root->findChildren<QAction*>()) {
            if (!a->objectName().startsWith(QStringLiteral("mnuRecent"))) {
                check(QStringLiteral("action ") + a->objectName(), a->text());
                check(QStringLiteral("action tip ") + a->objectName(), a->statusTip());
            }
        }
    }

    void sweepWindow(const QString& context) { sweep(window.get(), context); }

    // Runs `open`, which shows the host window, sweeps the host while it shows `tag`'s panel, then closes it.
    void sweepHost(const QString& context, const std::function<void()>& open) {
        // The timer fires in the host window's modal loop once open has shown it; CloseInCommon
        // closes the panel so open returns, and shown records whether the host was visible then.
        bool shown = false;
        QTimer::singleShot(0, &window->hostWindow(), [&] {
            shown = window->hostWindow().isVisible();
            sweep(&window->hostWindow(), context);
            window->CloseInCommon();
        });
        open();
        EXPECT_TRUE(shown) << context.toStdString();
    }

    // An ASSERT here ends only click; the calling test goes on.
    void click(const char* name) {
        auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // Labels and lists that show the file's own data (names, paths).
    const QStringList kData = {QStringLiteral("Path"),        QStringLiteral("lbMerge"),
                               QStringLiteral("StaticText3"), QStringLiteral("StaticText4"),
                               QStringLiteral("cbSortSat"),   QStringLiteral("ComboBox3")};
    // hits collects one line per French text found, with where it was shown; each test prints them
    // all on failure and expects none.
    QStringList hits;
};

TEST_F(EnglishSweep, EveryControlHeaderPanelAndDialogIsEnglish) {
    {
        // The sweep reaches what is out of sight: a French caption planted in a hidden panel is caught.
        QLabel planted(QStringLiteral("Vider la liste"), window->findChild<QWidget*>(QStringLiteral("PanEditTsl")));
        // The planted label is a child of the hidden panel PanEditTsl and must give exactly one
        // hit; it is destroyed at the end of the block, so later sweeps do not see it.
        sweepWindow(QStringLiteral("planted"));
        EXPECT_EQ(hits.size(), 1) << hits.join(QLatin1Char('\n')).toStdString();
        hits.clear();
    }
    // Each of the three tabs is made current before it is swept.
    for (int tab = 1; tab <= 3; ++tab) {
        window->mnuTabClick(tab);
        sweepWindow(QStringLiteral("tab %1").arg(tab));
    }
    // The options: the first entries of the satellite choice and of the additional list are the window's.
    auto* cbSortSat = window->findChild<QComboBox*>(QStringLiteral("cbSortSat"));
    ASSERT_NE(cbSortSat, nullptr);
    check(QStringLiteral("cbSortSat first"), cbSortSat->itemText(0));
    // Each sort choice 5, 6 and 7 refills ComboBox3; only its first entry belongs to the window,
    // the rest shows the file's data.
    for (int kind : {5, 6, 7}) {
        window->findChild<QAbstractButton*>(QStringLiteral("rgSort%1").arg(kind))->click();
        auto* comboBox3 = window->findChild<QComboBox*>(QStringLiteral("ComboBox3"));
        ASSERT_GT(comboBox3->count(), 0);
        check(QStringLiteral("ComboBox3 first"), comboBox3->itemText(0));
    }
    auto* label13 = window->findChild<QLabel*>(QStringLiteral("Label13"));
    // A click on Label13 opens the filter window, which is swept and closed again.
    QTest::mouseClick(label13, Qt::LeftButton);
    ASSERT_TRUE(window->filterWindow().isVisible());
    sweep(&window->filterWindow(), QStringLiteral("filter window"));
    window->filterWindow().close();

    window->mnuTabClick(1);
    // Tab 1 is made current again before its edit buttons are clicked.
    sweepHost(QStringLiteral("add satellite"), [&] { click("BtnAddSat"); });
    sweepHost(QStringLiteral("change satellite"), [&] { click("BtnChangeSat"); });
    sweepHost(QStringLiteral("add transponder"), [&] { click("BtnAddTp"); });
    sweepHost(QStringLiteral("change transponder"), [&] { click("BtnChangeTp"); });
    sweepHost(QStringLiteral("add channel"), [&] { click("BtnAddChan"); });
    // The first channel is made current so Change channel has a channel to open.
    window->findChild<QListView*>(QStringLiteral("ChanListView"))
        ->setCurrentIndex(window->findChild<QListView*>(QStringLiteral("ChanListView"))->model()->index(0, 0));
    sweepHost(QStringLiteral("change channel"), [&] { click("BtnChangeChan"); });

    // The conversions' panels, the about box and the transfer dialog.
    answers = {true};
    // answers and files feed the conversion's question and file dialog; the source file is of
    // another receiver model.
    files = {writeFile(QStringLiteral("src.zcn"), goodFile(core::ReceiverModel::Model2))};
    sweepHost(QStringLiteral("model conversion"),
              [&] { testsupport::triggerMenu(*window, QStringLiteral("mnuConvert")); });
    files = {writeFile(QStringLiteral("pkg.u2c"),
                       u2cPackageFrom(u2cTablesFrom(makeDatabase(core::ReceiverModel::Model1, 2, 4, 8, 1))))};
    answers = {true};
    sweepHost(QStringLiteral("U2C conversion"), [&] { testsupport::triggerMenu(*window, QStringLiteral("mnuLoadU")); });
    testsupport::triggerMenu(*window, QStringLiteral("mnuAbout"));
    answers = {true, true, true};
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad2"));
    // Only the about box and the transfer dialog pass through the dialog hook.
    EXPECT_EQ(dialogs.size(), 2u) << "the about box and the transfer dialog";

    // The clean-up: the options, then the results in the host window.
    click("BtnReset");
    // BtnReset shows the clean-up options in aPanelNet, swept as they stand; BtnStartClean, its
    // question answered yes, shows the results in the host window.
    sweep(window->findChild<QWidget*>(QStringLiteral("aPanelNet")), QStringLiteral("clean-up options"));
    answers = {true};
    sweepHost(QStringLiteral("clean-up results"), [&] { click("BtnStartClean"); });

    // Favourites applied from another file: the report; then the channel list exported.
    files = {writeFile(QStringLiteral("ref.zcn"), goodFile())};
    // Applying the reference file's favourites shows a report in the host window; the status line
    // is read after it.
    sweepHost(QStringLiteral("favourites report"),
              [&] { testsupport::triggerMenu(*window, QStringLiteral("mnuApplyFav")); });
    check(QStringLiteral("status after applying favourites"), window->statusText());
    files = {path(QStringLiteral("list.csv"))};
    testsupport::triggerMenu(*window, QStringLiteral("mnuExportCsv"));
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("list.csv"))));
    check(QStringLiteral("status after the export"), window->statusText());
    // The title and filter of every file dialog requested so far are checked too.
    for (const app::FileDialogRequest& r : fileRequests) {
        check(QStringLiteral("file dialog"), QString::fromStdString(r.title + " " + r.filter));
    }

    EXPECT_TRUE(hits.isEmpty()) << hits.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EnglishSweep, EveryMessageIsEnglish) {
    // The message table after the built-in English file: every text it gives the commands.
    for (const auto& [key, english] : app::MessageTable::englishTexts()) {
        // Each key of the built-in English texts is looked up through the session's table, so a
        // key the table answers in French is caught.
        check(QString::fromStdString("message " + key), QString::fromStdString(session->messages().text(key)));
    }
    // Texts the update and conversion commands produce, as the window shows them.
    const app::MessageTable& table = session->messages();
    // Each notice carries a text, a title and a status, each localized through the table as the
    // window shows them.
    for (const core::Notice& n : {update::U2cConversion::outputRefused(), update::U2cConversion::updateFileRefused(),
                                  core::ModelConversion::outputRefused()}) {
        check(QStringLiteral("notice"), QString::fromStdString(table.localized(n.text)));
        check(QStringLiteral("notice title"), QString::fromStdString(table.localized(n.title)));
        check(QStringLiteral("notice status"), QString::fromStdString(table.localized(n.status)));
    }
    check(QStringLiteral("merge limit"),
          QString::fromStdString(table.localized(update::UpdateMerge::satelliteLimitText())));

    // The scan-table import's file dialog (left unanswered).
    const std::size_t asked = fileRequests.size();
    // nullopt answers the file dialog as cancelled, so only the request is recorded.
    files = {std::nullopt};
    testsupport::triggerMenu(*window, QStringLiteral("mnuImportScan"));
    ASSERT_EQ(fileRequests.size(), asked + 1) << "the import asks for its table";

    // Messages as commands raise them: refused files, questions, the dialogs' titles and filters.
    std::vector<std::uint8_t> broken = goodFile();
    // XOR with 0xFF flips every bit of the last byte, so the file no longer holds the bytes
    // goodFile wrote.
    broken.back() ^= 0xFF;
    answers = {true, true, true};
    // The two loads below take the queued files in order: the altered file first, then a file with
    // a .txt name; answers covers the questions they raise.
    files = {writeFile(QStringLiteral("crc.zcn"), broken), writeFile(QStringLiteral("list.txt"), goodFile())};
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad1"));
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad1"));
    // 100 bytes of 1 are given as the package to convert.
    files = {writeFile(QStringLiteral("bad.u2c"), std::vector<std::uint8_t>(100, 1))};
    testsupport::triggerMenu(*window, QStringLiteral("mnuConvertU"));
    // A folder with a .zcn name is given as the save target, so the save cannot write a file
    // there.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.zcn")));
    files = {path(QStringLiteral("folder.zcn"))};
    testsupport::triggerMenu(*window, QStringLiteral("mnuSave1"));
    testsupport::triggerMenu(*window, QStringLiteral("Vider1"));
    // A save question, if one is asked, gets Cancel; the assertions below require at least one.
    saveChoices = {app::SaveChoice::Cancel};
    files = {writeFile(QStringLiteral("b.zcn"), goodFile())};
    testsupport::triggerMenu(*window, QStringLiteral("mnuLoad1"));
    ASSERT_FALSE(messages.empty());
    ASSERT_FALSE(questions.empty());
    ASSERT_FALSE(saveQuestions.empty());
    // Every message, question and save question raised in this test is checked by its text and its
    // title.
    for (const auto* list : {&messages, &questions, &saveQuestions}) {
        for (const ShownMessage& m : *list) {
            check(QStringLiteral("message"), m.text);
            check(QStringLiteral("message title"), m.title);
        }
    }
    for (const app::FileDialogRequest& r : fileRequests) {
        check(QStringLiteral("file dialog"), QString::fromStdString(r.title + " " + r.filter));
    }
    // The status line is read last, after the refused commands.
    check(QStringLiteral("status"), window->statusText());
    EXPECT_TRUE(hits.isEmpty()) << hits.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace orbedit::testsupport
