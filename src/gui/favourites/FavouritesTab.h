#pragma once

#include "app/SessionChange.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <memory>

class QAbstractItemView;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace orbedit::app {
class EditorSession;
class FavouriteCommands;
struct GridCursor;
} // namespace orbedit::app

namespace orbedit::gui {

class FavouriteGridModel;
class FavouriteGridView;
class BrowsePages;
class TfmMain;

// The favourites area of the favourites tab: two panes of main lists with their "F1".."F5" buttons, the recycle
// bin, and the pane of the update lists. It also answers Return and Delete in the general grids `TVList` and
// `RadioList`, which share the favourites' key handler and context menu.
class FavouritesTab : public QWidget, public app::SessionObserver {
    Q_OBJECT
public:
    static constexpr int kUpdatePane = 3;

    explicit FavouritesTab(app::EditorSession& session, QWidget* parent = nullptr);
    ~FavouritesTab() override;

    app::FavouriteCommands& commands() const;
    // Grid ids: 1..5 favList, 6 the bin, 21..25 m_favList.
    FavouriteGridView* gridView(int gridId) const;
    FavouriteGridModel* gridModel(int gridId) const;
    QGroupBox* listPanel(int gridId) const;
    // Pane 1 and 2 (main lists) or kUpdatePane; k = 1..5.
    QPushButton* paneButton(int pane, int k) const;
    int shownList(int pane) const;
    QMenu* popFav() const { return m_popFav; }
    QMenu* popUFav() const { return m_popUFav; }
    // The general grids `TVList` and `RadioList` and their page control `pgList` (any may be null): the tab takes
    // over their Return and Delete keys and their double click, and brings their page forward.
    void attachGeneralGrids(QAbstractItemView* tvList, QAbstractItemView* radioList, QTabWidget* pgList);

    // Commands.
    void spClick(int pane, int k);
    void mspClick(int k);
    void favListKeyDown(int gridId, int key);
    void m_favListKeyDown(int gridId, int key);
    void PopFavPopup();
    void PopUFavPopup();
    void moveFavClick(int k);
    void copyFavClick(int k);
    void copyUFavClick(int k);
    void mnuDeleteFavClick();
    void mnuEditFavClick();
    void mnuEditUFavClick();
    // Items 1..5 "List Favori k", 6 "General TV List", 7 "General Radio List".
    void swapFavClick(int item);
    void swapUFavClick(int k);
    void favListEnter(int gridId);
    void favList6DblClick();
    void CleanFList(int gridId);

    // Grids and captions from the working lists.
    void rebuild();
    // The tab follows the session's changes by itself.
    void sessionChanged(const app::SessionChange& change) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* makePanel(int gridId, const QString& caption);
    QWidget* makePane(int pane);
    void placeInPane(int pane, int k);
    void park(int pane);
    void highlight(int pane, int k);
    void updateCaptions();
    void updateCounts();
    // After a change the grid's current row stays where it was (or on the last row).
    void keepCurrentRow(const app::GridCursor& at);
    QAbstractItemView* generalGrid(int gridId) const;
    QAbstractItemView* anyGrid(int gridId) const;
    app::GridCursor cursor(int gridId) const;
    int currentPane() const;
    void focusGrid(int gridId);
    void buildMenus();

    app::EditorSession& m_session;
    std::map<int, FavouriteGridModel*> m_models;
    std::map<int, FavouriteGridView*> m_views;
    std::map<int, QGroupBox*> m_panels;
    std::map<int, QLabel*> m_counts; // "rows / capacity" of the main lists
    std::array<QVBoxLayout*, 4> m_paneHolders{};
    std::array<std::array<QPushButton*, 5>, 4> m_buttons{};
    std::array<int, 4> m_shown{0, 1, 2, 1};
    QWidget* m_parking = nullptr;
    QPointer<QAbstractItemView> m_tvList;
    QPointer<QAbstractItemView> m_radioList;
    QPointer<QTabWidget> m_pgList;
    QMenu* m_popFav = nullptr;
    QMenu* m_popUFav = nullptr;
    QAction* m_propFav = nullptr;
    QAction* m_deleteFav = nullptr;
    QMenu* m_moveMenu = nullptr;
    std::array<QAction*, 5> m_moveTo{};
    std::array<QAction*, 5> m_copyTo{};
    std::array<QAction*, 5> m_swapTo{};
    QAction* m_swapTv = nullptr;
    QAction* m_swapRadio = nullptr;
    std::array<QAction*, 5> m_uSwapTo{};
};

// Puts the favourites area into the second half of the window's favourites tab and keeps it in step with the
// session.
// Into the right of `Tab2`, beside the general grids of `pages`.
FavouritesTab* installFavouritesTab(TfmMain& window, const BrowsePages& pages);

} // namespace orbedit::gui
