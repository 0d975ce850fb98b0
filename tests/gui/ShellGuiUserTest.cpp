/*
 * Checks two static helpers of GuiUser without a main window. One turns pipe-separated dialog
 * filters into Qt filters, listing every pattern in both its lowercase and uppercase spellings.
 * The other builds the model choice box. Each of its five buttons, when clicked inside the modal
 * loop, must map to a fixed result, and Esc must give the same result as Cancel.
 */
#include "gui/GuiUser.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace orbedit::gui {
namespace {

// Name and pattern alternate between the pipes. "A|*.a;*.b" becomes "A (*.a *.A *.b *.B)", a
// parenthesised pattern already in the name is replaced, doubled spaces collapse, filters join
// with ";;", and a name with no pattern gets "(*)".
TEST(ShellGuiUser, DialogFiltersKeepBothSpellingsOfTheExtension) {
    const struct {
        const char* vcl;
        const char* qt;
    } cases[] = {
        {"Fichier Chaine  (*.zcn)|*.ZCN", "Fichier Chaine (*.zcn *.ZCN)"},
        {"VORN Channel Files (*.zcn)|*.ZCN", "VORN Channel Files (*.zcn *.ZCN)"},
        {"Skin Files (*.skn)|*.skn", "Skin Files (*.skn *.SKN)"},
        {"Language Files (*.xml)|*.XML", "Language Files (*.xml *.XML)"},
        {"A|*.a;*.b|B (*.c)|*.c", "A (*.a *.A *.b *.B);;B (*.c *.C)"},
        {"No pattern", "No pattern (*)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuiUser::qtFilter(QString::fromUtf8(c.vcl)), QString::fromUtf8(c.qt)) << c.vcl;
    }
}

TEST(ShellGuiUser, ModelDialogHasFiveButtonsWithTheirResults) {
    const struct {
        const char* caption;
        int result;
    } buttons[] = {
        {"Lumen/Lumen E/TQ3S2", 6}, {"VX9/VX9 New", 3}, {"TQ3S/TQ2S", 3}, {"TQ2S Plus", 4}, {"Cancel", 7},
    };
    std::unique_ptr<QMessageBox> probe(GuiUser::createModelDialog(nullptr));
    EXPECT_EQ(probe->windowTitle(), QStringLiteral("VORN ZUX - Release 3.00"));
    EXPECT_TRUE(probe->text().contains(QStringLiteral("Auto-detection failed. Please select your model manually.")));
    EXPECT_TRUE(probe->text().contains(QStringLiteral("Otherwise, click Cancel Button")));
    ASSERT_EQ(probe->buttons().size(), 5);

    for (const auto& b : buttons) {
        std::unique_ptr<QMessageBox> box(GuiUser::createModelDialog(nullptr));
        QAbstractButton* target = nullptr;
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text() == QString::fromLatin1(b.caption)) {
                target = candidate;
            }
        }
        ASSERT_NE(target, nullptr) << b.caption;
        // A zero-delay timer fires only once exec has entered the box's modal loop, so the click
        // lands while the box is running.
        QTimer::singleShot(0, target, [target] { target->click(); });
        box->exec();
        EXPECT_EQ(GuiUser::modelDialogResult(*box), b.result) << b.caption;
    }

    // Esc is Cancel.
    std::unique_ptr<QMessageBox> box(GuiUser::createModelDialog(nullptr));
    // reject is what Esc triggers on a message box.
    QTimer::singleShot(0, box.get(), [&box] { box->reject(); });
    box->exec();
    EXPECT_EQ(GuiUser::modelDialogResult(*box), 7);
}

} // namespace
} // namespace orbedit::gui
