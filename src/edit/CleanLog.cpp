/*
 * Keeps log lines in one text, with the offset of each line's "\n"; line(i) slices between the
 * previous newline and its own.
 */
#include "edit/CleanLog.h"

namespace orbedit::edit {

std::string_view CleanLog::line(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : m_ends[i - 1] + 1;
    return std::string_view(m_text).substr(begin, m_ends[i] - begin);
}

std::vector<std::string> CleanLog::lines() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        out.emplace_back(line(i));
    }
    return out;
}

void CleanLog::add(std::string_view line) {
    m_text += line;
    endLine();
}

void CleanLog::endLine() {
    // The offset is taken before the "\n" is appended, so it points at that newline.
    m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
    m_text += '\n';
}

void CleanLog::clear() {
    m_text.clear();
    m_ends.clear();
}

} // namespace orbedit::edit
