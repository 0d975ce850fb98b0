/*
 * Tests language files from parsing to the running window. A parsed file gives windows of
 * controls, matched to widgets by object name regardless of case. Captions, hints and item lists
 * are applied to labels, buttons, tabs, group boxes, combo boxes, menus and actions. A Various
 * section and non-widget names feed the message table. Malformed documents yield nothing and a
 * reason, and the bundled English file must reproduce the built-in English texts. The command
 * tests drive the language menu item through the fixture's file hook. They check the dialog
 * request, the translated window and title, the path stored in Pexa.ini, the reason label kept
 * after a failure, and that a cancelled dialog changes nothing.
 */
#include "ShellFixture.h"
#include "support/MenuEntries.h"

#include "app/MessageTable.h"
#include "gui/HostWindow.h"
#include "gui/LanguageFile.h"
#include "gui/ShellFolders.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace orbedit::testsupport {
namespace {

using gui::LanguageFile;
using gui::Translator;

// A window with one control of each kind a language file addresses.
struct SampleWindow {
    // Each widget starts with a French caption, so any caption the sample file changes shows up.
    SampleWindow() {
        root.setObjectName(QStringLiteral("fmMain"));
        auto* layout = new QVBoxLayout(&root);
        label = new QLabel(QStringLiteral("Nom"), &root);
        label->setObjectName(QStringLiteral("Label1"));
        button = new QPushButton(QStringLiteral("Appliquer"), &root);
        button->setObjectName(QStringLiteral("BtnApplySat"));
        tabs = new QTabWidget(&root);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Tab1"));
        // The tab page's name, Tab1, is what the file addresses to set the tab's text in the tab
        // widget.
        tabs->addTab(page, QStringLiteral("Edition"));
        group = new QGroupBox(QStringLiteral("Tri"), &root);
        group->setObjectName(QStringLiteral("rgTri"));
        auto* groupLayout = new QVBoxLayout(group);
        // The radio buttons have no names; the file reaches them only through rgTri's Items by
        // index.
        for (const char* t : {"Tous", "Satellite sélectionné"}) {
            auto* r = new QRadioButton(QString::fromUtf8(t), group);
            groupLayout->addWidget(r);
            radios << r;
        }
        combo = new QComboBox(&root);
        combo->setObjectName(QStringLiteral("ComboBox1"));
        combo->addItems({QStringLiteral("un"), QStringLiteral("deux")});
        // The menu is a child of root with no layout, so lookup by name still finds it and its
        // action.
        menu = new QMenu(QStringLiteral("Fichiers"), &root);
        menu->setObjectName(QStringLiteral("mnuFile"));
        action = menu->addAction(QStringLiteral("Ouvrir"));
        action->setObjectName(QStringLiteral("mnuLoad1"));
        // An explicit initializer_list lets pointers of different widget types be iterated as
        // QWidget*.
        for (QWidget* w : std::initializer_list<QWidget*>{label, button, tabs, group, combo}) {
            layout->addWidget(w);
        }
    }

    QWidget root;
    QLabel* label;
    QPushButton* button;
    QTabWidget* tabs;
    QGroupBox* group;
    QList<QRadioButton*> radios;
    QComboBox* combo;
    QMenu* menu;
    QAction* action;
};

// The names are in mixed case (FMMAIN, label1, TAB1, RgTri), and RgTri appears twice, once for its
// caption and once for items. Item 7 has no button, ComboBox1 sets only index 1, a hint carries an
// encoded CR LF, one name matches no widget, and Opd1_1 is no widget but a label caption for the
// message table.
const char* const kSampleFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<Translation>
  <FMMAIN>
    <label1 Caption="Name" Hint="The satellite's name"/>
    <BtnApplySat Caption="Apply"/>
    <TAB1 Caption=" General editing "/>
    <RgTri Caption=" Show "/>
    <RgTri>
      <Items>
        <Item Index="0" Value="All satellites"/>
        <Item Index="1" Value="Selected satellite"/>
        <Item Index="7" Value="beyond the buttons"/>
      </Items>
    </RgTri>
    <ComboBox1><Items><Item Index="1" Value="two"/></Items></ComboBox1>
    <mnuFile Caption="Files"/>
    <mnuLoad1 Caption="Open a ZCN File" Hint="first&#13;&#10;second"/>
    <NoSuchControl Caption="ignored"/>
    <Opd1_1 Caption="Channel lists"/>
    <Various>
      <Item Name="v_002" Value="Model: "/>
      <Item Name="V_028" Value="Saved."/>
      <Item Name="not_a_key" Value="ignored"/>
    </Various>
  </FMMAIN>
</Translation>
)";

