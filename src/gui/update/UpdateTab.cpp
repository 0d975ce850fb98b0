/*
 * Builds the update tab. At the top is a banner. Below it a splitter holds the satellite list, the
 * transponder list with its link footer, and a right pane with two update check boxes, a start
 * button and the TV and radio grids on two pages. Every user action goes to the session's update
 * commands; the widgets never change the comparison themselves. The tab observes the session, and
 * on each notification it refreshes only when the commands' revision has moved.
 */
#include "gui/update/UpdateTab.h"

#include "app/EditorSession.h"
#include "app/UpdateCommands.h"
#include "gui/update/UpdateGridView.h"
#include "gui/update/UpdateListWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

// Each pair is an anchor and a caption. The anchor is what M_TpListAnchorClick receives back; the
// caption is what the footer shows.
QList<QPair<QString, QString>> links() {
    return {{QString::fromLatin1(update::kAnchorSelectAll), fromUtf8(update::kSelectAllCaption)},
            {QString::fromLatin1(update::kAnchorUnselectAll), fromUtf8(update::kUnselectAllCaption)},
            {QString::fromLatin1(update::kAnchorOnlyNew), fromUtf8(update::kOnlyNewCaption)}};
}

} // namespace

UpdateTab::UpdateTab(app::EditorSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("UpdateTab"));
    // The lists and grids built below keep references to parts of this comparison for as long as
    // they exist.
    const update::UpdateComparison& cmp = commands().comparison();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    QString banner = fromUtf8(update::kUpdateBanner);
    // The banner's CR LF line ends become plain LF before the label gets the text.
    banner.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_banner = new QLabel(banner, this);
    m_banner->setObjectName(QStringLiteral("Label114"));
    m_banner->setWordWrap(true);
    m_banner->setFrameShape(QFrame::StyledPanel);
    m_banner->setMargin(4);
    layout->addWidget(m_banner);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    // No pane can be dragged down to zero width.
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    // false: the satellite list gets no check boxes. Only the transponder list below has them and
    // the link footer.
    m_satList = new UpdateListWidget(QStringLiteral("M_SatList"), cmp.satList(), false, splitter);
    m_satList->setMinimumWidth(210);
    m_satList->setToolTip(fromUtf8(update::kSatListHint));
    m_satList->setStatusTip(fromUtf8(update::kSatListHint));
    splitter->addWidget(m_satList);

    m_tpList = new UpdateListWidget(QStringLiteral("M_TpList"), cmp.tpList(), true, splitter);
    m_tpList->setMinimumWidth(290);
    m_tpList->setToolTip(fromUtf8(update::kTpListHint));
    m_tpList->setStatusTip(fromUtf8(update::kTpListHint));
    m_tpList->setFooterLinks(links());
    splitter->addWidget(m_tpList);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* options = new QHBoxLayout;
    m_cbUpTV = new QCheckBox(fromUtf8(" Mettre à jour chaînes TV"), right);
    m_cbUpTV->setObjectName(QStringLiteral("cbUpTV"));
    m_cbUpRad = new QCheckBox(fromUtf8(" Mettre à jour chaînes Radio"), right);
    m_cbUpRad->setObjectName(QStringLiteral("cbUpRad"));
    m_start = new QPushButton(right);
    m_start->setObjectName(QStringLiteral("BtnStartUp"));
    QFont bold = m_start->font();
    bold.setBold(true);
    m_start->setFont(bold);
    options->addWidget(m_cbUpTV);
    options->addWidget(m_cbUpRad);
    options->addStretch(1);
    options->addWidget(m_start);
    rightLayout->addLayout(options);

    m_grids = new QTabWidget(right);
    m_grids->setObjectName(QStringLiteral("m_pgList"));
    // The grids are created without a parent. They are parented when added to their page's layout,
    // and the pages become tabs of m_grids.
    m_tvList = new UpdateGridView(QStringLiteral("M_TVList"), session.updateDb(), cmp.tvGrid());
    m_radioList = new UpdateGridView(QStringLiteral("M_RadioList"), session.updateDb(), cmp.radioGrid());
    const char* const pages[] = {"m_tab1", "m_tab2"};
    UpdateGridView* grids[] = {m_tvList, m_radioList};
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(pages[i]));
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(grids[i]);
        // The tab captions are left empty here; reload sets them.
        m_grids->addTab(page, QString());
    }
    rightLayout->addWidget(m_grids, 1);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 2);
    // Extra width is shared 2:2:5, so 90 spare pixels give 20, 20 and 50.
    splitter->setStretchFactor(2, 5);

    app::UpdateCommands& c = commands();
    // The commands object is captured by reference, so it must outlive the tab. The connections
    // are tied to this tab and end with it.
    connect(m_satList, &UpdateListWidget::entryClicked, this, [&c](int entry) { c.M_SatListItemClick(entry); });
    connect(m_tpList, &UpdateListWidget::entryClicked, this, [&c](int entry) { c.M_TpListItemClick(entry); });
    // The entry index is dropped because M_TpListDblClick takes no argument.
    connect(m_tpList, &UpdateListWidget::entryDoubleClicked, this, [&c](int) { c.M_TpListDblClick(); });
    connect(m_tpList, &UpdateListWidget::spacePressed, this,
            [&c] { c.M_TpListKeyDown(update::UpdateComparison::kKeySpace); });
    connect(m_tpList, &UpdateListWidget::tickRequested, this, [&c](int entry, bool on) { c.setTicked(entry, on); });
    connect(m_tpList, &UpdateListWidget::anchorClicked, this,
            [&c](const QString& anchor) { c.M_TpListAnchorClick(anchor.toStdString()); });
    // toggled also fires when the state is set from code, which is why reload blocks these
    // signals.
    connect(m_cbUpTV, &QCheckBox::toggled, this, [&c](bool on) { c.cbUpTVClick(on); });
    connect(m_cbUpRad, &QCheckBox::toggled, this, [&c](bool on) { c.cbUpRadClick(on); });
    connect(m_start, &QPushButton::clicked, this, [&c] { c.BtnStartUpClick(); });

    // The observer is removed in the destructor. The first reload below fills the widgets when
    // m_revision differs from the commands' revision.
    m_session.addObserver(this);
    reload();
}

