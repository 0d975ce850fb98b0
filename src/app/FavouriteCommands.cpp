/*
 * Runs the favourite-list commands: delete, copy, move, drag and drop, reorder, clear, and opening
 * a row's channel panel. Grid ids are mapped to working-list indices by mainIndex, and workingGrid
 * finds a grid for main and update ids. Each command checks the cursor or rows first. Copies,
 * moves and drops then pass acceptsRows for capacity and for "(*)" rows. The change itself runs as
 * one Document::runStep, whose StepReport::favouritesOnly names every list it changed. Update
 * lists serve only as sources.
 */
#include "app/FavouriteCommands.h"

#include <algorithm>

namespace orbedit::app {

namespace grid = favourites::grid;
using favourites::FavouriteRow;
using favourites::FavouriteWorkingLists;

namespace {

// Ctrl+Up/Down in one grid folds into one step per direction.
constexpr int kShiftMergeId = 4100;

} // namespace

// The capacity depends on the open database's model, so it is read again for each check and is
// never cached.
int FavouriteCommands::capacity() const {
    return static_cast<int>(core::favouriteCapacity(m_document.mainDb().model()));
}

void FavouriteCommands::refusedStatus(const std::string& key) {
    m_ui.showStatus(m_messages.text(key));
}

// `leaving` is the number of rows the same list loses in the operation. For example, 98 rows plus
// 3 new with leaving 0 against a capacity of 100 gives after = 101, and the warning reports list
// k+1, capacity 100 and overflow 1.
bool FavouriteCommands::acceptsRows(int k, const std::vector<FavouriteRow>& rows, int leaving) {
    if (k < 0 || k >= FavouriteWorkingLists::kListCount) {
        return true; // the bin keeps anything
    }
    // A "(*)" row names a service of the update file; the main file cannot keep it.
    if (std::any_of(rows.begin(), rows.end(), [](const FavouriteRow& r) { return r.fromUpdate; })) {
        m_ui.showMessage(m_messages.text("fav_update_only"), "Favourites", MessageKind::Warning);
        return false;
    }
    const int after = m_document.favourites().grid(k).dataRowCount() + static_cast<int>(rows.size()) - leaving;
    if (after > capacity()) {
        std::string text = m_messages.text("fav_full");
        const auto put = [&text](const std::string& mark, const std::string& value) {
            // Only the first occurrence of each mark is replaced; a missing mark leaves the text
            // unchanged.
            if (const auto at = text.find(mark); at != std::string::npos) {
                text.replace(at, mark.size(), value);
            }
        };
        put("%1", std::to_string(k + 1));
        put("%2", std::to_string(capacity()));
        put("%3", std::to_string(after - capacity()));
        m_ui.showMessage(text, "Favourites", MessageKind::Warning);
        return false;
    }
    return true;
}

int FavouriteCommands::mainIndex(int id) {
    // The bin goes through the same subtraction as the main lists; ids that are neither give -1,
    // which callers treat as "not a writable list".
    return grid::isMainList(id) || id == grid::kBin ? id - grid::kFavList1 : -1;
}

const favourites::FavouriteGrid* FavouriteCommands::workingGrid(int id) const {
    if (mainIndex(id) >= 0) {
        return &m_document.favourites().grid(mainIndex(id));
    }
    if (grid::isUpdateList(id)) {
        return &m_document.updateFavourites().grid(id - grid::kUpdateFavList1);
    }
    return nullptr;
}

std::optional<FavouriteRow> FavouriteCommands::currentRow(const GridCursor& at) const {
    if (grid::isGeneral(at.grid)) {
        // A general-list cursor carries its own service. Group rows, rows past the data rows and
        // rows without a slot give no row.
        if (at.groupRow || at.row < 0 || at.row >= at.dataRows || at.service.slot < 0) {
            return std::nullopt;
        }
        return at.service;
    }
    const favourites::FavouriteGrid* g = workingGrid(at.grid);
    if (g == nullptr || !g->validPosition(at.row)) {
        return std::nullopt;
    }
    return g->rows()[static_cast<std::size_t>(at.row)];
}

bool FavouriteCommands::favListDelete(const GridCursor& at) {
    const bool general = grid::isGeneral(at.grid);
    const favourites::FavouriteGrid* g = workingGrid(at.grid);
    // Update lists are refused before the question is asked, so the user is never asked to confirm
    // a delete that cannot happen.
    if (!general && (g == nullptr || !g->validPosition(at.row) || grid::isUpdateList(at.grid))) {
        return false;
    }
    if (general && (at.row < 0 || at.row >= at.dataRows || at.groupRow)) {
        return false;
    }
    if (!m_ui.askYesNo("Do you really want to delete this channel from the list ?", "Confirmation",
                       MessageKind::Confirmation)) {
        return false;
    }
    // The removal runs only when the cursor's grid has a working grid. With a multi-selection
    // every selected row goes, otherwise just the cursor row, and the step text follows the count.
    if (g != nullptr) {
        const int k = mainIndex(at.grid);
        const std::vector<int> rows = at.rows.empty() ? std::vector<int>{at.row} : at.rows;
        StepOptions options;
        options.text = rows.size() > 1 ? "Delete channels from list" : "Delete channel from list";
        m_document.runStep(options, [&](Workspace& w) -> std::optional<StepReport> {
            w.favourites.grid(k).removeRows(rows);
            return StepReport::favouritesOnly({k});
        });
    }
    return true;
}

bool FavouriteCommands::copyTo(int k, const GridCursor& at, bool move) {
    // k is 1-based here and converted to the 0-based index where the grid is used.
    if (k < 1 || k > FavouriteWorkingLists::kListCount) {
        return false;
    }
    // Refusals the menu cannot prevent say why in the status bar.
    if (at.grid == grid::kFavList1 + k - 1) {
        refusedStatus("fav_same_list");
        return false;
    }
    if (at.dataRows < 2) {
        refusedStatus("fav_one_row");
        return false;
    }
    if (grid::isGeneral(at.grid) && at.groupRow) {
        refusedStatus("fav_group_row");
        return false;
    }
    const std::optional<FavouriteRow> row = currentRow(at);
    if (!row) {
        return false;
    }
    if (!acceptsRows(k - 1, {*row}, 0)) {
        return false;
    }
    StepOptions options;
    options.text = std::string(move ? "Move channel to list " : "Copy channel to list ") + std::to_string(k);
    const int source = mainIndex(at.grid);
    // The lambda captures by reference, so `row`, `at` and `move` must still be valid while
    // runStep runs it. On a move, the source list also loses the cursor row and is named in the
    // report.
    return m_document.runStep(options, [&](Workspace& w) -> std::optional<StepReport> {
        w.favourites.grid(k - 1).appendRow(*row);
        if (move) {
            w.favourites.grid(source).removeRows({at.row});
            return StepReport::favouritesOnly({k - 1, source});
        }
        return StepReport::favouritesOnly({k - 1});
    });
}

bool FavouriteCommands::moveFavClick(int k, const GridCursor& at) {
    if (!grid::isMainList(at.grid)) {
        return false;
    }
    // Only a main list can be a move source, so `source` in copyTo is a valid index whenever
    // `move` is set.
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

bool FavouriteCommands::rowsMatchDatabases(const std::vector<FavouriteRow>& rows) const {
    return std::all_of(rows.begin(), rows.end(), [this](const FavouriteRow& r) {
        // A blank placeholder always passes. Any other row must have a slot inside its database,
        // and a main-file row must also be an entry.
        if (r == FavouriteRow::blank()) {
            return true;
        }
        const core::ChannelDatabase& db = r.fromUpdate ? m_document.updateDb() : m_document.mainDb();
        if (r.slot < 0 || r.slot >= db.serviceCount() || (!r.fromUpdate && !r.isEntry())) {
            return false;
        }
        const std::string name = db.service(r.slot).serviceName();
        // The stored name must still match the service. For update slot 5 named "ABC" the row must
        // read "(*)ABC", so a row left over after the databases changed is rejected.
        return r.name == (r.fromUpdate ? "(*)" + name : name);
    });
}

std::vector<int> FavouriteCommands::dropRows(int target, int before, const std::vector<FavouriteRow>& rows, int source,
                                             const std::vector<int>& sourcePositions, bool move) {
    const int t = mainIndex(target);
    const int s = mainIndex(source);
    // A slot the file does not have, or another channel's, would be saved as an empty entry or as the wrong one.
    if (t < 0 || rows.empty() || (move && s < 0) || !rowsMatchDatabases(rows)) {
        return {};
    }
    // A move within the same list counts its rows as leaving, so reordering a full list does not
    // trip the capacity check.
    if (!acceptsRows(t, rows, move && s == t ? static_cast<int>(rows.size()) : 0)) {
        return {};
    }
    StepOptions options;
    const bool several = rows.size() > 1;
    options.text = target == grid::kBin
                       ? (several ? "Drop channels on the recycle bin" : "Drop channel on the recycle bin")
                   : move ? (several ? "Move channels" : "Move channel")
                          : (several ? "Copy channels" : "Copy channel");
    std::vector<int> inserted;
    m_document.runStep(options, [&](Workspace& w) -> std::optional<StepReport> {
        // The grid decides where the rows land. If nothing was inserted the step returns no report
        // and the caller receives the empty vector.
        inserted = w.favourites.dropRows(t, before, rows, move ? s : -1, sourcePositions, move);
        if (inserted.empty()) {
            return std::nullopt;
        }
        return move ? StepReport::favouritesOnly({t, s}) : StepReport::favouritesOnly({t});
    });
    return inserted;
}

std::vector<int> FavouriteCommands::shiftRows(int id, const std::vector<int>& positions, int delta) {
    const int k = mainIndex(id);
    if (k < 0) {
        return positions;
    }
    StepOptions options;
    options.text = delta < 0 ? "Move up in list" : "Move down in list";
    // Each list and direction gets its own merge id: list index 2 moving down gives 4100 + 4 + 1 =
    // 4105. Repeated presses fold together, while a change of list or direction starts a new step.
    options.mergeId = kShiftMergeId + k * 2 + (delta < 0 ? 0 : 1);
    std::vector<int> moved = positions;
    m_document.runStep(options, [&](Workspace& w) -> std::optional<StepReport> {
        // On a non-main id the original positions come back unchanged; otherwise the grid's new
        // positions are returned so the selection can follow the rows.
        moved = w.favourites.grid(k).shiftRows(positions, delta);
        return StepReport::favouritesOnly({k});
    });
    return moved;
}

bool FavouriteCommands::openChannelPanel(const GridCursor& at) {
    const std::optional<FavouriteRow> row = currentRow(at);
    // Placeholders name no service; "(*)" rows do, and the panel shows them read-only.
    if (!row || row->slot < 0 || (!row->isEntry() && !row->fromUpdate)) {
        return false;
    }
    const ChannelPanel& panel = grid::isUpdateList(at.grid) ? m_updateChanEdit : m_chanEdit;
    // With no panel callback installed, the command does nothing and reports false.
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
    if (!m_ui.askYesNo(m_messages.text("v_027"), "Confirmation", MessageKind::Confirmation)) {
        return false;
    }
    // The bin is cleared only after the user confirms.
    CleanFList(grid::kBin);
    return true;
}

void FavouriteCommands::CleanFList(int id) {
    const int k = mainIndex(id);
    if (k < 0) {
        return;
    }
    StepOptions options;
    // The step text names the list 1-based, or the recycle bin.
    options.text = id == grid::kBin ? "Empty recycle bin" : "Clear list " + std::to_string(k + 1);
    m_document.runStep(options, [k](Workspace& w) -> std::optional<StepReport> {
        w.favourites.grid(k).clean();
        return StepReport::favouritesOnly({k});
    });
}

void FavouriteCommands::favListEnter(int id) {
    const int k = mainIndex(id);
    // A placeholder is added only to a list with no data rows; Enter on a list that has rows does
    // nothing.
    if (k < 0 || m_document.favourites().grid(k).dataRowCount() > 0) {
        return;
    }
    StepOptions options;
    options.text = "Blank row";
    m_document.runStep(options, [k](Workspace& w) -> std::optional<StepReport> {
        w.favourites.grid(k).ensurePlaceholder();
        return StepReport::favouritesOnly({k});
    });
}

} // namespace orbedit::app
