/*
 * Builds the panel's satellite list, sort-kind radio group, additional list and action buttons,
 * and routes each user choice through app::ViewCommands. After a command has run, reload() reads
 * the option lists back from the view model, but only when its options revision has moved.
 * gridsChanged then asks the host to refill the grids. The grouping, print and collapse/expand
 * buttons only re-emit their clicks as signals, and the grouping buttons start disabled until the
 * host turns them on.
 */
#include "gui/views/OptionsPanel.h"

#include "app/ViewCommands.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

// Captions are read as UTF-8 so accented texts such as "Dégrouper" show correctly; object names
// are plain Latin-1.
QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

OptionsPanel::OptionsPanel(const views::ViewModel& views, app::ViewCommands& commands, QWidget* parent)
    : QWidget(parent), m_views(views), m_commands(commands) {
    setObjectName(QStringLiteral("panOpt"));
    setWindowTitle(QStringLiteral("Filter and Tri Options"));
    auto* layout = new QVBoxLayout(this);

    auto* satBox = new QGroupBox(QStringLiteral(" Tri par satellite "), this);
    satBox->setObjectName(QStringLiteral("gbSortSat"));
    auto* satLayout = new QVBoxLayout(satBox);
    m_cbSortSat = new QComboBox(satBox);
    m_cbSortSat->setObjectName(QStringLiteral("cbSortSat"));
    m_cbSortSat->setMinimumWidth(180);
    satLayout->addWidget(m_cbSortSat);
    layout->addWidget(satBox);

    auto* sortBox = new QGroupBox(QStringLiteral(" Trier par "), this);
    sortBox->setObjectName(QStringLiteral("rgSort"));
    auto* sortLayout = new QGridLayout(sortBox);
    m_rgSort = new QButtonGroup(sortBox);
    // The array is sized by views::kViewKindCount, so each sort kind has exactly one caption, and
    // its index becomes the button id.
    const char* const kinds[views::kViewKindCount] = {"1-2-3", "A - Z",    "Z - A",     "FTA", "Scramb.",
                                                      "caID",  "Provider", "Language ", "Lock"};
    for (int k = 0; k < views::kViewKindCount; ++k) {
        auto* r = new QRadioButton(QString::fromLatin1(kinds[k]), sortBox);
        r->setObjectName(QStringLiteral("rgSort%1").arg(k));
        m_rgSort->addButton(r, k);
        // With five rows per column, kinds 0 to 4 fill column 0 and kinds 5 to 8 fill column 1;
        // for example, k = 7 lands at row 2, column 1.
        sortLayout->addWidget(r, k % 5, k / 5);
    }
    layout->addWidget(sortBox);

    auto* addBox = new QGroupBox(QStringLiteral("Liste additionnelle "), this);
    addBox->setObjectName(QStringLiteral("gbComboBox3"));
    auto* addLayout = new QVBoxLayout(addBox);
    m_comboBox3 = new QComboBox(addBox);
    m_comboBox3->setObjectName(QStringLiteral("ComboBox3"));
    addLayout->addWidget(m_comboBox3);
    layout->addWidget(addBox);

    auto* buttons = new QGridLayout;
    m_contract = button(this, "BtnContract", "Tout fermer");
    m_expand = button(this, "BtnExpand", " Tout ouvrir ");
    m_ungroup = button(this, "UnGroupBtn", "Dégrouper");
    auto* print = button(this, "BtnPrint", "Imprimer ");
    auto* refresh = button(this, "BtnRefresh", "Rafraîchir ");
    refresh->setToolTip(QStringLiteral("Refresh TV List and Radio List"));
    buttons->addWidget(m_contract, 0, 0);
    buttons->addWidget(m_expand, 0, 1);
    buttons->addWidget(m_ungroup, 1, 0);
    buttons->addWidget(print, 1, 1);
    // The refresh button spans both columns of the third row.
    buttons->addWidget(refresh, 2, 0, 1, 2);
    layout->addLayout(buttons);
    // The grouping buttons stay disabled until the host calls setGroupButtonsEnabled(true).
    setGroupButtonsEnabled(false);

    connect(m_cbSortSat, &QComboBox::activated, this, &OptionsPanel::cbSortSatChange);
    connect(m_comboBox3, &QComboBox::activated, this, &OptionsPanel::ComboBox3Change);
    // The button id is the sort kind, so rgSortClick receives the kind index directly.
    connect(m_rgSort, &QButtonGroup::idClicked, this, &OptionsPanel::rgSortClick);
    connect(refresh, &QPushButton::clicked, this, &OptionsPanel::BtnRefreshClick);
    connect(m_contract, &QPushButton::clicked, this, &OptionsPanel::contractClicked);
    connect(m_expand, &QPushButton::clicked, this, &OptionsPanel::expandClicked);
    connect(m_ungroup, &QPushButton::clicked, this, &OptionsPanel::ungroupClicked);
    connect(print, &QPushButton::clicked, this, &OptionsPanel::printClicked);
    // The reload is forced because m_revision starts at 0, and a view model whose revision is also
    // 0 would otherwise leave the lists empty.
    reload(true);
}

void OptionsPanel::reload(bool force) {
    // Refilling is skipped when nothing changed, so the handlers below can call reload() after
    // every command cheaply.
    if (!force && m_revision == m_views.optionsRevision()) {
        return;
    }
    m_revision = m_views.optionsRevision();
    const views::OptionLists& o = m_views.options();
    // The combos' signals stay blocked while they are cleared and refilled, so listeners do not
    // see the intermediate indexes; the blockers release them on return.
    const QSignalBlocker b1(m_cbSortSat);
    const QSignalBlocker b2(m_comboBox3);
    m_cbSortSat->clear();
    for (const std::string& s : o.satellites) {
        m_cbSortSat->addItem(QString::fromStdString(s));
    }
    m_cbSortSat->setCurrentIndex(o.satelliteIndex);
    // button() gives null for an id that is not in the group, so an unknown sort kind leaves the
    // current check as it is.
    if (QAbstractButton* b = m_rgSort->button(o.sortKind)) {
        b->setChecked(true);
    }
    m_comboBox3->clear();
    for (const std::string& s : o.additional) {
        m_comboBox3->addItem(QString::fromStdString(s));
    }
    m_comboBox3->setEnabled(o.additionalEnabled);
    m_comboBox3->setCurrentIndex(o.additionalIndex);
}

void OptionsPanel::setGroupButtonsEnabled(bool on) {
    m_contract->setEnabled(on);
    m_expand->setEnabled(on);
    m_ungroup->setEnabled(on);
}

// Each handler follows the same order: run the command, pick up the option lists the command may
// have changed, then ask for the grids to be refilled.
void OptionsPanel::cbSortSatChange(int entry) {
    m_commands.cbSortSatChange(entry);
    reload();
    emit gridsChanged();
}

void OptionsPanel::rgSortClick(int kind) {
    m_commands.rgSortClick(kind);
    reload();
    // With direct connections, sortKindChosen handlers run before gridsChanged handlers, so header
    // sorts are dropped before the grids refill.
    emit sortKindChosen();
    emit gridsChanged();
}

void OptionsPanel::ComboBox3Change(int entry) {
    m_commands.ComboBox3Change(entry);
    reload();
    emit gridsChanged();
}

void OptionsPanel::BtnRefreshClick() {
    m_commands.BtnRefreshClick();
    reload();
    emit gridsChanged();
}

} // namespace orbedit::gui
