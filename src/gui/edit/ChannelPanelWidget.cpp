/*
 * Builds the channel editing panel and keeps it in step with the channel command group's panel
 * state. load() copies that state into the widgets while m_loading is set, and store() copies the
 * edited texts, favourite boxes and lock back. Each field edit calls store(), so the state follows
 * the typing, and a radio pick writes its caption straight into the state. Apply stores once more
 * and then calls BtnApplyChanClick, while Abandon and Close both call BtnCancelChanClick. load()
 * runs when the host window takes the panel and again at every showing.
 */
#include "gui/edit/ChannelPanelWidget.h"

#include "app/ChannelCommands.h"
#include "core/FavouriteList.h"
#include "app/MessageTable.h"
#include "gui/edit/PanelFields.h"
#include "gui/edit/RadioGroup.h"

#include <QCheckBox>
#include <QFrame>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so the panel state's strings are taken in that
// encoding.
QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

ChannelPanelWidget::ChannelPanelWidget(app::ChannelCommands& commands, const app::MessageTable& messages,
                                       QWidget* parent)
    : QWidget(parent), m_commands(commands), m_messages(messages) {
    using edit::ChannelPanel;
    namespace pf = panelfields;
    // Like every control here, the panel carries an object name, so that language files and the
    // host window can find it by name.
    setObjectName(QStringLiteral("PanEditChan"));

    // The satellite and transponder lines: where the service sits, shown, never edited.
    auto* place = new QFrame(this);
    m_place = place;
    place->setObjectName(QStringLiteral("panChanPlace"));
    place->setFrameShape(QFrame::StyledPanel);
    auto* placeLayout = new QGridLayout(place);
    placeLayout->setContentsMargins(8, 4, 8, 4);
    placeLayout->setHorizontalSpacing(8);
    placeLayout->setVerticalSpacing(2);
    m_satellite = pf::label(place, QStringLiteral("StaticText3"), QString());
    m_transponder = pf::label(place, QStringLiteral("StaticText4"), QString());
    // Each line says what it is.
    placeLayout->addWidget(pf::label(place, QStringLiteral("lbChanSat"), QStringLiteral("Satellite :")), 0, 0);
    placeLayout->addWidget(pf::label(place, QStringLiteral("lbChanTp"), QStringLiteral("Transpondeur :")), 1, 0);
    int row = 0;
    // Both value lines get bold, mouse-selectable text and go into column 1 beside their captions:
    // the satellite on row 0, the transponder on row 1.
    for (QLabel* l : {m_satellite, m_transponder}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        placeLayout->addWidget(l, row++, 1);
    }
    placeLayout->setColumnStretch(1, 1);

    // The file keeps 20 characters of a list's title.
    m_title = pf::textField(this, QStringLiteral("eFav"), static_cast<int>(core::FavouriteList::kTitleSize));
    // The name takes 30 characters, the provider 20, the service ID five digits and each PID four
    // digits.
    m_name = pf::textField(this, QStringLiteral("chName"), 30);
    // The host window focuses it first.
    setFocusProxy(m_name);
    m_provider = pf::textField(this, QStringLiteral("proName"), 20);
    m_serviceId = pf::digitsField(this, QStringLiteral("serID"), 5);
    m_pcr = pf::digitsField(this, QStringLiteral("pcrPid"), 4);
    m_video = pf::digitsField(this, QStringLiteral("vPid"), 4);
    m_audio = pf::digitsField(this, QStringLiteral("aPid"), 4);
    // The longest texts the fields take fit without scrolling.
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('n'))) + 12);

    auto* texts = new QGridLayout;
    texts->setHorizontalSpacing(8);
    texts->setVerticalSpacing(4);
    // The title renames the favourite list the channel was opened from; "F3" says which.
    auto* titleLabel = new QHBoxLayout;
    titleLabel->setSpacing(4);
    // The label is the title field's buddy, so its mnemonic focuses that field; the list name
    // ("F3") sits to its right in m_titleList.
    titleLabel->addWidget(pf::label(this, QStringLiteral("lbFavTitle"), QStringLiteral("Titre favori : "), m_title));
    m_titleList = pf::label(this, QStringLiteral("lbFavTitleList"), QString());
    QFont bold = m_titleList->font();
    bold.setBold(true);
    m_titleList->setFont(bold);
    titleLabel->addWidget(m_titleList);
    titleLabel->addStretch(1);
    texts->addLayout(titleLabel, 0, 0);
    // The text fields span columns 1 to 4. Numbers take columns 1 and 3, with their captions in 0
    // and 2, and column 2 keeps at least 12 pixels between the pairs. Column 4 takes the spare
    // width, so the fixed-width number fields stay on the left.
    texts->addWidget(m_title, 0, 1, 1, 4);
    texts->addWidget(pf::label(this, QStringLiteral("Label6"), QStringLiteral("Nom chaîne : "), m_name), 1, 0);
    texts->addWidget(m_name, 1, 1, 1, 4);
    texts->addWidget(pf::label(this, QStringLiteral("Label14"), QStringLiteral("Nom Provider : "), m_provider), 2, 0);
    texts->addWidget(m_provider, 2, 1, 1, 4);
    texts->addWidget(pf::label(this, QStringLiteral("Label7"), QStringLiteral("Service ID : "), m_serviceId), 3, 0);
    texts->addWidget(m_serviceId, 3, 1, Qt::AlignLeft);
    texts->addWidget(pf::label(this, QStringLiteral("Label8"), QStringLiteral("PCR Pid : "), m_pcr), 3, 2);
    texts->addWidget(m_pcr, 3, 3, Qt::AlignLeft);
    texts->addWidget(pf::label(this, QStringLiteral("Label9"), QStringLiteral("Video Pid : "), m_video), 4, 0);
    texts->addWidget(m_video, 4, 1, Qt::AlignLeft);
    texts->addWidget(pf::label(this, QStringLiteral("Label10"), QStringLiteral("Audio Pid : "), m_audio), 4, 2);
    texts->addWidget(m_audio, 4, 3, Qt::AlignLeft);
    texts->setColumnMinimumWidth(2, 12);
    texts->setColumnStretch(4, 1);

    auto* favourites = new QGroupBox(QStringLiteral(" Favoris "), this);
    favourites->setObjectName(QStringLiteral("gbFav"));
    auto* favLayout = new QHBoxLayout(favourites);
    favLayout->setContentsMargins(8, 4, 8, 6);
    // Box k (0 to 4) shows "Fav(k+1)" and is named cFav(k+1); load() and store() pair it with
    // cFav[k] of the panel state.
    for (int k = 0; k < 5; ++k) {
        m_favourites[k] = new QCheckBox(QStringLiteral("Fav%1").arg(k + 1), favourites);
        m_favourites[k]->setObjectName(QStringLiteral("cFav%1").arg(k + 1));
        favLayout->addWidget(m_favourites[k]);
    }
    m_favouritesBox = favourites;

    // The items are the kTypes and kCaFlags captions in their order, so a pick is reported by
    // caption. Type lays them out in 3 columns, CA Flag in 2.
    m_type = new RadioGroup(QStringLiteral("rgType"), QStringLiteral("Type"),
                            {ChannelPanel::kTypes.begin(), ChannelPanel::kTypes.end()}, 3, this);
    m_ca = new RadioGroup(QStringLiteral("rgCA"), QStringLiteral("CA Flag"),
                          {ChannelPanel::kCaFlags.begin(), ChannelPanel::kCaFlags.end()}, 2, this);
    m_lock = new QCheckBox(QStringLiteral(" Vérrouiller chaîne "), this);
    m_lock->setObjectName(QStringLiteral("cbLock"));

    m_apply = pf::button(this, QStringLiteral("BtnApplyChan"), QStringLiteral("Sauvegarder"));
    m_cancel = pf::button(this, QStringLiteral("BtnCancelChan"), QStringLiteral(" Abandon "));
    m_close = pf::button(this, QStringLiteral("BtnUpCancelChan"), QStringLiteral(" Close - Fermer"));
    m_apply->setDefault(true);
    // Close starts hidden; load() then shows either Close alone or Sauvegarder and Abandon,
    // depending on readOnly.
    m_close->hide();
    auto* buttons = new QHBoxLayout;
    pf::spaceButtons(buttons);
    buttons->addWidget(m_lock);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(place);
    layout->addLayout(texts);
    layout->addWidget(favourites);
    auto* choices = new QHBoxLayout;
    choices->addWidget(m_type, 1);
    choices->addWidget(m_ca, 1);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    setWindowTitle(QStringLiteral("Change Channel Setting"));

    // Every edit goes into the panel state at once. store() returns while load() fills the fields,
    // because load() fires these same signals.
    for (QLineEdit* field : {m_title, m_name, m_provider, m_serviceId, m_pcr, m_video, m_audio}) {
        connect(field, &QLineEdit::textChanged, this, [this] { store(); });
    }
    for (QCheckBox* box : m_favourites) {
        connect(box, &QCheckBox::toggled, this, [this] { store(); });
    }
    connect(m_lock, &QCheckBox::toggled, this, [this] { store(); });
    // store() does not read the radio groups, so a pick writes its caption here. picked comes only
    // from a user's click, not from setChoice in load().
    connect(m_type, &RadioGroup::picked, this, [this](const std::string& c) { m_commands.panel().rgType = c; });
    connect(m_ca, &RadioGroup::picked, this, [this](const std::string& c) { m_commands.panel().rgCA = c; });
    // The fields are stored once more right before the command runs, so it reads exactly what the
    // widgets show.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        store();
        m_commands.BtnApplyChanClick();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_commands.BtnCancelChanClick(); });
    connect(m_close, &QPushButton::clicked, this, [this] { m_commands.BtnCancelChanClick(); });
}

