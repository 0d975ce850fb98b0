/*
 * Builds the satellite editing panel and keeps it in step with the satellite command group's panel
 * state, as the channel panel does. load() fills the widgets while m_loading is set, store()
 * copies the four text fields back after each edit, and Apply stores before calling
 * BtnApplySatClick. Direction and port picks only write their caption. LNB and DiSEqC picks go
 * through the commands, which may change other parts of the state, so those picks store, call the
 * command and reload.
 */
#include "gui/edit/SatellitePanelWidget.h"

#include "app/SatelliteCommands.h"
#include "app/MessageTable.h"
#include "core/Records.h"
#include "gui/edit/PanelFields.h"
#include "gui/edit/RadioGroup.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <span>

namespace orbedit::gui {

namespace {

// Copies a list of C strings into the std::string items a RadioGroup takes.
std::vector<std::string> itemsOf(std::span<const char* const> items) {
    return {items.begin(), items.end()};
}

QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

SatellitePanelWidget::SatellitePanelWidget(app::SatelliteCommands& commands, const app::MessageTable& messages,
                                           QWidget* parent)
    : QWidget(parent), m_commands(commands), m_messages(messages) {
    using edit::SatellitePanel;
    namespace pf = panelfields;
    setObjectName(QStringLiteral("PanEditSat"));

    auto* nameBox = new QGroupBox(QStringLiteral("Nom Satellite "), this);
    nameBox->setObjectName(QStringLiteral("gbSatName"));
    // The record keeps 20 bytes of 8-bit text: the field takes no more than will be stored.
    m_name = pf::textField(nameBox, QStringLiteral("eSatName"), static_cast<int>(core::SatelliteRecord::kNameSize));
    // The host window focuses it first.
    setFocusProxy(m_name);
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QString(22, QLatin1Char('M'))) / 2);
    (new QHBoxLayout(nameBox))->addWidget(m_name);

    auto* positionBox = new QGroupBox(QStringLiteral("Position orbitale "), this);
    positionBox->setObjectName(QStringLiteral("gbSatPos"));
    // Five characters fit the longest position with a tenth, such as "180,0" or "123.4"; "19,2",
    // "180" or an empty field pass the validator too.
    m_position = pf::textField(positionBox, QStringLiteral("eSatPos"), 5);
    // Degrees (up to three digits: the east has satellites beyond 100.0) and one tenth after "," or ".".
    m_position->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}([,.]\\d?)?")), m_position));
    m_position->setAlignment(Qt::AlignRight);
    m_position->setToolTip(QStringLiteral("0,0 - 180,0"));
    // The field is no wider than "0000,00" plus 16 pixels.
    m_position->setMaximumWidth(m_position->fontMetrics().horizontalAdvance(QStringLiteral("0000,00")) + 16);
    (new QHBoxLayout(positionBox))->addWidget(m_position);

    // Three columns like the LNB group below, so that West and East stand above Universal and Normal.
    m_direction = new RadioGroup(QStringLiteral("rgSatWE"), QStringLiteral("Orientation"),
                                 itemsOf(SatellitePanel::kDirections), 3, this);
    m_lnb = new RadioGroup(QStringLiteral("rgSatLNB"), QStringLiteral(" Type LNB "), itemsOf(SatellitePanel::kLnbTypes),
                           3, this);

    // The LNB's two frequencies belong to it: a group of their own, each with its unit.
    auto* frequencies = new QGroupBox(QStringLiteral(" Fréquences LNB "), this);
    frequencies->setObjectName(QStringLiteral("Label3"));
    // Both LNB frequencies take up to five digits.
    m_low = pf::digitsField(frequencies, QStringLiteral("MaskEdit2"), 5);
    m_high = pf::digitsField(frequencies, QStringLiteral("MaskEdit3"), 5);
    auto* freqLayout = new QHBoxLayout(frequencies);
    freqLayout->setContentsMargins(8, 4, 8, 6);
    freqLayout->addWidget(
        pf::label(frequencies, QStringLiteral("lbLowFreq"), QStringLiteral("Basse fréquence"), m_low));
    freqLayout->addWidget(m_low);
    freqLayout->addWidget(pf::label(frequencies, QStringLiteral("lbLowMHz"), QStringLiteral("MHz")));
    // 16 pixels separate the low and high pairs, and the stretch keeps both pairs on the left.
    freqLayout->addSpacing(16);
    freqLayout->addWidget(
        pf::label(frequencies, QStringLiteral("lbHighFreq"), QStringLiteral("Haute fréquence"), m_high));
    freqLayout->addWidget(m_high);
    freqLayout->addWidget(pf::label(frequencies, QStringLiteral("lbHighMHz"), QStringLiteral("MHz")));
    freqLayout->addStretch(1);

    m_diseqc = new RadioGroup(QStringLiteral("rgDiseqc"), QStringLiteral(" Type DiSEqC "),
                              itemsOf(SatellitePanel::kDiseqcTypes), 2, this);
    m_port = new RadioGroup(QStringLiteral("rgPort"), QStringLiteral(" Port DiSEqC "), itemsOf(SatellitePanel::kPorts),
                            2, this);
    m_port->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // as tall as the DiSEqC group beside

    m_apply = pf::button(this, QStringLiteral("BtnApplySat"), QStringLiteral(" Sauver"));
    m_cancel = pf::button(this, QStringLiteral("BtnCancelSat"), QStringLiteral("Abandon"));
    m_apply->setDefault(true);
    auto* buttons = new QHBoxLayout;
    pf::spaceButtons(buttons);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);

    // Name and position share row 0, and the next three groups span both columns. DiSEqC and port
    // share row 4, with DiSEqC kept at the top of its cell.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(nameBox, 0, 0);
    grid->addWidget(positionBox, 0, 1);
    grid->addWidget(m_direction, 1, 0, 1, 2);
    grid->addWidget(m_lnb, 2, 0, 1, 2);
    grid->addWidget(frequencies, 3, 0, 1, 2);
    grid->addWidget(m_diseqc, 4, 0, Qt::AlignTop);
    grid->addWidget(m_port, 4, 1);
    // The empty row 5 takes the spare height, so the buttons stay at the bottom.
    grid->setRowStretch(5, 1);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // Column 0 gets three parts of any extra width for every two parts column 1 gets.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    setWindowTitle(QStringLiteral("Ajout Satellite"));

    for (QLineEdit* field : {m_name, m_position, m_low, m_high}) {
        connect(field, &QLineEdit::textChanged, this, [this] { store(); });
    }
    // store() does not read the radio groups, so direction and port write their caption here.
    // picked comes only from a click, not from setChoice in load().
    connect(m_direction, &RadioGroup::picked, this, [this](const std::string& c) { m_commands.panel().rgSatWE = c; });
    // Storing first lets the command see the texts as typed. load() then shows whatever
    // rgSatLNBClick left in the state, and its m_loading keeps those field updates from storing
    // back.
    connect(m_lnb, &RadioGroup::picked, this, [this](const std::string& c) {
        store();
        m_commands.rgSatLNBClick(c);
        load();
    });
    // Same order for DiSEqC: load() then applies the port items, port choice and port enabling the
    // command left in the state.
    connect(m_diseqc, &RadioGroup::picked, this, [this](const std::string& c) {
        store();
        m_commands.rgDiseqcClick(c);
        load();
    });
    connect(m_port, &RadioGroup::picked, this, [this](const std::string& c) { m_commands.panel().rgPort = c; });
    // The fields are stored once more right before the command runs, so it reads exactly what the
    // widgets show.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        store();
        m_commands.BtnApplySatClick();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_commands.BtnCancelSatClick(); });
}

