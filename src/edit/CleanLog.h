#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::edit {

// The clean-up's log: its lines kept in one UTF-8 text, each followed by "\n", as the results dialog shows it and
// "Save log file" writes it. A full database writes thousands of lines; one buffer spares as many allocations.
class CleanLog {
public:
    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::string_view line(std::size_t i) const;
    // Every line followed by "\n".
    const std::string& text() const { return m_text; }
    std::vector<std::string> lines() const;

    void add(std::string_view line);
    // Writing a line in place: append to the returned text, then endLine().
    std::string& beginLine() { return m_text; }
    void endLine();

    void clear();
    // Room for about this many bytes and lines, so that a long log is not copied as it grows.
    void reserve(std::size_t bytes, std::size_t lines) {
        m_text.reserve(bytes);
        m_ends.reserve(lines);
    }

private:
    std::string m_text;
    std::vector<std::uint32_t> m_ends; // offset of each line's "\n"
};

} // namespace orbedit::edit