void ChannelPanelWidget::load() {
    const edit::ChannelPanel& p = m_commands.panel();
    m_loading = true;
    // The state's title is looked up in the message table, so the window's language decides the
    // caption.
    setWindowTitle(fromUtf8(m_messages.localized(p.title)));
    m_satellite->setText(fromUtf8(p.StaticText3));
    m_transponder->setText(fromUtf8(p.StaticText4));
    // A new service has no place yet: the lines are empty and their frame would be an empty box.
    m_place->setVisible(!p.StaticText3.empty() || !p.StaticText4.empty());
    // Only an eTag from 1 to 5 names a favourite list. With eTag 3 the panel shows "F3" and
    // enables the title; with eTag 0 it shows nothing and disables it.
    const bool renamesAList = p.eTag >= 1 && p.eTag <= 5;
    m_titleList->setText(renamesAList ? QStringLiteral("F%1").arg(p.eTag) : QString());
    // showText leaves a field alone when it already shows that text, so a reload keeps the cursor
    // and fires no textChanged.
    panelfields::showText(m_title, fromUtf8(p.eFav));
    panelfields::showText(m_name, fromUtf8(p.chName));
    panelfields::showText(m_provider, fromUtf8(p.proName));
    panelfields::showText(m_serviceId, fromUtf8(p.serID));
    panelfields::showText(m_pcr, fromUtf8(p.pcrPid));
    panelfields::showText(m_video, fromUtf8(p.vPid));
    panelfields::showText(m_audio, fromUtf8(p.aPid));
    for (int k = 0; k < 5; ++k) {
        m_favourites[k]->setChecked(p.cFav[static_cast<std::size_t>(k)]);
    }
    // An empty or unknown caption in the state leaves the group with no button checked.
    m_type->setChoice(p.rgType);
    m_ca->setChoice(p.rgCA);
    m_lock->setChecked(p.cbLock);
    // A service of the update file can be looked at, not changed.
    const bool readOnly = p.readOnly;
    // Read-only line edits still let their text be selected and copied.
    for (QLineEdit* field : {m_title, m_name, m_provider, m_serviceId, m_pcr, m_video, m_audio}) {
        field->setReadOnly(readOnly);
    }
    // Opened from no favourite list, the title has no list to rename.
    m_title->setEnabled(renamesAList);
    // Check boxes and radio groups have no read-only mode, so they are disabled instead.
    for (QWidget* w : std::initializer_list<QWidget*>{m_favouritesBox, m_type, m_ca, m_lock}) {
        w->setEnabled(!readOnly);
    }
    // Exactly one button set is visible: Sauvegarder and Abandon for an editable service, Close
    // for a read-only one.
    m_apply->setVisible(!readOnly);
    m_cancel->setVisible(!readOnly);
    m_close->setVisible(readOnly);
    // The flag is cleared only after every widget is set, so store() ignores every signal fired on
    // the way.
    m_loading = false;
}

