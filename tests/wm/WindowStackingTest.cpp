// Message boxes under a real window manager: a box raised while a panel is shown in the host window must be the
// active window and on top of every other, so that a mouse user can answer it.
#include "VirtualDesktop.h"
#include "gui/ShellFixture.h"

#include "gui/HostWindow.h"
#include "support/MenuEntries.h"
#include "support/U2cPackageWriter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace orbedit::testsupport {

extern QString g_noDesktop;

namespace {

class WindowStackingTest : public ShellFixture {
protected:
    void SetUp() override {
        if (!g_noDesktop.isEmpty()) {
            GTEST_SKIP() << "no window manager to test with: " << g_noDesktop.toStdString();
        }
        ShellFixture::SetUp();
        // Real boxes; only the file dialogs are answered by the test.
        user.hooks().message = nullptr;
        user.hooks().question = nullptr;
        ASSERT_TRUE(window->openAtStart(writeFile(QStringLiteral("main.zcn"), goodFile())));
        window->show();
        ASSERT_TRUE(waitFor([&] { return VirtualDesktop::stacking().active == window->winId(); }))
            << "the main window never became active";
    }

    void TearDown() override {
        // A test that failed half-way must not leave a modal loop behind.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
        ShellFixture::TearDown();
    }

    static bool waitFor(const std::function<bool()>& ready, int timeoutMs = 8000) {
        return QTest::qWaitFor(ready, timeoutMs);
    }

    template <typename T> T* find(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
    void click(const char* name) {
        auto* b = find<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // Runs `open` (which returns once the host window is closed); once the panel is up, `raise` makes it show a
    // box. Returns what the window manager said while the box was up.
    struct Seen {
        bool panelShown = false;
        bool boxShown = false;
        VirtualDesktop::Stacking stacking;
        std::uint64_t box = 0;
        std::uint64_t host = 0;
        QString text;
    };
    Seen boxFromPanel(const std::function<void()>& open, const std::function<void()>& raise) {
        Seen seen;
        gui::TForm3& host = window->hostWindow();
        QTimer::singleShot(0, &host, [&] {
            seen.panelShown =
                waitFor([&] { return host.isVisible() && VirtualDesktop::stacking().active == host.winId(); });
            seen.host = host.winId();
            // Looked at from inside the box's own modal loop. Polled: a long command lets timers run while it
            // works, before any box is up.
            auto* poll = new QTimer(&host);
            poll->setInterval(5);
            const QDeadlineTimer deadline(10000);
            QObject::connect(poll, &QTimer::timeout, &host, [&, poll, deadline] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr && !deadline.hasExpired()) {
                    return;
                }
                poll->stop();
                poll->deleteLater();
                seen.boxShown = box != nullptr && waitFor([&] {
                                    return box->isVisible() && VirtualDesktop::stacking().active == box->winId();
                                });
                if (box != nullptr) {
                    seen.box = box->winId();
                    seen.text = box->text();
                    seen.stacking = VirtualDesktop::stacking();
                    box->done(QMessageBox::Ok);
                }
            });
            poll->start();
            raise();
            if (host.isVisible()) {
                window->CloseInCommon();
            }
        });
        open();
        return seen;
    }
};

TEST_F(WindowStackingTest, ABoxRaisedFromAPanelIsActiveAndOnTop) {
    const auto applyWith = [this](const char* field, const char* text, const char* apply) {
        return [this, field, text, apply] {
            auto* f = find<QLineEdit>(field);
            ASSERT_NE(f, nullptr) << field;
            f->setText(QString::fromLatin1(text));
            click(apply);
        };
    };
    struct Case {
        const char* name;
        const char* openButton;
        std::function<void()> raise;
        const char* textPart;
    };
    const Case cases[] = {
        {"satellite position 181,0", "BtnAddSat", applyWith("eSatPos", "181,0", "BtnApplySat"), "181,0"},
        {"transponder without frequency", "BtnAddTp", applyWith("EditFreq", "", "BtnApplyTsl"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen seen = boxFromPanel([&] { click(c.openButton); }, c.raise);
        ASSERT_TRUE(seen.panelShown);
        ASSERT_TRUE(seen.boxShown) << "the box never became the active window";
        EXPECT_TRUE(seen.text.contains(QString::fromLatin1(c.textPart)));
        EXPECT_EQ(seen.stacking.active, seen.box);
        EXPECT_EQ(seen.stacking.top(), seen.box) << "the box opened behind another window";
        EXPECT_FALSE(window->hostWindow().isVisible());
    }
}

TEST_F(WindowStackingTest, TheU2cSuccessBoxOpensAboveItsPanel) {
    files = {writeFile(QStringLiteral("pkg.u2c"),
                       u2cPackageFrom(u2cTablesFrom(makeDatabase(core::ReceiverModel::Model1, 2, 6, 20, 3))))};
    const Seen seen = boxFromPanel([&] { testsupport::triggerMenu(*window, QStringLiteral("mnuConvertU")); },
                                   [&] { click("BtnApplyConvertU"); });
    ASSERT_TRUE(seen.panelShown);
    ASSERT_TRUE(seen.boxShown) << "the box never became the active window";
    EXPECT_TRUE(seen.text.contains(QStringLiteral("pkg.zcn")));
    EXPECT_EQ(seen.stacking.active, seen.box);
    EXPECT_EQ(seen.stacking.top(), seen.box) << "the box opened behind another window";
    EXPECT_TRUE(session->hasUpdateFile());
}

} // namespace
} // namespace orbedit::testsupport
