#pragma once

#include "favourites/FavouriteWorkingLists.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace orbedit::app {
class EditorSession;
}

namespace orbedit::gui {

// One favourites grid (a main list, the recycle bin or an update list) as a 16-column table over the session's
// working lists. The model mirrors the rows it has announced (service references, no texts) so that it can tell
// its views exactly which rows came and went when the session reports that the list changed; every text is
// computed from the databases when shown. Changes go through the session's favourites commands.
class FavouriteGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `gridId`: 1..5 favList, 6 the bin, 21..25 m_favList.
    FavouriteGridModel(app::EditorSession& session, int gridId, QObject* parent = nullptr);

    int gridId() const { return m_gridId; }
    bool isUpdateList() const;
    const favourites::FavouriteGrid& workingGrid() const;

    // The working list changed: rows that came or went are announced as such, the others as changed.
    void sync();
    // The records behind the rows changed (an edit, an undo): every cell is announced as changed.
    void textsChanged();
    // Main services [first, last] changed (`moved`: where the slots went, see app::SessionChange): rows follow
    // their services, and the rows of the services in the range that sync did not announce are announced as
    // changed, in one signal.
    void servicesChanged(int first, int last, const std::vector<int>* moved);

    // Ctrl+Up / Ctrl+Down: moves the rows one step; returns their new positions.
    std::vector<int> shiftRows(const std::vector<int>& rows, int delta);
    // Positions of the rows the last drop inserted.
    const std::vector<int>& lastDropped() const { return m_lastDropped; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // `row` is the position the rows go before (-1, or `parent`'s row when dropped on a row). MoveAction takes
    // the rows out of a main list or the bin; rows from the general or update grids are always copied.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Whether a drop from `sourceGrid` with `requested` ends as a move (the window tells the source).
    Qt::DropAction effectiveAction(int sourceGrid, Qt::DropAction requested) const;

private:
    // sync(), returning the run it announced.
    struct Announced {
        int first = 0;
        int count = 0;
    };
    Announced syncRows();

    app::EditorSession& m_session;
    int m_gridId;
    std::vector<favourites::FavouriteRow> m_rows; // as last announced to the views
    std::vector<int> m_lastDropped;
};

} // namespace orbedit::gui
