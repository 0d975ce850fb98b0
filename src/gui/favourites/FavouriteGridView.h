#pragma once

#include <QTableView>

#include <vector>

namespace orbedit::gui {

class FavouriteGridModel;

// A favourites grid: whole rows, several at a time, dragged and dropped between the grids. The drop does all the
// work (a move takes the rows out of their grid there), so the source never removes anything after a drag.
class FavouriteGridView : public QTableView {
    Q_OBJECT
public:
    explicit FavouriteGridView(FavouriteGridModel* model, QWidget* parent = nullptr);

    FavouriteGridModel* gridModel() const { return m_model; }
    // Data rows selected, in order; the current row when nothing is selected.
    std::vector<int> selectedDataRows() const;
    void selectDataRows(const std::vector<int>& rows);
    // Columns 4 and 5 without width, 6 to 15 hidden: the user sees the row header, name, "Ca" and "Lock".
    void applyColumnLayout();

signals:
    void returnPressed();
    void deletePressed();
    void entered();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    bool acceptDrag(QDropEvent* event);
    int dropPosition(const QPoint& pos) const;

    FavouriteGridModel* m_model;
};

} // namespace orbedit::gui
