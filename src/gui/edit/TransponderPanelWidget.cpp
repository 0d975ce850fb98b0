/*
 * Builds the transponder editing panel: two digit fields, two radio groups and Apply and Cancel
 * buttons, and binds them to the transponder commands' panel state. load() copies that state into
 * the widgets. Typed text goes back through store(), and radio picks go back through the groups'
 * picked signals. m_loading is raised while load() fills the fields, so the textChanged signals it
 * may cause do not write half-loaded text back. The panel reloads each time it is reparented or
 * shown, and Apply stores the fields once more before the command runs.
 */
#include "gui/edit/TransponderPanelWidget.h"

#include "app/TransponderCommands.h"
#include "app/MessageTable.h"
#include "gui/edit/PanelFields.h"
#include "gui/edit/RadioGroup.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orbedit::gui {

TransponderPanelWidget::TransponderPanelWidget(app::TransponderCommands& commands, const app::MessageTable& messages,
                                               QWidget* parent)
    : QWidget(parent), m_commands(commands), m_messages(messages) {
    using edit::TransponderPanel;
    namespace pf = panelfields;
    setObjectName(QStringLiteral("PanEditTsl"));

    m_frequency = pf::digitsField(this, QStringLiteral("EditFreq"), 5);
    // The host window focuses it first.
    setFocusProxy(m_frequency);
    m_rate = pf::digitsField(this, QStringLiteral("EditRate"), 5);
    m_polarization =
        new RadioGroup(QStringLiteral("rgPol"), QStringLiteral("Polarité"),
                       {TransponderPanel::kPolarizations.begin(), TransponderPanel::kPolarizations.end()}, 1, this);
    m_fec = new RadioGroup(QStringLiteral("rgFec"), QStringLiteral("F.E.C"),
                           {TransponderPanel::kFecs.begin(), TransponderPanel::kFecs.end()}, 2, this);
    QPushButton* apply = pf::button(this, QStringLiteral("BtnApplyTsl"), QStringLiteral(" Sauver"));
    QPushButton* cancel = pf::button(this, QStringLiteral("BtnCancelTsl"), QStringLiteral(" Abandon"));
    apply->setDefault(true);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(pf::label(this, QStringLiteral("Label4"), QStringLiteral("Fréquence"), m_frequency), 0, 0);
    fields->addWidget(m_frequency, 0, 1);
    fields->addWidget(pf::label(this, QStringLiteral("lbMHz"), QStringLiteral("MHz")), 0, 2);
    fields->addWidget(pf::label(this, QStringLiteral("Label5"), QStringLiteral("Symbol Rate"), m_rate), 1, 0);
    fields->addWidget(m_rate, 1, 1);
    fields->addWidget(pf::label(this, QStringLiteral("lbKS"), QStringLiteral("kS/s")), 1, 2);
    // Column 3 holds no widget; stretching it takes up spare width, so the fields and their units
    // stay packed on the left.
    fields->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    pf::spaceButtons(buttons);
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(8);
    grid->addLayout(fields, 0, 0, 1, 2);
    m_polarization->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // as tall as the FEC group
    grid->addWidget(m_polarization, 1, 0);
    // AlignTop keeps the FEC group at its own height at the top of its cell.
    grid->addWidget(m_fec, 1, 1, Qt::AlignTop);
    // Row 2 is empty and takes spare height, so the buttons stay at the bottom of the panel.
    grid->setRowStretch(2, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // load() replaces this title with the panel's localized title whenever it runs.
    setWindowTitle(QStringLiteral("Add Transponder"));

    for (QLineEdit* field : {m_frequency, m_rate}) {
        // Every edit writes both fields back, so the panel state follows what is typed, keystroke
        // by keystroke.
        connect(field, &QLineEdit::textChanged, this, [this] { store(); });
    }
    // The picked code string goes straight into the panel state; it does not go through store().
    connect(m_polarization, &RadioGroup::picked, this, [this](const std::string& c) { m_commands.panel().rgPol = c; });
    connect(m_fec, &RadioGroup::picked, this, [this](const std::string& c) { m_commands.panel().rgFec = c; });
    connect(apply, &QPushButton::clicked, this, [this] {
        // Writes the fields once more so that the command reads the text exactly as shown before
        // it runs.
        store();
        m_commands.BtnApplyTslClick();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { m_commands.BtnCancelTslClick(); });
}

void TransponderPanelWidget::load() {
    const edit::TransponderPanel& p = m_commands.panel();
    m_loading = true;
    setWindowTitle(QString::fromStdString(m_messages.localized(p.title)));
    panelfields::showText(m_frequency, QString::fromStdString(p.EditFreq));
    panelfields::showText(m_rate, QString::fromStdString(p.EditRate));
    m_polarization->setChoice(p.rgPol);
    m_fec->setChoice(p.rgFec);
    m_loading = false;
}

void TransponderPanelWidget::store() {
    if (m_loading) {
        return;
    }
    m_commands.panel().EditFreq = m_frequency->text().toStdString();
    m_commands.panel().EditRate = m_rate->text().toStdString();
}

// A parent change is when the host window takes the panel in, so the panel reloads at that moment.
void TransponderPanelWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        load();
        // Whatever the user types first replaces what a field shows ("00000", the old name).
        for (QLineEdit* field : findChildren<QLineEdit*>()) {
            field->selectAll();
        }
    }
    // The base class still handles every event, including the parent change.
    QWidget::changeEvent(event);
}

// Reloads on every show, so changes made while the panel was hidden appear.
void TransponderPanelWidget::showEvent(QShowEvent* event) {
    load();
    QWidget::showEvent(event);
}

} // namespace orbedit::gui
