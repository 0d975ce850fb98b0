/*
 * Builds the floating clean-up options frame: a bold warning, three group boxes holding seven
 * check boxes made from the kBoxes table, and Start and Abandon buttons. Each box writes straight
 * into the command group's options through a pointer to a member, and reload copies them back with
 * signals blocked, so the widgets and the options stay in step without an apply step. showPanel
 * calls BtnResetClick, reloads, centres and shows the frame. Start and Abandon hide it, and so
 * does focus moving to another control of the same window. Every hide passes through hideEvent,
 * which reports a cancel to the command group only while optionsShown still holds.
 */
#include "gui/convert/CleanOptionsPanel.h"

#include "app/CleanCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orbedit::gui {

namespace {

// One check box: its object name, its caption, a pointer to the bool it drives in CleanOptions,
// and the index in kGroups of the group box that holds it.
struct BoxDef {
    const char* name;
    const char* caption;
    bool edit::CleanOptions::*option;
    int group;
};

// The order here sets the indexes into m_boxes: index 1 is cbCleanTP, which showPanel focuses, and
// indexes 5 and 6 get the tool tips. The loops run over exactly these seven entries.
constexpr BoxDef kBoxes[] = {
    {"cbCleanSat", "Supprimer les satellites vides  (sans transpondeurs)", &edit::CleanOptions::cbCleanSat, 0},
    {"cbCleanTP", "Supprimer les transpondeurs vides  (sans chaînes)", &edit::CleanOptions::cbCleanTP, 1},
    {"cbCleanTV", "Supprimer les chaînes TV vides  ", &edit::CleanOptions::cbCleanTV, 2},
    {"cbCleanRad", "Supprimer les chaînes Radio vides  ", &edit::CleanOptions::cbCleanRad, 2},
    {"cbCleanData", "Supprimer les chaînes Data  ", &edit::CleanOptions::cbCleanData, 2},
    {"cbCleanLock", "Supprimer les chaînes verrouillées ", &edit::CleanOptions::cbCleanLock, 2},
    {"cbCleanDup", "Supprimer les chaînes en double", &edit::CleanOptions::cbCleanDup, 2},
};

// Titles of the three group boxes, indexed by BoxDef::group 0..2.
constexpr const char* kGroups[] = {" Options pour satellites ", " Options pour transpondeurs ",
                                   " Options pour chaînes "};

} // namespace

QString CleanOptionsPanel::warningText() {
    return QStringLiteral("ATTENTION ! Cette manipulation va rescanner et nettoyer entièrement les données. "
                          "L'opération peut durer quelques minutes. Les listes de favoris suivent les chaînes "
                          "supprimées ; VOS MODIFICATIONS ET CHANGEMENTS NE SERONT PAS AFFECTES. "
                          "Choisissez les options puis appuyez sur \"Start\".");
}

