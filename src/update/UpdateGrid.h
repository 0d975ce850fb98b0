#pragma once

#include "core/ChannelDatabase.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::update {

// Layout of the update grids: the general grid's columns without the satellite column, and column 12 carrying
// the update transponder slot that a grid filter narrows the rows by. Columns 4, 5 and 8 on are not seen.
namespace ugridcol {
enum : int {
    RowHeader = 0,
    Name = 1,
    Ca = 2,
    Lock = 3,
    SatelliteIndex = 4,
    Slot = 5, // the update service slot the merge copies
    Provider = 6,
    Transponder = 7,
    VideoPid = 8,
    AudioPid = 9,
    ServiceId = 10,
    PcrPid = 11,
    TransponderSlot = 12, // the update transponder slot
    Audio = 13,
    CaId = 14,
    Language = 15,
};
constexpr int kCount = 16;
} // namespace ugridcol

extern const std::array<const char*, ugridcol::kCount> kUpdateGridHeaders;
// Widths as shipped; 0 means the column is present but not seen.
extern const std::array<int, ugridcol::kCount> kUpdateGridWidths;
// The grids draw their text in this colour (0xBBGGRR), like the other new items of the comparison.
constexpr std::uint32_t kUpdateGridTextColour = 0x00FF00;

// One row: an update channel the main database lacks.
struct UpdateGridRow {
    int service = -1;     // update service slot
    int transponder = -1; // update transponder slot
    friend bool operator==(const UpdateGridRow&, const UpdateGridRow&) = default;
};

// Cell text (UTF-8) of a row, read from the update database; column 0 is always empty.
std::string updateGridCellText(const core::ChannelDatabase& update, const UpdateGridRow& row, int column);
bool updateGridColumnIsNumeric(int column);
long long updateGridCellNumber(const core::ChannelDatabase& update, const UpdateGridRow& row, int column);

// `M_TVList` or `M_RadioList`: the rows of one kind of channel, in update slot order, and the filter on the
// transponder column. An empty grid still shows one empty data row, which names no channel.
class UpdateGrid {
public:
    void reset() {
        m_rows.clear();
        m_filter.reset();
    }
    void append(UpdateGridRow row) { m_rows.push_back(row); }
    const std::vector<UpdateGridRow>& rows() const { return m_rows; }

    // Only rows of this update transponder are visible; none shows every row.
    void setFilter(std::optional<int> transponder) { m_filter = transponder; }
    std::optional<int> filter() const { return m_filter; }
    bool isVisible(const UpdateGridRow& row) const { return !m_filter || row.transponder == *m_filter; }
    std::vector<UpdateGridRow> visibleRows() const;
    int visibleCount() const;
    // Rows of update transponder `transponder`, whatever the filter.
    std::vector<UpdateGridRow> rowsOf(int transponder) const;

    // The tab caption (`m_tab1`, `m_tab2`).
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string c) { m_caption = std::move(c); }

private:
    std::vector<UpdateGridRow> m_rows;
    std::optional<int> m_filter;
    std::string m_caption;
};

} // namespace orbedit::update
