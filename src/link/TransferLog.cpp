/*
 * Keeps a transfer's lines in memory and writes them out through AtomicFile, and formats the
 * time-stamped lines that open and close a transfer.
 */
#include "link/TransferLog.h"

#include "core/AtomicFile.h"

#include <cstdio>
#include <ctime>

namespace orbedit::link {

// Each line gets a trailing newline, and an empty log writes an empty file; only an Ok status from
// AtomicFile counts as success.
bool TransferLog::writeTo(const std::filesystem::path& file) const {
    std::string text;
    for (const std::string& line : m_lines) {
        text += line;
        text += '\n';
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return core::AtomicFile::write(file, {data, text.size()}) == core::AtomicFile::Status::Ok;
}

// Gives the lead, the local day/month/year with a two-digit day and month, " at", then hours 'h'
// minutes:seconds:milliseconds, where the milliseconds are the remainder of epochMs and are padded
// to three digits.
std::string TransferLog::timestampLine(const std::string& lead, std::int64_t epochMs) {
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s %02d/%02d/%d %s %02dh%02d:%02d:%03d", lead.c_str(), local.tm_mday,
                  local.tm_mon + 1, local.tm_year + 1900, " at", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(epochMs % 1000));
    return buffer;
}

} // namespace orbedit::link