TEST(ShellLanguageFile, AppliesByNameRegardlessOfCase) {
    SampleWindow w;
    const auto file = LanguageFile::parse(kSampleFile);
    ASSERT_TRUE(file.has_value());
    const gui::LanguageWindow* window = file->window(QStringLiteral("fmMain"));
    ASSERT_NE(window, nullptr);
    // apply returns how many texts it set; more than zero shows the case-insensitive lookup
    // matched.
    EXPECT_GT(Translator::apply(*window, &w.root), 0);

    EXPECT_EQ(w.label->text(), QStringLiteral("Name"));
    EXPECT_EQ(w.label->toolTip(), QStringLiteral("The satellite's name"));
    EXPECT_EQ(w.button->text(), QStringLiteral("Apply"));
    EXPECT_EQ(w.tabs->tabText(0), QStringLiteral(" General editing "));
    EXPECT_EQ(w.group->title(), QStringLiteral(" Show "));
    EXPECT_EQ(w.radios[0]->text(), QStringLiteral("All satellites"));
    EXPECT_EQ(w.radios[1]->text(), QStringLiteral("Selected satellite"));
    // Index 0 is absent from the file, so that item keeps its own text.
    EXPECT_EQ(w.combo->itemText(0), QStringLiteral("un"));
    EXPECT_EQ(w.combo->itemText(1), QStringLiteral("two"));
    EXPECT_EQ(w.menu->title(), QStringLiteral("Files"));
    EXPECT_EQ(w.action->text(), QStringLiteral("Open a ZCN File"));
    // An action's hint goes to its status tip, while a widget's hint goes to its tool tip; the
    // encoded CR LF comes through as "\r\n".
    EXPECT_EQ(w.action->statusTip(), QStringLiteral("first\r\nsecond"));

    app::MessageTable messages;
    Translator::applyMessages(*file, window, messages);
    EXPECT_EQ(messages.text("v_002"), "Model: ");
    // V_028 in the file is found under the lowercase key v_028, while not_a_key is not stored at
    // all.
    EXPECT_EQ(messages.text("v_028"), "Saved.");
    EXPECT_FALSE(messages.hasKey("not_a_key"));
    // Opd1_1 is stored as the label caption opd1_1.
    EXPECT_EQ(messages.labelCaption("opd1_1"), "Channel lists");
    // Keys the file leaves out keep their text.
    EXPECT_EQ(messages.text("v_001"), app::MessageTable().text("v_001"));
}

TEST(ShellLanguageFile, FileWithoutVariousKeepsTheMessageTable) {
    const auto file = LanguageFile::parse(R"(<Translation><fmMain><Label1 Caption="x"/></fmMain></Translation>)");
    ASSERT_TRUE(file.has_value());
    // With no Various element, applyMessages leaves texts already in the table as they are.
    EXPECT_FALSE(file->hasVarious);
    app::MessageTable messages;
    messages.setText("v_003", "kept");
    Translator::applyMessages(*file, file->window(QStringLiteral("fmMain")), messages);
    EXPECT_EQ(messages.text("v_003"), "kept");
}

TEST(ShellLanguageFile, MalformedDocumentsYieldNothing) {
    // Empty input, a mismatched end tag, an unclosed root, a wrong root, text that is not XML and
    // two roots must each fail with a non-empty reason.
    const char* const cases[] = {
        "",
        "<Translation><fmMain><Label1 Caption=\"x\"></fmMain></Translation>",
        "<Translation><fmMain/>",
        "<Other><fmMain/></Other>",
        "not xml at all",
        "<Translation/><Translation/>",
    };
    for (const char* c : cases) {
        QString error;
        EXPECT_FALSE(LanguageFile::parse(QByteArray(c), &error).has_value()) << c;
        EXPECT_FALSE(error.isEmpty()) << c;
    }
}

