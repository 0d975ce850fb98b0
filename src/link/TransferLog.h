#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbedit::link {

// The lines of one transfer, kept for the dialog and written to the log file when the transfer finishes.
class TransferLog {
public:
    void clear() { m_lines.clear(); }
    void add(std::string line) { m_lines.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return m_lines; }

    // Overwrites the file with the lines, one per line. False when it cannot be written.
    bool writeTo(const std::filesystem::path& file) const;

    // "%s %02d/%02d/%d %s %02dh%02d:%02d:%03d" from the lead text and the local time at `epochMs`.
    static std::string timestampLine(const std::string& lead, std::int64_t epochMs);

private:
    std::vector<std::string> m_lines;
};

} // namespace orbedit::link
