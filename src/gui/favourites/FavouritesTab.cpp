/*
 * Builds the favourites area: five main lists, a recycle bin grid and five update lists, each a
 * FavouriteGridModel and FavouriteGridView pair in a titled panel. Two left panes each show one
 * main list and a right pane shows one update list. F1–F5 buttons choose which panel sits in a
 * pane, while the others wait hidden under a parking widget. Keys, right clicks and double clicks
 * open the PopFav or PopUFav menus or call FavouriteCommands with a GridCursor describing the
 * current row and selection. The general TV and radio grids, attached later, reach the same
 * handlers through an event filter, and session changes resync models, counts and captions.
 */
#include "gui/favourites/FavouritesTab.h"

#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
#include "app/SessionChange.h"
#include "core/Text.h"
#include "favourites/PopFavRules.h"
#include "gui/ServiceRowsMime.h"
#include "gui/favourites/FavouriteGridModel.h"
#include "gui/favourites/FavouriteGridView.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace orbedit::gui {

namespace grid = favourites::grid;

namespace {

// Converts CP1252 bytes to UTF-8 before building the QString.
QString fromRaw(const std::string& raw) {
    return QString::fromStdString(core::cp1252ToUtf8(raw));
}

} // namespace

FavouritesTab::FavouritesTab(app::EditorSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("FavouritesArea"));
    // Panels that are in no pane are reparented here, so they keep an owner while hidden.
    m_parking = new QWidget(this);
    m_parking->setObjectName(QStringLiteral("FavParking"));
    m_parking->hide();

    // The view is created without a parent and gets one when makePanel adds it to a panel's
    // layout. Update-list names count from 1: the first update list gives "m_favList1".
    auto addGrid = [this](int id) {
        auto* model = new FavouriteGridModel(m_session, id, this);
        auto* view = new FavouriteGridView(model);
        const bool update = grid::isUpdateList(id);
        view->setObjectName(update ? QStringLiteral("m_favList%1").arg(id - grid::kUpdateFavList1 + 1)
                                   : QStringLiteral("favList%1").arg(id));
        m_models[id] = model;
        m_views[id] = view;
        // The bin gets only the viewport filter, where a double click empties it; none of the key,
        // menu or double-click connections below apply to it.
        if (id == grid::kBin) {
            view->viewport()->installEventFilter(this);
            view->setToolTip(QStringLiteral("Double cliquez pour vider le contenu de la corbeille..."));
            return;
        }
        // Update lists go to m_favListKeyDown, which reacts to Return only, so Delete does nothing
        // there.
        connect(view, &FavouriteGridView::returnPressed, this, [this, id, update] {
            update ? m_favListKeyDown(id, Qt::Key_Return) : favListKeyDown(id, Qt::Key_Return);
        });
        connect(view, &FavouriteGridView::deletePressed, this, [this, id, update] {
            update ? m_favListKeyDown(id, Qt::Key_Delete) : favListKeyDown(id, Qt::Key_Delete);
        });
        // A right click opens the same menu as Return, where users look for it first.
        connect(view, &QWidget::customContextMenuRequested, this, [this, id, update](const QPoint&) {
            update ? m_favListKeyDown(id, Qt::Key_Return) : favListKeyDown(id, Qt::Key_Return);
        });
        // The cursor is read at the moment of the double click, so the panel opens for the row
        // just clicked.
        connect(view, &QAbstractItemView::doubleClicked, this, [this, id] { commands().openChannelPanel(cursor(id)); });
        connect(view, &FavouriteGridView::entered, this, [this, id] { favListEnter(id); });
    };
    for (int k = 1; k <= 5; ++k) {
        addGrid(grid::kFavList1 + k - 1);
        makePanel(grid::kFavList1 + k - 1, QStringLiteral("Fav%1").arg(k));
    }
    // The bin is built between the main and update lists but has no makePanel call; its group box
    // is made below.
    addGrid(grid::kBin);
    for (int k = 1; k <= 5; ++k) {
        addGrid(grid::kUpdateFavList1 + k - 1);
        makePanel(grid::kUpdateFavList1 + k - 1, QStringLiteral("Fav%1(U)").arg(k));
    }

    auto* bin = new QGroupBox(QStringLiteral(" Recycle (Poubelle) "));
    bin->setObjectName(QStringLiteral("PanRecycle"));
    bin->setToolTip(QStringLiteral("Drag here channel to remove it from list ..."));
    auto* binLayout = new QVBoxLayout(bin);
    binLayout->setContentsMargins(4, 4, 4, 4);
    binLayout->addWidget(m_views[grid::kBin]);
    m_panels[grid::kBin] = bin;

    auto* updatePane = new QGroupBox(QStringLiteral("Favoris Update File"));
    updatePane->setObjectName(QStringLiteral("m_favPane"));
    auto* updateLayout = new QVBoxLayout(updatePane);
    updateLayout->setContentsMargins(4, 4, 4, 4);
    // makePane puts its button row last, which is what the takeAt below relies on.
    QWidget* updateLists = makePane(kUpdatePane);
    updateLayout->addWidget(updateLists);
    // The update lists' buttons go under the group, on the line of the other panes' buttons.
    QLayout* updateButtons = updateLists->layout()->takeAt(updateLists->layout()->count() - 1)->layout();

    auto* right = new QVBoxLayout;
    // The bin gets one third of the right column's height and the update pane two thirds.
    right->addWidget(bin, 1);
    right->addWidget(updatePane, 2);
    right->addLayout(updateButtons);

    // The button of the shown list stands out whatever the style draws for a checked button.
    setStyleSheet(QStringLiteral("QPushButton:checked { font-weight: bold; background-color: palette(highlight); "
                                 "color: palette(highlighted-text); }"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(makePane(1), 1);
    layout->addWidget(makePane(2), 1);
    layout->addLayout(right, 1);

    // Main lists 3 to 5 and update lists 2 to 5 start parked; lists 1 and 2 and update list 1 are
    // placed in panes just below.
    for (int id = grid::kFavList1 + 2; id < grid::kFavList1 + 5; ++id) {
        m_panels[id]->setParent(m_parking);
    }
    for (int id = grid::kUpdateFavList1 + 1; id < grid::kUpdateFavList1 + 5; ++id) {
        m_panels[id]->setParent(m_parking);
    }
    // m_shown is indexed by pane number, and 0 means no list is shown. placeInPane fills these in.
    m_shown = {0, 0, 0, 0};
    placeInPane(1, 1);
    placeInPane(2, 2);
    placeInPane(kUpdatePane, 1);
    highlight(1, 1);
    highlight(2, 2);
    highlight(kUpdatePane, 1);

    buildMenus();
    rebuild();
    // The observer is registered last, so no session change arrives before menus, panels and
    // models exist.
    m_session.addObserver(this);
}

FavouritesTab::~FavouritesTab() {
    m_session.removeObserver(this);
    // The QPointers are null once a general grid has been destroyed, so only live views lose the
    // filter.
    for (QAbstractItemView* v : {m_tvList.data(), m_radioList.data()}) {
        if (v != nullptr) {
            v->removeEventFilter(this);
        }
    }
}

// Only main lists get a count label, kept in m_counts for updateCounts.
QGroupBox* FavouritesTab::makePanel(int gridId, const QString& caption) {
    auto* panel = new QGroupBox(caption, this);
    panel->setObjectName(grid::isUpdateList(gridId) ? QStringLiteral("m_fPan%1").arg(gridId - grid::kUpdateFavList1 + 1)
                                                    : QStringLiteral("fPan%1").arg(gridId));
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(m_views[gridId]);
    if (grid::isMainList(gridId)) {
        // Rows beyond the receiver's list length would be lost on saving: the panel shows how full it is.
        auto* count = new QLabel(panel);
        count->setObjectName(QStringLiteral("lbCount%1").arg(gridId));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(count);
        m_counts[gridId] = count;
    }
    m_panels[gridId] = panel;
    return panel;
}

// The holder layout takes the stretch and receives whichever panel is placed; the F1–F5 row must
// stay the last item of the pane's layout.
QWidget* FavouritesTab::makePane(int pane) {
    auto* w = new QWidget;
    w->setObjectName(pane == kUpdatePane ? QStringLiteral("m_favListPane") : QStringLiteral("favPane%1").arg(pane));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QVBoxLayout;
    v->addLayout(holder, 1);
    m_paneHolders[pane] = holder;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (int k = 1; k <= 5; ++k) {
        auto* b = new QPushButton(QStringLiteral("F%1").arg(k));
        b->setObjectName(pane == kUpdatePane ? QStringLiteral("msp%1").arg(k)
                                             : QStringLiteral("sp%1_%2").arg(pane).arg(k));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Narrow, but never so narrow that the style's margins cut into "F5".
        const QStyle* style = b->style();
        // Minimum width is the text width, plus twice the style's button margin and frame width,
        // plus 4 pixels.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) +
                           2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                                style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b)) +
                           4);
        connect(b, &QPushButton::clicked, this,
                [this, pane, k] { pane == kUpdatePane ? mspClick(k) : spClick(pane, k); });
        buttons->addWidget(b);
        m_buttons[pane][k - 1] = b;
    }
    v->addLayout(buttons);
    return w;
}