TEST(ShellLanguageFile, DefaultEnglishFileNamesTheListedElements) {
    // Registers the resources so that the :/orbedit path below can be opened.
    gui::initResources();
    QFile f(QStringLiteral(":/orbedit/English.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto file = LanguageFile::parse(f.readAll());
    ASSERT_TRUE(file.has_value());
    const gui::LanguageWindow* window = file->window(QStringLiteral("fmMain"));
    ASSERT_NE(window, nullptr);
    QSet<QString> names;
    for (const gui::LanguageControl& c : window->controls) {
        names.insert(c.name);
    }
    // The elements the window has always had, and those of the editor's own (panels, recent files, undo).
    EXPECT_GE(names.size(), 131);
    for (const char* n : {"age1", "mnuLoad1", "Opd5_2", "RgTri", "rgTri", "UnGroupBtn", "STab4", "favList6"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    }
    app::MessageTable messages;
    Translator::applyMessages(*file, window, messages);
    // Applying the bundled file must leave every built-in English text and label caption exactly
    // as it was.
    for (const auto& [key, text] : app::MessageTable::englishTexts()) {
        EXPECT_EQ(messages.text(key), text) << key;
    }
    for (const auto& [label, caption] : app::MessageTable::englishLabelCaptions()) {
        EXPECT_EQ(messages.labelCaption(label), caption) << label;
    }
}

class ShellLanguageCommandTest : public ShellFixture {
protected:
    QString writeText(const QString& name, const QByteArray& text) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
};

TEST_F(ShellLanguageCommandTest, LanguageCommandTranslatesAndRemembersTheFile) {
    // Opening a channel file first gives the title a model part, which shows the translated v_002
    // text.
    window->startUp();
    window->openAtStart(writeFile(QStringLiteral("a.zcn"), goodFile()));
    const QString file = writeText(QStringLiteral("Lang/Test.xml"), R"(<Translation><fmMain>
        <Tab1 Caption="Uno"/><Tab2 Caption="Due"/><Tab3 Caption="Tre"/>
        <Various><Item Name="v_002" Value="Modello: "/></Various>
      </fmMain></Translation>)");
    files.push_back(file);
    testsupport::triggerMenu(*window, QStringLiteral("mnuLang"));

    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].filter, "Language Files (*.xml)|*.XML");
    EXPECT_EQ(fileRequests[0].title, "Open Language File");
    // The dialog starts in the Lang folder under the temporary program folder and proposes no file
    // name.
    EXPECT_EQ(fileRequests[0].initialFolder, path(QStringLiteral("Lang")).toStdString());
    EXPECT_EQ(fileRequests[0].fileName, "");
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuTab2"))->text(), QStringLiteral("Due"));
    // The translated v_002 text goes into the title with its trailing space kept.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("a.zcn[*] - V.O.R.N ZUX+ v3.00 - Modello:  LUMEN/LUMEN E"));

    // A fresh reader shows the chosen path was written to Pexa.ini, not just kept in memory.
    gui::ShellSettings stored(path(QStringLiteral("Pexa.ini")));
    stored.read();
    EXPECT_EQ(stored.languageFile(), file);
}

TEST_F(ShellLanguageCommandTest, MalformedFileChangesNothingAndIsReportedOnce) {
    window->startUp();
    const QString before = testsupport::menuAction(*window, QStringLiteral("mnuLoad1"))->text();
    const std::string v001 = session->messages().text("v_001");
    // Various is never closed, so parsing fails, and the mnuLoad1 caption before it must not be
    // applied either.
    const QString broken =
        writeText(QStringLiteral("Lang/Broken.xml"), "<Translation><fmMain><mnuLoad1 Caption=\"Changed\"/><Various>");
    files.push_back(broken);
    testsupport::triggerMenu(*window, QStringLiteral("mnuLang"));
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuLoad1"))->text(), before);
    EXPECT_EQ(session->messages().text("v_001"), v001);
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Language file not applied: Broken.xml")));
    // The failure reaches the message hook exactly once.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Language file not applied: Broken.xml: ")));

    // The next status text does not hide why: that stays beside it until a language file is applied.
    auto* why = window->findChild<QLabel*>(QStringLiteral("lbLangError"));
    ASSERT_NE(why, nullptr);
    window->setStatusText(QStringLiteral("Idle"));
    // Calling translateWith directly shows a failure that leaves a later status text alone, while
    // lbLangError still shows the reason.
    EXPECT_FALSE(window->translateWith(broken));
    EXPECT_EQ(window->statusText(), QStringLiteral("Idle"));
    EXPECT_FALSE(why->isHidden());
    EXPECT_TRUE(why->text().startsWith(QStringLiteral("Language file not applied: Broken.xml")));
    // A file that applies hides the reason label.
    EXPECT_TRUE(window->translateWith(path(QStringLiteral("Lang/English.xml"))));
    EXPECT_TRUE(why->isHidden());

    gui::ShellSettings stored(path(QStringLiteral("Pexa.ini")));
    stored.read();
    // A file that failed is not stored as the language file.
    EXPECT_NE(stored.languageFile(), broken);
}

TEST_F(ShellLanguageCommandTest, TranslationReachesWidgetsAddedLater) {
    // The button is added under tab page 1 before startUp, and the translation during startUp
    // still reaches it by its name.
    auto* late = new QPushButton(QStringLiteral("Ajouter"), window->tabPage(1));
    late->setObjectName(QStringLiteral("BtnAddSat"));
    window->startUp();
    EXPECT_EQ(late->text(), QStringLiteral("Add"));
}

// A field's caption is its empty hint: French as built, the file's after a language file, and typed text stays.
TEST_F(ShellLanguageCommandTest, SearchFieldsHintInTheWindowsLanguage) {
    // Before startUp the fields' empty hints are the built-in French ones.
    const QList<QLineEdit*> fields = {window->findChild<QLineEdit*>(QStringLiteral("ChanListSearch")),
                                      window->findChild<QLineEdit*>(QStringLiteral("GridSearch"))};
    for (QLineEdit* field : fields) {
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->placeholderText().startsWith(QStringLiteral("Rechercher"))) << field->objectName().toStdString();
    }
    window->startUp();
    // Text typed before the language changes must stay, with only the empty hint replaced.
    fields[0]->setText(QStringLiteral("arte"));
    files.push_back(writeText(QStringLiteral("Lang/Test.xml"), R"(<Translation><fmMain>
        <ChanListSearch Caption="Cerca"/><GridSearch Caption="Cerca"/></fmMain></Translation>)"));
    testsupport::triggerMenu(*window, QStringLiteral("mnuLang"));
    for (QLineEdit* field : fields) {
        EXPECT_EQ(field->placeholderText(), QStringLiteral("Cerca")) << field->objectName().toStdString();
    }
    EXPECT_EQ(fields[0]->text(), QStringLiteral("arte"));
}

TEST_F(ShellLanguageCommandTest, CancellingTheLanguageDialogChangesNothing) {
    // Without startUp and with no queued file, the dialog returns nullopt. No settings file is
    // written and the menu keeps its built-in French caption.
    testsupport::triggerMenu(*window, QStringLiteral("mnuLang"));
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Pexa.ini"))));
    EXPECT_EQ(testsupport::menuAction(*window, QStringLiteral("mnuLoad1"))->text(),
              QStringLiteral("Ouvrir un fichier ZCN..."));
}

TEST_F(ShellLanguageCommandTest, TheUpdateTabsFirstHeaderFollowsTheLanguage) {
    window->startUp();
    ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("a.zcn"), goodFile())));
    // After startUp, the header of the empty transponder list shows the English "Transponders".
    const auto* emptyUpdateHeader = window->findChild<QLabel*>(QStringLiteral("M_TpListHeader"));
    ASSERT_NE(emptyUpdateHeader, nullptr);
    EXPECT_EQ(emptyUpdateHeader->text(), QStringLiteral("Transponders"));
}

} // namespace
} // namespace orbedit::testsupport
