#pragma once

#include "update/U2cTable.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::update {

// The delimited text of a package table, read as the grid's text loader reads it: one row per line, every line
// kept, fields split at one separator picked from the first two lines, quoted fields, doubled quotes, and the
// character 11 standing for a line break.
class DelimitedText {
public:
    // The separator candidates, in the order in which they win ties.
    static constexpr std::string_view kCandidates = ",;#\t|@*-+&";
    // What the character 11 inside a field becomes.
    static constexpr std::string_view kLineBreak = "\r\n";

    // The separator for a file whose first two lines are these (the second empty for a one-line file); none when
    // no candidate occurs, and each line is then a single field.
    static std::optional<char> detectSeparator(std::string_view first, std::string_view second);

    // Calls line(text) for every line. Lines end at CR LF, LF or CR; a break at the very end does not start
    // another line, an empty line in between is a line.
    static void forEachLine(std::string_view text, const std::function<void(std::string_view)>& line);

    // The fields of one line.
    static std::vector<std::string> splitLine(std::string_view line, std::optional<char> separator);

    // The whole text as a table; none for an empty text (the loader's "File is empty") and for a text of more
    // than U2cTable::kMaxEntries rows and non-empty cells (`tooLarge` is then set). The table keeps the text as its
    // buffer.
    static std::optional<U2cTable> parse(std::string text, bool* tooLarge = nullptr);
};

} // namespace orbedit::update