// The frame is a child of the window rather than part of a layout, so it floats over the window's
// contents. It stays hidden until showPanel.
CleanOptionsPanel::CleanOptionsPanel(app::CleanCommands& commands, QWidget* window)
    : QFrame(window), m_commands(commands) {
    setObjectName(QStringLiteral("aPanelNet"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    // Fills its own background, so the widgets lying under the floating frame do not show through
    // it.
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* panNet = new QWidget(this);
    panNet->setObjectName(QStringLiteral("PanNet"));
    outer->addWidget(panNet);
    auto* layout = new QVBoxLayout(panNet);

    auto* warning = new QLabel(warningText(), panNet);
    warning->setObjectName(QStringLiteral("LabelNet"));
    warning->setWordWrap(true);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    warning->setMaximumWidth(440);
    layout->addWidget(warning);

    // The groups are made before the boxes because each box takes its parent and its layout from
    // groups[d.group].
    QGroupBox* groups[3];
    for (int g = 0; g < 3; ++g) {
        groups[g] = new QGroupBox(QString::fromUtf8(kGroups[g]), panNet);
        groups[g]->setObjectName(QStringLiteral("gbClean%1").arg(g + 1));
        // The layout belongs to the group box and is fetched back later through layout().
        new QVBoxLayout(groups[g]);
        layout->addWidget(groups[g]);
    }
    // The satellite option is shown for what it says but never acts.
    groups[0]->setEnabled(false);
    for (int i = 0; i < 7; ++i) {
        const BoxDef& d = kBoxes[i];
        auto* b = new QCheckBox(QString::fromUtf8(d.caption), groups[d.group]);
        b->setObjectName(QString::fromLatin1(d.name));
        groups[d.group]->layout()->addWidget(b);
        m_boxes[i] = b;
        // The member pointer is copied into each lambda, so each box writes only its own field.
        // For example, toggling cbCleanDup sets options().cbCleanDup.
        const auto option = d.option;
        connect(b, &QCheckBox::toggled, this, [this, option](bool on) { m_commands.options().*option = on; });
    }
    m_boxes[5]->setToolTip(QStringLiteral("Delete locked channels"));
    m_boxes[6]->setToolTip(
        QStringLiteral("Une chaîne trouvée de nouveau à la même position satellite, même polarité et "
                       "même fréquence (à 1 MHz près), de même type et même service ID, est "
                       "supprimée ; ses favoris passent à la première"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* start = new QPushButton(QStringLiteral("Démarrer (Start)"), panNet);
    start->setObjectName(QStringLiteral("BtnStartClean"));
    start->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral(" Abandon "), panNet);
    cancel->setObjectName(QStringLiteral("BtnCancelNet"));
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // hide() runs before the signal, so the panel is already gone when the listeners of
    // startClicked run.
    connect(start, &QPushButton::clicked, this, [this] {
        hide();
        emit startClicked();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { hide(); });
    // Every focus change in the application arrives here; focusChanged decides which of them close
    // the panel.
    connect(qApp, &QApplication::focusChanged, this, &CleanOptionsPanel::focusChanged);
    hide();
}

// QSignalBlocker stops setChecked from firing toggled, which would write the same value straight
// back into the options.
void CleanOptionsPanel::reload() {
    const edit::CleanOptions& o = m_commands.options();
    for (int i = 0; i < 7; ++i) {
        const QSignalBlocker block(m_boxes[i]);
        m_boxes[i]->setChecked(o.*(kBoxes[i].option));
    }
}

// adjustSize comes first so that width() and height() are the panel's fitted size. The panel is
// centred across the parent and set 100 pixels above the middle, clamped at 0. For example, a
// parent of 800x600 and a panel of 440x300 give x = 180 and y = 150 - 100 = 50.
void CleanOptionsPanel::place() {
    adjustSize();
    if (QWidget* w = parentWidget()) {
        move(std::max(0, (w->width() - width()) / 2), std::max(0, (w->height() - height()) / 2 - 100));
    }
}

// BtnResetClick runs before reload, so the boxes show the options as the command group set them
// for this showing. raise lifts the frame above its sibling widgets.
void CleanOptionsPanel::showPanel() {
    m_commands.BtnResetClick();
    reload();
    setEnabled(true);
    place();
    show();
    raise();
    // Focus goes to cbCleanTP because the satellite group is disabled.
    m_boxes[1]->setFocus(Qt::OtherFocusReason);
}

void CleanOptionsPanel::hideEvent(QHideEvent* e) {
    // Hidden by Abandon or by leaving it: the command group hears of it (Start has told it already).
    if (m_commands.optionsShown()) {
        m_commands.BtnCancelNetClick();
    }
    QFrame::hideEvent(e);
}

// The panel hides only when focus moves to a widget outside it in the same top-level window. Focus
// moving to another window, or to no widget at all, leaves it up.
void CleanOptionsPanel::focusChanged(QWidget* old, QWidget* now) {
    (void)old;
    // aPanelNetExit: another control of the same window took the focus.
    if (isVisible() && now != nullptr && !isAncestorOf(now) && now->window() == window()) {
        hide();
    }
}

} // namespace orbedit::gui
