/*
 * Serves the update grids' cells by mapping each column onto the general service grid, so text and
 * numbers come from views::gridCellText and views::gridCellNumber. The transponder-slot column is
 * the only one answered from the row itself. UpdateGrid's filtered and per-transponder row views
 * are also defined here.
 */
#include "update/UpdateGrid.h"

#include "views/ServiceGrid.h"

namespace orbedit::update {

const std::array<const char*, ugridcol::kCount> kUpdateGridHeaders = {
    "",          "Name",      "Ca",       "Lock",    "", "",      "Provider", "Transponder",
    "Video PID", "Audio PID", "Serv PID", "PCR PID", "", "Audio", "caID",     "language"};

// A width of 0 keeps the column in the grid but unseen.
const std::array<int, ugridcol::kCount> kUpdateGridWidths = {18, 110, 20, 24, 0, 0, 100, 120, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

// The general grid's column that shows the same thing, or -1 for the transponder slot, which only this grid has.
int generalColumn(int column) {
    switch (column) {
    case ugridcol::Transponder:
        return views::gridcol::Transponder;
    case ugridcol::VideoPid:
        return views::gridcol::VideoPid;
    case ugridcol::AudioPid:
        return views::gridcol::AudioPid;
    case ugridcol::ServiceId:
        return views::gridcol::ServiceId;
    case ugridcol::PcrPid:
        return views::gridcol::PcrPid;
    case ugridcol::TransponderSlot:
        return -1;
    default:
        // Columns 0 to 6 and 13 to 15 are those of the general grid.
        return column;
    }
}

// A row naming a service outside the update database yields empty text and the number 0.
bool validRow(const core::ChannelDatabase& update, const UpdateGridRow& row) {
    return row.service >= 0 && row.service < update.serviceCount();
}

} // namespace

std::string updateGridCellText(const core::ChannelDatabase& update, const UpdateGridRow& row, int column) {
    // Column 0 is the row header and always empty, as are columns outside the layout.
    if (!validRow(update, row) || column <= 0 || column >= ugridcol::kCount) {
        return {};
    }
    if (column == ugridcol::TransponderSlot) {
        return std::to_string(row.transponder);
    }
    return views::gridCellText(update, row.service, generalColumn(column));
}

bool updateGridColumnIsNumeric(int column) {
    // The transponder slot is numeric on its own; every other column inherits the general grid's
    // answer for its mapped column.
    return column == ugridcol::TransponderSlot ||
           (column > 0 && column < ugridcol::kCount && views::gridColumnIsNumeric(generalColumn(column)));
}

long long updateGridCellNumber(const core::ChannelDatabase& update, const UpdateGridRow& row, int column) {
    if (!validRow(update, row) || !updateGridColumnIsNumeric(column)) {
        return 0;
    }
    if (column == ugridcol::TransponderSlot) {
        return row.transponder;
    }
    return views::gridCellNumber(update, row.service, generalColumn(column));
}

std::vector<UpdateGridRow> UpdateGrid::visibleRows() const {
    std::vector<UpdateGridRow> out;
    for (const UpdateGridRow& r : m_rows) {
        if (isVisible(r)) {
            out.push_back(r);
        }
    }
    return out;
}

int UpdateGrid::visibleCount() const {
    int n = 0;
    for (const UpdateGridRow& r : m_rows) {
        n += isVisible(r) ? 1 : 0;
    }
    return n;
}

// Filters by the given transponder regardless of m_filter, so callers can read one transponder's
// rows while the grid shows another.
std::vector<UpdateGridRow> UpdateGrid::rowsOf(int transponder) const {
    std::vector<UpdateGridRow> out;
    for (const UpdateGridRow& r : m_rows) {
        if (r.transponder == transponder) {
            out.push_back(r);
        }
    }
    return out;
}

} // namespace orbedit::update