app::FavouriteCommands& FavouritesTab::commands() const {
    return m_session.favouriteCommands();
}

FavouriteGridView* FavouritesTab::gridView(int gridId) const {
    auto it = m_views.find(gridId);
    return it == m_views.end() ? nullptr : it->second;
}

FavouriteGridModel* FavouritesTab::gridModel(int gridId) const {
    auto it = m_models.find(gridId);
    return it == m_models.end() ? nullptr : it->second;
}

QGroupBox* FavouritesTab::listPanel(int gridId) const {
    auto it = m_panels.find(gridId);
    return it == m_panels.end() ? nullptr : it->second;
}

// Returns null for a pane or button number out of range.
QPushButton* FavouritesTab::paneButton(int pane, int k) const {
    if (pane < 1 || pane > kUpdatePane || k < 1 || k > 5) {
        return nullptr;
    }
    return m_buttons[pane][k - 1];
}

int FavouritesTab::shownList(int pane) const {
    return pane >= 1 && pane <= kUpdatePane ? m_shown[pane] : 0;
}

// Panel of list k of a pane's kind.
static int panelId(int pane, int k) {
    return pane == FavouritesTab::kUpdatePane ? grid::kUpdateFavList1 + k - 1 : grid::kFavList1 + k - 1;
}

// The previously shown panel is not removed here; callers park it first. addWidget takes the panel
// out of m_parking into the pane.
void FavouritesTab::placeInPane(int pane, int k) {
    QGroupBox* panel = m_panels[panelId(pane, k)];
    m_paneHolders[pane]->addWidget(panel);
    panel->show();
    m_shown[pane] = k;
}

