/*
 * Shows the TV and radio service grids on two tabs under a clickable "Options" label and a search
 * box. The search text goes to both grids, and the tab captions show how many rows match. reload
 * refills both grids only when the view model's grid revision changed, unless forced;
 * followServices updates the table models in place. Grouping starts from a header right-click
 * through the commands and is applied to both grids alike; groupButtonsChanged reports the
 * grouping buttons' state.
 */
#include "gui/views/GeneralGrids.h"

#include "app/ViewCommands.h"
#include "gui/views/GridSortProxy.h"
#include "gui/views/ServiceGridView.h"
#include "gui/views/ServiceTableModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orbedit::gui {

GeneralGrids::GeneralGrids(const views::ViewModel& views, app::ViewCommands& commands, QWidget* parent)
    : QWidget(parent), m_views(views), m_commands(commands) {
    setObjectName(QStringLiteral("GeneralGrids"));
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);

    auto* top = new QHBoxLayout;
    m_label13 = new QLabel(QStringLiteral("Options de tri et filtres..."), this);
    m_label13->setObjectName(QStringLiteral("Label13"));
    m_label13->setCursor(Qt::PointingHandCursor);
    QFont f = m_label13->font();
    f.setUnderline(true);
    m_label13->setFont(f);
    // A QLabel has no click signal; eventFilter turns a left-button release on it into
    // label13Clicked.
    m_label13->installEventFilter(this);
    top->addWidget(m_label13);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("GridSearch"));
    m_search->setPlaceholderText(tr("Rechercher un nom, un fournisseur ou un ID de service"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(200);
    top->addWidget(m_search, 1);
    layout->addLayout(top);

    m_pgList = new QTabWidget(this);
    m_pgList->setObjectName(QStringLiteral("pgList"));
    const auto& db = views.database();
    m_tv = new ServiceGridView(QStringLiteral("TVList"), db, views.tvGrid(), 11);
    m_radio = new ServiceGridView(QStringLiteral("RadioList"), db, views.radioGrid(), 12);
    const char* const pageNames[] = {"tbList1", "tbList2"};
    ServiceGridView* grids[] = {m_tv, m_radio};
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageNames[i]));
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(grids[i]);
        // Tab captions start empty; updateCaptions fills them.
        m_pgList->addTab(page, QString());
        // Header right-clicks on both grids go to the same handler.
        connect(grids[i], &ServiceGridView::headerRightClicked, this, &GeneralGrids::TVListRightClickCell);
    }
    layout->addWidget(m_pgList, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_tv->setSearchText(text.trimmed());
        m_radio->setSearchText(text.trimmed());
        updateCaptions();
    });
    // Forced, because m_revision starts at 0 and could equal the view model's revision, skipping
    // the first fill.
    reload(true);
}

void GeneralGrids::updateCaptions() {
    // While a search filters, the captions tell how many rows of how many are shown.
    const auto caption = [this](ServiceGridView* grid, const views::ServiceGrid& rows) {
        const QString all = QString::fromStdString(rows.caption());
        if (m_search->text().trimmed().isEmpty()) {
            return all;
        }
        // With 25 rows passing the search, the tab reads "25 of" followed by the full caption.
        return QStringLiteral(" %1 of%2").arg(grid->sortProxy()->rowCount()).arg(all);
    };
    m_pgList->setTabText(0, caption(m_tv, m_views.tvGrid()));
    m_pgList->setTabText(1, caption(m_radio, m_views.radioGrid()));
}

void GeneralGrids::clearHeaderSort() {
    m_tv->clearHeaderSort();
    m_radio->clearHeaderSort();
}

void GeneralGrids::resetForNewFile() {
    m_search->clear();
    clearHeaderSort();
    // Ungrouping goes through the commands only when a group column is set.
    if (m_views.groupColumn() >= 0) {
        UnGroupBtnClick();
    }
    m_tv->scrollToTop();
    m_radio->scrollToTop();
}

void GeneralGrids::reload(bool force) {
    // An unchanged revision means no row changed, so nothing is refilled unless forced.
    if (!force && m_revision == m_views.gridsRevision()) {
        return;
    }
    m_revision = m_views.gridsRevision();
    m_tv->reload();
    m_radio->reload();
    updateCaptions();
}

void GeneralGrids::followServices(int first, int last, const std::vector<int>* moved) {
    // Compared before m_revision is updated; captions are rebuilt only when the rows themselves
    // changed.
    const bool rowsChanged = m_revision != m_views.gridsRevision();
    m_revision = m_views.gridsRevision();
    m_tv->tableModel()->followServices(first, last, moved);
    m_radio->tableModel()->followServices(first, last, moved);
    if (rowsChanged) {
        updateCaptions();
    }
}

QSize GeneralGrids::sizeHint() const {
    return {600, 500};
}

void GeneralGrids::groupBoth(int column) {
    m_tv->groupBy(column);
    m_radio->groupBy(column);
}

void GeneralGrids::TVListRightClickCell(int shownColumn) {
    // When the command reports grouping, the grouping message shows as a wait notice while both
    // grids group by the view model's column and collapse; the notice is cleared after. The
    // buttons' state is emitted either way.
    if (m_commands.TVListRightClickCell(0, shownColumn)) {
        m_views.DisplayInfo(m_views.messages().grouping, true);
        groupBoth(m_views.groupColumn());
        m_tv->collapseAll();
        m_radio->collapseAll();
        m_views.DisplayInfo(std::string(), false);
    }
    emit groupButtonsChanged(m_views.groupButtonsEnabled());
}

void GeneralGrids::UnGroupBtnClick() {
    m_commands.UnGroupBtnClick();
    // -1 removes grouping from both grids.
    groupBoth(-1);
    emit groupButtonsChanged(m_views.groupButtonsEnabled());
}

void GeneralGrids::BtnContractClick() {
    m_tv->collapseAll();
    m_radio->collapseAll();
}

void GeneralGrids::BtnExpandClick() {
    m_tv->expandAll();
    m_radio->expandAll();
}

bool GeneralGrids::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on Label13 is consumed; every other event passes on.
    if (watched == m_label13 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit label13Clicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orbedit::gui
