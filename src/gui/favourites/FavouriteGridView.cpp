/*
 * A table view over a FavouriteGridModel that selects whole rows, lets several rows be dragged out
 * and, unless the model is an update list, accepts drops. A drag packs the selected rows through
 * the model's mimeData. On every enter, move and drop event, acceptDrag asks the model whether the
 * payload fits and which action applies; the drop then goes to dropMimeData at the row under the
 * cursor. After a drop or a Ctrl+Up/Down shift, selectDataRows reselects the rows the model
 * reports. Return, Delete, focus-in and mouse entry become signals for the owning tab.
 */
#include "gui/favourites/FavouriteGridView.h"

#include "favourites/FavouriteColumns.h"
#include "gui/ServiceRowsMime.h"
#include "gui/favourites/FavouriteGridModel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <set>

namespace orbedit::gui {

using favourites::FavouriteColumns;

// Update lists get DragOnly and refuse drops, so rows can only be taken from them, never put in.
FavouriteGridView::FavouriteGridView(FavouriteGridModel* model, QWidget* parent) : QTableView(parent), m_model(model) {
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(!model->isUpdateList());
    setDragDropMode(model->isUpdateList() ? QAbstractItemView::DragOnly : QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    applyColumnLayout();
    // A model reset gives the header fresh sections: hide the columns again after every change.
    connect(model, &QAbstractItemModel::modelReset, this, &FavouriteGridView::applyColumnLayout);
}

// Hides each column FavouriteColumns does not show. Each shown column gets at least its header's
// text width plus 14 pixels; for example, a shipped width of 40 with a 50-pixel header text gives
// 64.
void FavouriteGridView::applyColumnLayout() {
    const QFontMetrics header(horizontalHeader()->font());
    for (int c = 0; c < FavouriteColumns::kCount; ++c) {
        setColumnHidden(c, !FavouriteColumns::shown(c));
        if (FavouriteColumns::shown(c)) {
            // The shipped widths were made for a smaller font: never cut a header.
            const int text = header.horizontalAdvance(QString::fromLatin1(FavouriteColumns::headers()[c])) + 14;
            setColumnWidth(c, std::max(FavouriteColumns::width(c), text));
        }
    }
    // The name takes what the panel leaves.
    horizontalHeader()->setSectionResizeMode(FavouriteColumns::Name, QHeaderView::Stretch);
}

// The std::set sorts and removes duplicates, so selecting rows 5 then 2 gives {2, 5}. The result
// is empty when nothing is selected and there is no valid current index.
std::vector<int> FavouriteGridView::selectedDataRows() const {
    std::set<int> rows;
    if (selectionModel() != nullptr) {
        for (const QModelIndex& i : selectionModel()->selectedRows()) {
            rows.insert(i.row());
        }
    }
    if (rows.empty() && currentIndex().isValid()) {
        rows.insert(currentIndex().row());
    }
    return {rows.begin(), rows.end()};
}

// The current index is moved first with NoUpdate so that moving it does not change the selection;
// ClearAndSelect then replaces any earlier selection. The current index lands on the front of the
// list as given.
void FavouriteGridView::selectDataRows(const std::vector<int>& rows) {
    if (rows.empty() || selectionModel() == nullptr) {
        return;
    }
    QItemSelection sel;
    for (int r : rows) {
        sel.select(m_model->index(r, 0), m_model->index(r, FavouriteColumns::kCount - 1));
    }
    selectionModel()->setCurrentIndex(m_model->index(rows.front(), FavouriteColumns::Name),
                                      QItemSelectionModel::NoUpdate);
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

// Builds one Name-column index per selected row, in ascending row order, instead of Qt's per-cell
// selection. Move is the default action whenever both sides allow it, otherwise copy.
void FavouriteGridView::startDrag(Qt::DropActions supportedActions) {
    QModelIndexList indexes;
    for (int r : selectedDataRows()) {
        indexes << m_model->index(r, FavouriteColumns::Name);
    }
    QMimeData* mime = m_model->mimeData(indexes);
    if (mime == nullptr) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const Qt::DropActions actions = supportedActions & m_model->supportedDragActions();
    drag->exec(actions, actions.testFlag(Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
}

// A drop on the lower half of a row inserts after it: row 3 with the cursor below its centre gives
// 4, above it gives 3. A point off every row gives -1.
int FavouriteGridView::dropPosition(const QPoint& pos) const {
    const QModelIndex at = indexAt(pos);
    if (!at.isValid()) {
        return -1;
    }
    const QRect r = visualRect(at);
    return pos.y() > r.center().y() ? at.row() + 1 : at.row();
}

bool FavouriteGridView::acceptDrag(QDropEvent* event) {
    const Qt::DropAction requested = event->modifiers().testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    // Row -1 and an invalid parent make this check independent of where the cursor is.
    if (!m_model->canDropMimeData(event->mimeData(), requested, -1, 0, {})) {
        event->ignore();
        return false;
    }
    servicerows::Payload p;
    // The decode result is not checked here; canDropMimeData has already accepted the payload.
    servicerows::decode(event->mimeData()->data(servicerows::kMimeType), p);
    // The model may turn the requested action into another one, depending on the grid the rows
    // came from.
    Qt::DropAction action = m_model->effectiveAction(p.sourceGrid, requested);
    if (!event->possibleActions().testFlag(action)) {
        // A source that offers copy only (the update lists) is still copied from; a move it does not allow is not.
        if (action == Qt::MoveAction || !event->possibleActions().testFlag(Qt::CopyAction)) {
            event->ignore();
            return false;
        }
    }
    event->setDropAction(action);
    event->accept();
    return true;
}

void FavouriteGridView::dragEnterEvent(QDragEnterEvent* event) {
    acceptDrag(event);
}

void FavouriteGridView::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptDrag(event)) {
        // The base handler can overwrite the accept state and drop action, so acceptDrag runs
        // again to restore this view's decision.
        QTableView::dragMoveEvent(event); // drop indicator and auto-scroll
        acceptDrag(event);
    }
}

void FavouriteGridView::dropEvent(QDropEvent* event) {
    if (!acceptDrag(event)) {
        return;
    }
    // This is the action acceptDrag settled on, possibly a copy where a move was asked for.
    const Qt::DropAction action = event->dropAction();
    if (!m_model->dropMimeData(event->mimeData(), action, dropPosition(event->position().toPoint()), 0, {})) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
    // The base dropEvent is never called, so the view's drag state is reset here.
    setState(NoState);
    selectDataRows(m_model->lastDropped());
    setFocus();
    viewport()->update();
}

void FavouriteGridView::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        return;
    }
    // Ctrl+Up/Down moves the selected rows by one place; shiftRows returns their new positions,
    // which are then reselected.
    if (ctrl && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !m_model->isUpdateList()) {
        const std::vector<int> moved = m_model->shiftRows(selectedDataRows(), event->key() == Qt::Key_Up ? -1 : 1);
        selectDataRows(moved);
        if (!moved.empty()) {
            // Scrolls to the first moved row when going up and the last when going down, so the
            // leading edge stays visible.
            scrollTo(m_model->index(event->key() == Qt::Key_Up ? moved.front() : moved.back(), 1));
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

void FavouriteGridView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    emit entered();
}

void FavouriteGridView::enterEvent(QEnterEvent* event) {
    QTableView::enterEvent(event);
    emit entered();
}

} // namespace orbedit::gui
