#pragma once

#include "core/ChannelDatabase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orbedit::views {

// Layout of the general TV and radio grids: column 0 is an empty row header, 4 and 5 carry the satellite
// `index` and the service slot for the commands that need them, 9 to 15 are there but not seen.
namespace gridcol {
enum : int {
    RowHeader = 0,
    Name = 1,
    Ca = 2,
    Lock = 3,
    SatelliteIndex = 4,
    Slot = 5,
    Provider = 6,
    Satellite = 7,
    Transponder = 8,
    VideoPid = 9,
    AudioPid = 10,
    ServiceId = 11,
    PcrPid = 12,
    Audio = 13,
    CaId = 14,
    Language = 15,
};
constexpr int kCount = 16;
} // namespace gridcol

extern const std::array<const char*, gridcol::kCount> kGridHeaders;
// Widths as shipped; 0 means the column is present but not seen.
extern const std::array<int, gridcol::kCount> kGridWidths;

// Cell text (UTF-8) of a service's row; column 0 is always empty.
std::string gridCellText(const core::ChannelDatabase& db, int slot, int column);
// Columns that hold a number and sort as one.
bool gridColumnIsNumeric(int column);
long long gridCellNumber(const core::ChannelDatabase& db, int slot, int column);

// The rows of one general grid: the slots of its services in display order. An empty grid still shows one
// empty data row, which names no service.
class ServiceGrid {
public:
    void clear() { m_slots.clear(); }
    void append(int slot) { m_slots.push_back(slot); }
    const std::vector<int>& serviceSlots() const { return m_slots; }
    int serviceCount() const { return static_cast<int>(m_slots.size()); }
    int dataRowCount() const { return m_slots.empty() ? 1 : serviceCount(); }
    // Service slot of data row `row` (0-based, header excluded), -1 for the empty row or outside the grid.
    int slotAt(int row) const { return row >= 0 && row < serviceCount() ? m_slots[row] : -1; }

    const std::string& caption() const { return m_caption; }
    void setCaption(std::string c) { m_caption = std::move(c); }

private:
    std::vector<int> m_slots;
    std::string m_caption;
};

} // namespace orbedit::views
