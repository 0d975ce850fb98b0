/*
 * Tests the two windows that borrow panels from the main window's tabs. The host window takes a
 * panel registered with a tag from tab4, shows it modally and enabled, and focuses its focus
 * proxy. When it closes, the panel goes back to tab4 hidden and disabled. ShowInCommon blocks in
 * the host's modal loop, so each test schedules its checks and the closing key or click with
 * zero-delay timers that run inside that loop. The filter window moves panOpt out of tab5 and back
 * each time it is toggled or closed.
 */
#include "ShellFixture.h"

#include "gui/HostWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace orbedit::testsupport {
namespace {

using gui::TForm3;

class ShellHostWindowTest : public ShellFixture {
protected:
    // A panel whose first field in focus order is not the one it names first (its focus proxy), so focusing that
    // one is visible.
    QWidget* makePanel(const QString& name, int tag, const QString& field) {
        auto* panel = new QWidget;
        panel->setObjectName(name);
        panel->setWindowTitle(name);
        auto* layout = new QVBoxLayout(panel);
        auto* other = new QLineEdit(panel);
        other->setObjectName(QStringLiteral("other"));
        layout->addWidget(other);
        if (!field.isEmpty()) {
            auto* f = new QLineEdit(panel);
            f->setObjectName(field);
            layout->addWidget(f);
            // Making the named field the focus proxy lets the test tell whether the host focused
            // it rather than "other", which comes first in focus order.
            panel->setFocusProxy(f);
        }
        auto* apply = new QPushButton(QStringLiteral("Apply"), panel);
        apply->setObjectName(QStringLiteral("apply"));
        layout->addWidget(apply);
        // Registration puts the panel in tab4, disabled, which is where the host takes it from and
        // returns it to.
        window->addHostedPanel(panel, tag);
        return panel;
    }

    TForm3& host() { return window->hostWindow(); }
};

struct FocusCase {
    int tag;
    const char* panel;
    const char* field;
    const char* focused;
};

// The tag 0 case has no named field, so focus falls to the first field in focus order, "other".
const FocusCase kFocusCases[] = {
    {101, "PanEditSat", "eSatName", "eSatName"},
    {102, "PanEditTsl", "EditFreq", "EditFreq"},
    {103, "PanEditChan", "chName", "chName"},
    {0, "PanPrint", "", "other"},
};

TEST_F(ShellHostWindowTest, ShowsThePanelModallyFocusesItsFirstFieldAndClosesOnEsc) {
    window->show();
    for (const FocusCase& c : kFocusCases) {
        SCOPED_TRACE(c.panel);
        QWidget* panel = makePanel(QString::fromLatin1(c.panel), c.tag, QString::fromLatin1(c.field));
        EXPECT_EQ(panel->parentWidget(), window->tab4());
        EXPECT_FALSE(panel->isEnabled());

        bool inside = false;
        // Runs inside the modal loop of the ShowInCommon call below; inside being true afterwards
        // proves the checks ran at all.
        QTimer::singleShot(0, &host(), [&] {
            inside = true;
            EXPECT_TRUE(host().isVisible());
            EXPECT_TRUE(host().isModal());
            EXPECT_EQ(host().shownTag(), c.tag);
            EXPECT_EQ(panel->parentWidget(), &host());
            EXPECT_TRUE(panel->isVisible());
            EXPECT_TRUE(panel->isEnabled());
            ASSERT_NE(host().focusWidget(), nullptr);
            EXPECT_EQ(host().focusWidget()->objectName(), QString::fromLatin1(c.focused));
            // Esc closes the host, which ends the modal loop and lets ShowInCommon return.
            QTest::keyClick(&host(), Qt::Key_Escape);
        });
        window->ShowInCommon(panel, c.tag);
        EXPECT_TRUE(inside);
        EXPECT_FALSE(host().isVisible());
        EXPECT_EQ(panel->parentWidget(), window->tab4());
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(panel->isEnabled());
        EXPECT_EQ(host().shownTag(), 0);
    }
}

TEST_F(ShellHostWindowTest, PanelsCloseThemselvesAndShowInCommonReplacesTheShownPanel) {
    window->show();
    QWidget* a = makePanel(QStringLiteral("PanEditSat"), 101, QStringLiteral("eSatName"));
    QWidget* b = makePanel(QStringLiteral("PanEditTsl"), 102, QStringLiteral("EditFreq"));
    // Apply on b calls CloseInCommon, as a panel's own button would, so b closes itself.
    QObject::connect(b->findChild<QPushButton*>(QStringLiteral("apply")), &QPushButton::clicked, window.get(),
                     [this] { window->CloseInCommon(); });

    // Runs in a's modal loop. Showing b there replaces a, and the inner timer then runs in b's
    // loop, where the apply click closes the host so both ShowInCommon calls return.
    QTimer::singleShot(0, &host(), [&] {
        // A second panel while the first is shown: the first goes back at once.
        QTimer::singleShot(0, &host(), [&] {
            EXPECT_EQ(host().shownPanel(), b);
            EXPECT_EQ(a->parentWidget(), window->tab4());
            QTest::mouseClick(b->findChild<QPushButton*>(QStringLiteral("apply")), Qt::LeftButton);
        });
        window->ShowInCommon(b, 102);
    });
    window->ShowInCommon(a, 101);
    EXPECT_FALSE(host().isVisible());
    EXPECT_EQ(a->parentWidget(), window->tab4());
    EXPECT_EQ(b->parentWidget(), window->tab4());
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
}

TEST_F(ShellHostWindowTest, SessionPanelRequestsFindThePanelByTag) {
    window->show();
    QWidget* panel = makePanel(QStringLiteral("PanEditChan"), 103, QStringLiteral("chName"));
    int shownTag = -1;
    QTimer::singleShot(0, &host(), [&] {
        shownTag = host().shownTag();
        // Closing from inside the loop is what lets showPanel below return.
        host().CloseInCommon();
    });
    // Goes through GuiUser rather than the window, which must still find the registered panel by
    // its tag 103.
    user.showPanel(103);
    EXPECT_EQ(shownTag, 103);
    EXPECT_EQ(panel->parentWidget(), window->tab4());
}

TEST_F(ShellHostWindowTest, FilterPanelMovesBetweenItsContainerAndTheFilterWindow) {
    // panOpt starts as a child of tab5, and toggling it off must return it there.
    auto* panOpt = new QWidget(window->tab5());
    panOpt->setObjectName(QStringLiteral("panOpt"));
    gui::TForm6& filter = window->filterWindow();
    EXPECT_EQ(filter.windowTitle(), QStringLiteral("Filter and Tri Options"));
    filter.togglePanel(panOpt);
    EXPECT_TRUE(filter.isVisible());
    EXPECT_EQ(panOpt->parentWidget(), &filter);
    filter.togglePanel(panOpt);
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(panOpt->parentWidget(), window->tab5());

    filter.togglePanel(panOpt);
    // Esc closes the filter window as the second toggle did, handing the panel back and leaving it
    // enabled, unlike hosted panels, which rest disabled.
    QTest::keyClick(&filter, Qt::Key_Escape);
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(panOpt->parentWidget(), window->tab5());
    EXPECT_TRUE(panOpt->isEnabled());
}

} // namespace
} // namespace orbedit::testsupport