// Does nothing when the pane shows no list. Otherwise the panel leaves the layout, hides, and goes
// back under m_parking with the pane marked empty.
void FavouritesTab::park(int pane) {
    if (m_shown[pane] == 0) {
        return;
    }
    QGroupBox* panel = m_panels[panelId(pane, m_shown[pane])];
    m_paneHolders[pane]->removeWidget(panel);
    panel->hide();
    panel->setParent(m_parking);
    m_shown[pane] = 0;
}

// Checks only button k; k = 0 unchecks all five.
void FavouritesTab::highlight(int pane, int k) {
    for (int j = 1; j <= 5; ++j) {
        m_buttons[pane][j - 1]->setChecked(j == k);
    }
}

// Example: pane 1 shows list 1 and pane 2 shows list 3; clicking F3 in pane 1 parks both, puts
// list 1 in pane 2 and list 3 in pane 1. Clicking the list already shown only re-checks its
// button, which the click has just toggled off. Only panes 1 and 2 are handled.
void FavouritesTab::spClick(int pane, int k) {
    if ((pane != 1 && pane != 2) || k < 1 || k > 5) {
        return;
    }
    const int other = pane == 1 ? 2 : 1;
    const int before = m_shown[pane];
    highlight(pane, 0);
    if (before != k) {
        park(pane);
        if (m_shown[other] == k) {
            // The two panes trade their lists.
            park(other);
            placeInPane(other, before);
            highlight(other, before);
        }
        placeInPane(pane, k);
    }
    highlight(pane, k);
}

// There is a single update pane, so there is no trade as in spClick, only a replacement.
void FavouritesTab::mspClick(int k) {
    if (k < 1 || k > 5) {
        return;
    }
    if (m_shown[kUpdatePane] != k) {
        park(kUpdatePane);
        placeInPane(kUpdatePane, k);
    }
    highlight(kUpdatePane, k);
}

