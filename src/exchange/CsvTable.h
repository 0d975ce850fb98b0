#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::exchange {

// Comma-separated text as RFC 4180 has it: records end with CR LF, a field that holds the separator, a quote or a
// line break is quoted and its quotes are doubled.
class CsvTable {
public:
    std::vector<std::vector<std::string>> rows;
    // The line on which each row begins (1-based), for messages.
    std::vector<int> lines;

    // Reads such text. Records may also end with a lone LF (an editor may have saved it so), a UTF-8 byte order
    // mark before the first record is skipped, and empty lines are skipped. Nothing on an unterminated quoted
    // field or text after a closing quote; `error` then names the line.
    static std::optional<CsvTable> parse(std::string_view text, char separator, std::string& error);

    // Appends `field` to `out`, quoted when it has to be.
    static void appendField(std::string& out, std::string_view field, char separator = ',');
};

} // namespace orbedit::exchange