UpdateTab::~UpdateTab() {
    // Unregistering keeps the session from notifying a tab that no longer exists.
    m_session.removeObserver(this);
}

app::UpdateCommands& UpdateTab::commands() const {
    return m_session.updateCommands();
}

void UpdateTab::reload() {
    const app::UpdateCommands& c = commands();
    // An unchanged revision means nothing to redraw, so repeated notifications cost only this
    // comparison.
    if (m_revision == c.revision()) {
        return;
    }
    m_revision = c.revision();
    const update::UpdateComparison& cmp = c.comparison();
    m_satList->reload();
    m_tpList->reload();
    m_tvList->reload();
    m_radioList->reload();
    // An empty grid caption becomes " 0 " followed by the session's message for the key: v_017 for
    // TV, v_018 for radio.
    const auto caption = [this](const std::string& text, const char* key) {
        // Before any satellite is selected the grids are empty.
        return QString::fromStdString(text.empty() ? " 0 " + m_session.messages().text(key) : text);
    };
    m_grids->setTabText(0, caption(cmp.tvGrid().caption(), "v_017"));
    m_grids->setTabText(1, caption(cmp.radioGrid().caption(), "v_018"));
    m_start->setText(QString::fromStdString(cmp.startButtonCaption()));
    // The start button is shown or hidden as the comparison says, and its text is refreshed either
    // way.
    m_start->setVisible(cmp.startButtonShown());
    // The boxes are set from the commands without their toggled signals calling cbUpTVClick or
    // cbUpRadClick back.
    const QSignalBlocker tv(m_cbUpTV);
    const QSignalBlocker radio(m_cbUpRad);
    m_cbUpTV->setChecked(c.upTv());
    m_cbUpRad->setChecked(c.upRadio());
}

void UpdateTab::sessionChanged(const app::SessionChange& change) {
    reload();
    // Focus moves to the satellite list only after the update database has been reloaded and the
    // comparison lists at least one satellite.
    if (change.kind == app::SessionChange::Kind::Reload && change.database == app::SessionChange::Database::Update &&
        commands().comparison().satList().count() > 0) {
        m_satList->view()->setFocus();
    }
}

} // namespace orbedit::gui