// PopFav serves main and general grids and PopUFav serves update lists. Their enabled states are
// recomputed on each aboutToShow. Swap items 6 and 7 stand for the general TV and radio lists.
void FavouritesTab::buildMenus() {
    m_popFav = new QMenu(this);
    m_popFav->setObjectName(QStringLiteral("PopFav"));
    m_propFav = m_popFav->addAction(QStringLiteral("*** Properties ***"));
    m_propFav->setObjectName(QStringLiteral("mnuPropFav"));
    QAction* edit = m_popFav->addAction(QStringLiteral("Edit Channel"), this, [this] { mnuEditFavClick(); });
    edit->setObjectName(QStringLiteral("mnuEditFav"));
    m_deleteFav =
        m_popFav->addAction(QStringLiteral("Delete Channel from list"), this, [this] { mnuDeleteFavClick(); });
    m_deleteFav->setObjectName(QStringLiteral("mnuDeleteFav"));
    m_moveMenu = m_popFav->addMenu(QStringLiteral("Move Channel to"));
    m_moveMenu->setObjectName(QStringLiteral("mnuMoveFav"));
    QMenu* copy = m_popFav->addMenu(QStringLiteral("Copy Channel to"));
    copy->setObjectName(QStringLiteral("mnuCopyFav"));
    QMenu* swap = m_popFav->addMenu(QStringLiteral("Swap List with"));
    swap->setObjectName(QStringLiteral("mnuSwapFav"));
    for (int k = 1; k <= 5; ++k) {
        m_moveTo[k - 1] =
            m_moveMenu->addAction(QStringLiteral("Favori %1").arg(k), this, [this, k] { moveFavClick(k); });
        m_moveTo[k - 1]->setObjectName(QStringLiteral("moveFav%1").arg(k));
        m_copyTo[k - 1] = copy->addAction(QStringLiteral("Favori %1").arg(k), this, [this, k] { copyFavClick(k); });
        m_copyTo[k - 1]->setObjectName(QStringLiteral("copyFav%1").arg(k));
        m_swapTo[k - 1] =
            swap->addAction(QStringLiteral("List Favori %1").arg(k), this, [this, k] { swapFavClick(k); });
        m_swapTo[k - 1]->setObjectName(QStringLiteral("swapFav%1").arg(k));
    }
    m_swapTv = swap->addAction(QStringLiteral("General TV List"), this, [this] { swapFavClick(6); });
    m_swapTv->setObjectName(QStringLiteral("swapFavTV"));
    m_swapRadio = swap->addAction(QStringLiteral("General Radio List"), this, [this] { swapFavClick(7); });
    m_swapRadio->setObjectName(QStringLiteral("swapFavRadio"));
    connect(m_popFav, &QMenu::aboutToShow, this, &FavouritesTab::PopFavPopup);

    m_popUFav = new QMenu(this);
    m_popUFav->setObjectName(QStringLiteral("PopUFav"));
    QAction* uprop = m_popUFav->addAction(QStringLiteral("*** Properties ***"));
    uprop->setObjectName(QStringLiteral("mnuPropUFav"));
    QAction* view = m_popUFav->addAction(QStringLiteral("View Channel Settings"), this, [this] { mnuEditUFavClick(); });
    view->setObjectName(QStringLiteral("mnuEditUFav"));
    QMenu* ucopy = m_popUFav->addMenu(QStringLiteral("Copy Channel to"));
    ucopy->setObjectName(QStringLiteral("mnuCopyUFav"));
    QMenu* uswap = m_popUFav->addMenu(QStringLiteral("Swap List Update with"));
    uswap->setObjectName(QStringLiteral("mnuSwapUFav"));
    for (int k = 1; k <= 5; ++k) {
        QAction* a = ucopy->addAction(QStringLiteral("Favori %1").arg(k), this, [this, k] { copyUFavClick(k); });
        a->setObjectName(QStringLiteral("copyUFav%1").arg(k));
        m_uSwapTo[k - 1] =
            uswap->addAction(QStringLiteral("List Favori Update %1").arg(k), this, [this, k] { swapUFavClick(k); });
        m_uSwapTo[k - 1]->setObjectName(QStringLiteral("swapUFav%1").arg(k));
    }
    connect(m_popUFav, &QMenu::aboutToShow, this, &FavouritesTab::PopUFavPopup);
    // This second aboutToShow handler replaces the starred caption with "Properties" each time the
    // update menu opens.
    connect(m_popUFav, &QMenu::aboutToShow, this, [uprop] { uprop->setText(QStringLiteral("Properties")); });
}

