#include "update/U2cTable.h"

#include <algorithm>

namespace orbedit::update {

std::size_t U2cTable::columnCount() const {
    std::size_t n = 0;
    for (const Row& r : m_rows) {
        n = std::max<std::size_t>(n, r.count);
    }
    return n;
}

U2cTable::Cell U2cTable::store(std::string_view text) {
    const Cell c{static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(text.size())};
    m_text.append(text);
    return c;
}

void U2cTable::setCell(std::size_t row, std::size_t column, std::string_view text) {
    if (row >= m_rows.size()) {
        return;
    }
    Row& r = m_rows[row];
    if (column >= r.count) {
        // Rows are contiguous runs of cells: a longer row moves its cells to the end.
        const std::uint32_t first = static_cast<std::uint32_t>(m_cells.size());
        for (std::uint32_t i = 0; i < r.count; ++i) {
            m_cells.push_back(m_cells[r.first + i]);
        }
        m_cells.resize(first + column + 1, Cell{0, 0});
        r.first = first;
        r.count = static_cast<std::uint32_t>(column + 1);
    }
    // No two cells share their text: a new text no longer than the old one takes its place, so renumbering a
    // table does not grow (and copy) its buffer.
    Cell& cell = m_cells[r.first + column];
    std::string& buffer = (cell.offset & kRewritten) != 0 ? m_rewritten : m_text;
    const std::size_t offset = cell.offset & ~kRewritten;
    if (text.size() <= cell.length && offset + cell.length <= buffer.size()) {
        std::copy(text.begin(), text.end(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
        cell.length = static_cast<std::uint32_t>(text.size());
        return;
    }
    cell = store(text);
}

void U2cTable::addRow() {
    m_rows.push_back(Row{static_cast<std::uint32_t>(m_cells.size()), 0});
}

void U2cTable::addField(std::string_view text) {
    // Only the last row can grow in place.
    m_cells.push_back(store(text));
    ++m_rows.back().count;
}

bool operator==(const U2cTable& a, const U2cTable& b) {
    if (a.rowCount() != b.rowCount()) {
        return false;
    }
    for (std::size_t r = 0; r < a.rowCount(); ++r) {
        const std::size_t n = std::max(a.fieldCount(r), b.fieldCount(r));
        for (std::size_t c = 0; c < n; ++c) {
            if (a.cell(r, c) != b.cell(r, c)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace orbedit::update
