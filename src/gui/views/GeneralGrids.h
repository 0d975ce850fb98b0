#pragma once

#include "views/ViewModel.h"

namespace orbedit::app {
class ViewCommands;
}

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace orbedit::gui {

class ServiceGridView;

// The page control `pgList` with the general grids `TVList` and `RadioList`, the search box above them and
// the label `Label13` that shows or hides the filter options. Grouping acts on both grids at once.
class GeneralGrids : public QWidget {
    Q_OBJECT
public:
    GeneralGrids(const views::ViewModel& views, app::ViewCommands& commands, QWidget* parent = nullptr);

    // Refills both grids and the tab captions when the view model's grid rows changed.
    void reload(bool force = false);
    // Services [first, last] changed (`moved`: where the slots went): the grids announce just their rows.
    void followServices(int first, int last, const std::vector<int>* moved);

    QTabWidget* pgList() const { return m_pgList; }
    ServiceGridView* tvList() const { return m_tv; }
    ServiceGridView* radioList() const { return m_radio; }
    QLineEdit* searchBox() const { return m_search; }
    QLabel* label13() const { return m_label13; }
    // Wide enough for the seen columns of the grids.
    QSize sizeHint() const override;

    // Grouping: a right click on a header names a shown column of either grid.
    void TVListRightClickCell(int shownColumn);
    void UnGroupBtnClick();
    void BtnContractClick();
    void BtnExpandClick();
    // A sort kind of the options panel replaces a header sort.
    void clearHeaderSort();
    // Another file: no search, no header sort, no grouping, back at the top.
    void resetForNewFile();

signals:
    void groupButtonsChanged(bool enabled);
    void label13Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void groupBoth(int column);
    void updateCaptions();

    const views::ViewModel& m_views;
    app::ViewCommands& m_commands;
    QTabWidget* m_pgList = nullptr;
    ServiceGridView* m_tv = nullptr;
    ServiceGridView* m_radio = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_label13 = nullptr;
    std::uint64_t m_revision = 0;
};

} // namespace orbedit::gui