// Gathers the current grid, its row count, its panel caption (main lists only) and the list shown
// in pane 1. favourites::popFavPopup then decides the properties caption and which entries are
// enabled.
void FavouritesTab::PopFavPopup() {
    favourites::PopFavContext c;
    c.currentGrid = commands().currentGrid();
    c.dataRows = cursor(c.currentGrid).dataRows;
    if (QGroupBox* panel = listPanel(c.currentGrid); panel != nullptr && grid::isMainList(c.currentGrid)) {
        c.panelCaption = panel->title().toStdString();
    }
    c.firstPaneList = m_shown[1];
    const favourites::PopFavMenu m = favourites::popFavPopup(c);
    m_propFav->setText(QString::fromStdString(m.propertiesCaption));
    m_deleteFav->setEnabled(m.deleteChannel);
    m_moveMenu->setEnabled(m.moveMenu);
    for (int k = 0; k < 5; ++k) {
        m_moveTo[k]->setEnabled(m.moveTo[k]);
        m_copyTo[k]->setEnabled(m.copyTo[k]);
        m_swapTo[k]->setEnabled(m.swapTo[k]);
    }
    m_swapTv->setEnabled(m.generalTv);
    m_swapRadio->setEnabled(m.generalRadio);
}

// Only the swap entries are enabled or disabled here; copy and view entries stay as built.
void FavouritesTab::PopUFavPopup() {
    const favourites::PopUFavMenu m = favourites::popUFavPopup(commands().currentGrid());
    for (int k = 0; k < 5; ++k) {
        m_uSwapTo[k]->setEnabled(m.swapTo[k]);
    }
}

// Returns null for other ids, and for a general grid not attached or already destroyed.
QAbstractItemView* FavouritesTab::generalGrid(int gridId) const {
    if (gridId == grid::kTVList) {
        return m_tvList.data();
    }
    if (gridId == grid::kRadioList) {
        return m_radioList.data();
    }
    return nullptr;
}

QAbstractItemView* FavouritesTab::anyGrid(int gridId) const {
    if (QAbstractItemView* g = generalGrid(gridId)) {
        return g;
    }
    return gridView(gridId);
}

// dataRows is the row count under the current index's parent, and row is -1 when there is no
// current index. The selected rows are filled only for favourite views, and the service only for a
// general grid with a valid current row.
app::GridCursor FavouritesTab::cursor(int gridId) const {
    app::GridCursor c;
    c.grid = gridId;
    QAbstractItemView* view = anyGrid(gridId);
    if (view == nullptr || view->model() == nullptr) {
        return c;
    }
    QAbstractItemModel* model = view->model();
    const QModelIndex current = view->currentIndex();
    c.dataRows = model->rowCount(current.parent());
    c.row = current.isValid() ? current.row() : -1;
    if (FavouriteGridView* v = gridView(gridId)) {
        c.rows = v->selectedDataRows();
    }
    if (!grid::isGeneral(gridId) || !current.isValid()) {
        return c;
    }
    // The general grids tell their services through the drag payload they give for a row: group rows give none.
    const QModelIndex index = current.siblingAtColumn(0);
    c.groupRow = !model->flags(index).testFlag(Qt::ItemIsDragEnabled);
    // Group rows skip mimeData; the unique_ptr deletes whatever the model returns.
    std::unique_ptr<QMimeData> mime(c.groupRow ? nullptr : model->mimeData({index}));
    servicerows::Payload p;
    // A payload that fails to decode, holds anything but exactly one row, or has a database other
    // than 0 marks the cursor as a group row, with no service set.
    if (mime == nullptr || !servicerows::decode(mime->data(servicerows::kMimeType), p) || p.rows.size() != 1 ||
        p.database != 0) {
        c.groupRow = true;
        return c;
    }
    c.service.slot = p.rows.front().slot;
    c.service.satellite = p.rows.front().satellite;
    c.service.name = p.rows.front().name.toStdString();
    return c;
}

// Pane 2 is returned only when the current grid is the main list shown there. For example, the
// current grid kFavList1 + 2 with pane 2 showing list 3 gives 2; update lists and general grids
// give 1.
int FavouritesTab::currentPane() const {
    const int current = commands().currentGrid();
    if (grid::isMainList(current) && m_shown[2] == current - grid::kFavList1 + 1) {
        return 2;
    }
    return 1;
}

