#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::update {

// One table of a U2C package as the hidden grids held it: rows of text fields. Cells past a row's fields read as
// empty. Texts are the package's 8-bit bytes.
//
// All texts live in one buffer and a cell is an offset and a length, so a table costs a few bytes per cell beyond
// its text; an empty line is a row without fields. A table read from text keeps no empty fields at the end of a row
// (they read as empty all the same), so a line of separators costs nothing; what it may hold is bounded by
// kMaxEntries.
class U2cTable {
public:
    // Rows plus kept cells of one table. A package table of every channel of every satellite has a few hundred
    // thousand; this bound keeps the three tables of any package (each at most a 16 MiB member) to a few tens of
    // megabytes, where a crafted member of nothing but separators or line breaks would otherwise cost hundreds.
    static constexpr std::size_t kMaxEntries = 2u << 20;

    std::size_t rowCount() const { return m_rows.size(); }
    // The fields of a row up to its last non-empty one.
    std::size_t fieldCount(std::size_t row) const { return row < m_rows.size() ? m_rows[row].count : 0; }
    // The largest field count of any row.
    std::size_t columnCount() const;
    std::string_view cell(std::size_t row, std::size_t column) const {
        if (row >= m_rows.size() || column >= m_rows[row].count) {
            return {};
        }
        const Cell& c = m_cells[m_rows[row].first + column];
        // Every cell lies inside its text (the table made it so): no bounds to check again.
        return std::string_view(textOf(c), c.length);
    }
    // Writes a cell; a row shorter than `column` grows with empty fields. Rows past the end are not created.
    void setCell(std::size_t row, std::size_t column, std::string_view text);

    // Building: a new empty row at the end, then its fields in order.
    void addRow();
    void addField(std::string_view text);

    // Keeps the rows for which keep(row index) is true, in their order.
    template <typename Keep> void keepRows(Keep keep) {
        std::size_t out = 0;
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (keep(r)) {
                m_rows[out++] = m_rows[r];
            }
        }
        m_rows.resize(out);
    }

    friend bool operator==(const U2cTable& a, const U2cTable& b);

private:
    // The text reader keeps the file's text as the table's buffer and lets its cells point into it.
    friend class DelimitedText;

    // A cell's offset counts in m_text, or with kRewritten set in m_rewritten.
    struct Cell {
        std::uint32_t offset;
        std::uint32_t length;
    };
    static constexpr std::uint32_t kRewritten = 0x80000000u;
    struct Row {
        std::uint32_t first; // index of the row's first cell
        std::uint32_t count;
    };

    Cell store(std::string_view text);
    const char* textOf(const Cell& c) const {
        return (c.offset & kRewritten) != 0 ? m_rewritten.data() + (c.offset & ~kRewritten) : m_text.data() + c.offset;
    }

    std::string m_text;
    // Fields the reader had to rewrite (quotes, code 11): kept apart, so that the file's text is never copied to
    // join them.
    std::string m_rewritten;
    std::vector<Cell> m_cells;
    std::vector<Row> m_rows;
};

} // namespace orbedit::update
