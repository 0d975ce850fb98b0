#include "gui/update/UpdateGridView.h"

#include "gui/update/StateColours.h"
#include "gui/update/UpdateGridModel.h"
#include "gui/views/GridSortProxy.h"
#include "gui/views/ServiceTableModel.h"

#include <QHeaderView>

#include <algorithm>

namespace orbedit::gui {

UpdateGridView::UpdateGridView(const QString& objectName, const core::ChannelDatabase& update,
                               const update::UpdateGrid& grid, QWidget* parent)
    : QTreeView(parent) {
    setObjectName(objectName);
    m_model = new UpdateGridModel(update, grid, this);
    m_sort = new GridSortProxy(this);
    m_sort->setSourceModel(m_model);
    setModel(m_sort);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Until a header is clicked the rows keep the update slot order.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
    setSortingEnabled(true);
    // The last column takes the room left; the others are sized to what they show (see reload).
    header()->setStretchLastSection(true);
    for (int c = 0; c < update::ugridcol::kCount; ++c) {
        const int w = update::kUpdateGridWidths[static_cast<std::size_t>(c)];
        setColumnHidden(c, w == 0);
        if (w > 0) {
            setColumnWidth(c, w);
        }
    }
    // A fixed black background keeps the green readable in every skin.
    QPalette p = palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, Qt::black);
        p.setColor(g, QPalette::AlternateBase, Qt::black);
        p.setColor(g, QPalette::Text, toolkitColour(update::kUpdateGridTextColour));
        p.setColor(g, QPalette::WindowText, toolkitColour(update::kUpdateGridTextColour));
    }
    setPalette(p);
}

void UpdateGridView::reload() {
    m_model->reload();
    // Names are read whole: each column is as wide as its widest text (its design width at least).
    for (int c = 0; c < update::ugridcol::kCount; ++c) {
        const int w = update::kUpdateGridWidths[static_cast<std::size_t>(c)];
        if (w > 0) {
            setColumnWidth(c, std::max({w, sizeHintForColumn(c), header()->sectionSizeHint(c)}));
        }
    }
}

int UpdateGridView::serviceSlotAt(int viewRow) const {
    const QModelIndex i = m_sort->mapToSource(m_sort->index(viewRow, 0));
    return i.isValid() ? m_model->slotAt(i.row()) : -1;
}

} // namespace orbedit::gui
