#include "app/FavouriteCommands.h"

namespace orbedit::app {

namespace grid = favourites::grid;
using favourites::FavouriteRow;
using favourites::FavouriteWorkingLists;

favourites::FavouriteGrid* FavouriteCommands::workingGrid(int id) {
    if (grid::isMainList(id) || id == grid::kBin) {
        return &m_session.favourites().grid(id - grid::kFavList1);
    }
    if (grid::isUpdateList(id)) {
        return &m_session.updateFavourites().grid(id - grid::kUpdateFavList1);
    }
    return nullptr;
}

std::optional<FavouriteRow> FavouriteCommands::currentRow(const GridCursor& at) {
    if (grid::isGeneral(at.grid)) {
        if (at.groupRow || at.row < 0 || at.row >= at.dataRows || at.service.slot < 0) {
            return std::nullopt;
        }
        return at.service;
    }
    const favourites::FavouriteGrid* g = workingGrid(at.grid);
    if (g == nullptr || !g->validPosition(at.row)) {
        return std::nullopt;
    }
    return g->rows()[at.row];
}

bool FavouriteCommands::favListDelete(const GridCursor& at) {
    const bool general = grid::isGeneral(at.grid);
    favourites::FavouriteGrid* g = workingGrid(at.grid);
    if (!general && (g == nullptr || !g->validPosition(at.row) || grid::isUpdateList(at.grid))) {
        return false;
    }
    if (general && (at.row < 0 || at.row >= at.dataRows || at.groupRow)) {
        return false;
    }
    if (!m_session.ui().askYesNo("Do you really want to delete this channel from the list ?", "Confirmation",
                                 MessageKind::Confirmation)) {
        return false;
    }
    if (g != nullptr) {
        g->removeRows({at.row});
    }
    return true;
}

bool FavouriteCommands::copyTo(int k, const GridCursor& at, bool move) {
    if (k < 1 || k > FavouriteWorkingLists::kListCount || at.grid == grid::kFavList1 + k - 1 || at.dataRows < 2) {
        return false;
    }
    const std::optional<FavouriteRow> row = currentRow(at);
    if (!row) {
        return false;
    }
    m_session.favourites().grid(k - 1).appendRow(*row);
    if (move) {
        workingGrid(at.grid)->removeRows({at.row});
    }
    return true;
}

bool FavouriteCommands::moveFavClick(int k, const GridCursor& at) {
    if (!grid::isMainList(at.grid)) {
        return false;
    }
    return copyTo(k, at, true);
}

bool FavouriteCommands::copyFavClick(int k, const GridCursor& at) {
    if (!grid::isMainList(at.grid) && !grid::isGeneral(at.grid)) {
        return false;
    }
    return copyTo(k, at, false);
}

bool FavouriteCommands::copyUFavClick(int k, const GridCursor& at) {
    if (!grid::isUpdateList(at.grid)) {
        return false;
    }
    return copyTo(k, at, false);
}

bool FavouriteCommands::openChannelPanel(const GridCursor& at) {
    const std::optional<FavouriteRow> row = currentRow(at);
    // Placeholders name no service; "(*)" rows do, and the panel shows them read-only.
    if (!row || row->slot < 0 || (!row->isEntry() && !row->fromUpdate)) {
        return false;
    }
    const ChannelPanel& panel = grid::isUpdateList(at.grid) ? m_updateChanEdit : m_chanEdit;
    if (!panel) {
        return false;
    }
    panel(at.grid, *row);
    return true;
}

bool FavouriteCommands::mnuEditFavClick(const GridCursor& at) {
    if (at.dataRows < 2 || (!grid::isMainList(at.grid) && !grid::isGeneral(at.grid))) {
        return false;
    }
    return openChannelPanel(at);
}

bool FavouriteCommands::mnuEditUFavClick(const GridCursor& at) {
    if (at.dataRows < 2 || !grid::isUpdateList(at.grid)) {
        return false;
    }
    return openChannelPanel(at);
}

bool FavouriteCommands::favList6DblClick() {
    if (!m_session.ui().askYesNo(m_session.messages().text("v_027"), "Confirmation", MessageKind::Confirmation)) {
        return false;
    }
    CleanFList(grid::kBin);
    return true;
}

void FavouriteCommands::CleanFList(int id) {
    if (favourites::FavouriteGrid* g = workingGrid(id)) {
        g->clean();
    }
}

} // namespace orbedit::app