void ChannelPanelWidget::store() {
    // Without this, load() would write half-loaded values back. Setting the title fires
    // textChanged, and store() would then copy the name field's previous text into chName before
    // load() reaches it.
    if (m_loading) {
        return;
    }
    edit::ChannelPanel& p = m_commands.panel();
    p.eFav = m_title->text().toStdString();
    p.chName = m_name->text().toStdString();
    p.proName = m_provider->text().toStdString();
    p.serID = m_serviceId->text().toStdString();
    p.pcrPid = m_pcr->text().toStdString();
    p.vPid = m_video->text().toStdString();
    p.aPid = m_audio->text().toStdString();
    for (int k = 0; k < 5; ++k) {
        p.cFav[static_cast<std::size_t>(k)] = m_favourites[k]->isChecked();
    }
    p.cbLock = m_lock->isChecked();
}

// load() runs here, before any showing, so the title and fields already hold the state when the
// host takes the panel. The field selection below happens only on this event.
void ChannelPanelWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        load();
        // Whatever the user types first replaces what a field shows ("00000", the old name).
        for (QLineEdit* field : findChildren<QLineEdit*>()) {
            field->selectAll();
        }
    }
    // The base handler still runs for every event type, ParentChange included.
    QWidget::changeEvent(event);
}

// Each showing reloads, so a panel shown again after the commands changed the state shows no stale
// values; the field selection is left as it is.
void ChannelPanelWidget::showEvent(QShowEvent* event) {
    load();
    QWidget::showEvent(event);
}

} // namespace orbedit::gui