void FavouritesTab::focusGrid(int gridId) {
    if (QAbstractItemView* v = anyGrid(gridId)) {
        v->setFocus();
    }
}

// Return makes gridId current and opens PopFav at the viewport's top-left corner. Delete captures
// the cursor before deleting so the old row can be restored afterwards.
void FavouritesTab::favListKeyDown(int gridId, int key) {
    QAbstractItemView* view = anyGrid(gridId);
    if (view == nullptr) {
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commands().setCurrentGrid(gridId);
        m_popFav->popup(view->viewport()->mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (key != Qt::Key_Delete) {
        return;
    }
    const app::GridCursor at = cursor(gridId);
    if (grid::isGeneral(gridId)) {
        const QModelIndex current = view->currentIndex();
        // The view row is removed only when the command reports success.
        if (commands().favListDelete(at)) {
            // Only this view loses the row: the service stays in the database.
            view->model()->removeRows(current.row(), 1, current.parent());
        }
        return;
    }
    commands().favListDelete(at);
    keepCurrentRow(at);
}

// Update lists react to Return only; gridView is expected to exist for every update id.
void FavouritesTab::m_favListKeyDown(int gridId, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return;
    }
    commands().setCurrentGrid(gridId);
    m_popUFav->popup(gridView(gridId)->viewport()->mapToGlobal(QPoint(0, 0)));
}

// The old row is clamped to the new last row: deleting row 9 of 10 leaves 9 rows and selects row
// 8.
void FavouritesTab::keepCurrentRow(const app::GridCursor& at) {
    FavouriteGridView* v = gridView(at.grid);
    if (v != nullptr && at.row >= 0) {
        v->selectDataRows({std::min(at.row, v->model()->rowCount() - 1)});
    }
}

// The cursor is taken before the command changes the list, so keepCurrentRow sees the old
// position.
void FavouritesTab::moveFavClick(int k) {
    const app::GridCursor at = cursor(commands().currentGrid());
    if (commands().moveFavClick(k, at)) {
        keepCurrentRow(at);
    }
}

void FavouritesTab::copyFavClick(int k) {
    const app::GridCursor at = cursor(commands().currentGrid());
    if (commands().copyFavClick(k, at)) {
        keepCurrentRow(at);
    }
}

void FavouritesTab::copyUFavClick(int k) {
    const app::GridCursor at = cursor(commands().currentGrid());
    if (commands().copyUFavClick(k, at)) {
        keepCurrentRow(at);
    }
}

// Runs the same path as the Delete key, then returns focus to the grid that the menu took it from.
void FavouritesTab::mnuDeleteFavClick() {
    const int current = commands().currentGrid();
    favListKeyDown(current, Qt::Key_Delete);
    focusGrid(current);
}

void FavouritesTab::mnuEditFavClick() {
    const int current = commands().currentGrid();
    commands().mnuEditFavClick(cursor(current));
    focusGrid(current);
}

void FavouritesTab::mnuEditUFavClick() {
    const int current = commands().currentGrid();
    commands().mnuEditUFavClick(cursor(current));
    focusGrid(current);
}

// Items 1 to 5 show that list in the pane of the current grid. Item 6 selects the TV grid and any
// other item the radio grid.
void FavouritesTab::swapFavClick(int item) {
    if (item >= 1 && item <= 5) {
        spClick(currentPane(), item);
        focusGrid(grid::kFavList1 + item - 1);
        return;
    }
    QAbstractItemView* target = generalGrid(item == 6 ? grid::kTVList : grid::kRadioList);
    if (target == nullptr) {
        return;
    }
    // The page control holds each general grid on a page of its own, somewhere above the grid.
    if (QTabWidget* pages = m_pgList.data()) {
        // Walks up from the grid until one of its ancestors is a page of the tab widget.
        for (QWidget* w = target; w != nullptr && w != pages; w = w->parentWidget()) {
            if (pages->indexOf(w) >= 0) {
                pages->setCurrentWidget(w);
                break;
            }
        }
    }
    target->setFocus();
}

void FavouritesTab::swapUFavClick(int k) {
    mspClick(k);
    focusGrid(grid::kUpdateFavList1 + k - 1);
}

void FavouritesTab::favListEnter(int gridId) {
    commands().favListEnter(gridId);
}

void FavouritesTab::favList6DblClick() {
    commands().favList6DblClick();
}

void FavouritesTab::CleanFList(int gridId) {
    commands().CleanFList(gridId);
}

// Each label reads "rows / capacity"; a list holding only its blank placeholder counts as 0.
// Models are addressed by id - kFavList1.
void FavouritesTab::updateCounts() {
    const int capacity = commands().capacity();
    for (auto& [id, label] : m_counts) {
        const favourites::FavouriteGrid& g = m_session.favourites().grid(id - grid::kFavList1);
        const int rows = g.onlyBlankPlaceholder() ? 0 : g.dataRowCount();
        label->setText(QStringLiteral("%1 / %2").arg(rows).arg(capacity));
    }
}

// Panel titles take each list's caption and tooltips its title, both converted from CP1252.
void FavouritesTab::updateCaptions() {
    updateCounts();
    for (int k = 1; k <= 5; ++k) {
        const auto& main = m_session.favourites();
        QGroupBox* p = m_panels[grid::kFavList1 + k - 1];
        p->setTitle(fromRaw(main.caption(k - 1)));
        p->setToolTip(fromRaw(main.title(k - 1)));
        const auto& update = m_session.updateFavourites();
        QGroupBox* u = m_panels[grid::kUpdateFavList1 + k - 1];
        u->setTitle(fromRaw(update.caption(k - 1)));
        u->setToolTip(fromRaw(update.title(k - 1)));
    }
}

// Every model refreshes its texts before the captions and counts are redrawn.
void FavouritesTab::rebuild() {
    for (auto& [id, model] : m_models) {
        model->textsChanged();
    }
    updateCaptions();
}

void FavouritesTab::sessionChanged(const app::SessionChange& change) {
    using Kind = app::SessionChange::Kind;
    using Database = app::SessionChange::Database;
    switch (change.kind) {
    case Kind::FavouriteList: {
        // The change's list index is an offset into the main or update grid ids, depending on its
        // database.
        const int id =
            change.database == Database::Update ? grid::kUpdateFavList1 + change.list : grid::kFavList1 + change.list;
        if (FavouriteGridModel* model = gridModel(id)) {
            model->sync();
        }
        updateCounts();
        break;
    }
    case Kind::Titles:
        updateCaptions();
        break;
    case Kind::Reload:
        if (change.database == Database::Main) {
            // A main reload resets the current grid to 0 before everything is rebuilt.
            commands().setCurrentGrid(0);
        }
        rebuild();
        break;
    case Kind::Services:
        // Only changes to the main database's services reach the models, with the changed range
        // and any moved services; update-database service changes are ignored.
        if (change.database == Database::Main) {
            for (auto& [id, model] : m_models) {
                model->servicesChanged(change.first, change.last, change.movedServices.get());
            }
            updateCounts();
        }
        break;
    case Kind::Transponders:
    case Kind::Satellites:
        // Rows show texts of the records they name.
        for (auto& [id, model] : m_models) {
            model->textsChanged();
        }
        break;
    default:
        break;
    }
}

// The filter goes on the view itself, not its viewport, since it watches key presses. Double
// clicks open the channel panel for the row under the grid's cursor.
void FavouritesTab::attachGeneralGrids(QAbstractItemView* tvList, QAbstractItemView* radioList, QTabWidget* pgList) {
    auto attach = [this](QPointer<QAbstractItemView>& slot, QAbstractItemView* view, int id) {
        slot = view;
        if (view != nullptr) {
            view->installEventFilter(this);
            connect(view, &QAbstractItemView::doubleClicked, this,
                    [this, id] { commands().openChannelPanel(cursor(id)); });
        }
    };
    attach(m_tvList, tvList, grid::kTVList);
    attach(m_radioList, radioList, grid::kRadioList);
    m_pgList = pgList;
}

bool FavouritesTab::eventFilter(QObject* watched, QEvent* event) {
    // Return, Enter and Delete on the general grids are consumed and routed as if pressed in a
    // favourite list.
    if (event->type() == QEvent::KeyPress && (watched == m_tvList.data() || watched == m_radioList.data())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) {
            favListKeyDown(watched == m_tvList.data() ? grid::kTVList : grid::kRadioList, key);
            return true;
        }
    }
    // A double click on the bin's viewport empties it through favList6DblClick and is not passed
    // on.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_views[grid::kBin]->viewport()) {
        favList6DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orbedit::gui