void SatellitePanelWidget::load() {
    const edit::SatellitePanel& p = m_commands.panel();
    m_loading = true;
    // The state's title is looked up in the message table, so the window's language decides the
    // caption.
    setWindowTitle(fromUtf8(m_messages.localized(p.title)));
    panelfields::showText(m_name, fromUtf8(p.eSatName));
    panelfields::showText(m_position, fromUtf8(p.eSatPos));
    panelfields::showText(m_low, fromUtf8(p.MaskEdit2));
    panelfields::showText(m_high, fromUtf8(p.MaskEdit3));
    // Both frequency fields follow the one frequenciesEnabled flag.
    m_low->setEnabled(p.frequenciesEnabled);
    m_high->setEnabled(p.frequenciesEnabled);
    m_direction->setChoice(p.rgSatWE);
    m_lnb->setChoice(p.rgSatLNB);
    m_diseqc->setChoice(p.rgDiseqc);
    // Buttons past p.portItems.size() are hidden; with two items only the first two ports remain
    // offered.
    m_port->setItemCount(static_cast<int>(p.portItems.size()));
    // An empty or unknown caption leaves no port checked.
    m_port->setChoice(p.rgPort);
    m_port->setEnabled(p.portEnabled);
    m_loading = false;
}

// Only the four text fields are stored; the pick handlers write the radio captions.
void SatellitePanelWidget::store() {
    if (m_loading) {
        return;
    }
    edit::SatellitePanel& p = m_commands.panel();
    p.eSatName = m_name->text().toStdString();
    p.eSatPos = m_position->text().toStdString();
    p.MaskEdit2 = m_low->text().toStdString();
    p.MaskEdit3 = m_high->text().toStdString();
}

// load() runs when the host window takes the panel, before any showing, and only this event
// selects the fields' text.
void SatellitePanelWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        load();
        // Whatever the user types first replaces what a field shows ("00000", the old name).
        for (QLineEdit* field : findChildren<QLineEdit*>()) {
            field->selectAll();
        }
    }
    QWidget::changeEvent(event);
}

// Each showing reloads, so the panel never shows values older than the state.
void SatellitePanelWidget::showEvent(QShowEvent* event) {
    load();
    QWidget::showEvent(event);
}

} // namespace orbedit::gui
