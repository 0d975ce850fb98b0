/*
 * Writes one CSV field, quoted when needed, and splits CSV text into rows of fields, recording the
 * line each row starts on. parse walks the text once, building the current field and row and
 * closing them at separators and line breaks through endField and endRecord. The quoted flag
 * shared by both keeps a lone quoted empty field from being taken for a blank line.
 */
#include "exchange/CsvTable.h"

namespace orbedit::exchange {

void CsvTable::appendField(std::string& out, std::string_view field, char separator) {
    // E.g. a"b goes out as "a""b", and a,b as "a,b"; a field without these characters is copied
    // unchanged.
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

std::optional<CsvTable> CsvTable::parse(std::string_view text, char separator, std::string& error) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    CsvTable table;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false; // the field began with a quote: "" is then a field, not an empty line
    int line = 1;
    int rowLine = 1;
    const auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
    };
    const auto endRecord = [&] {
        // A line holding one empty unquoted field is blank and dropped, while a line holding only
        // "" is kept as a row with one empty field.
        const bool emptyLine = row.size() == 1 && row.front().empty() && !quoted;
        if (!emptyLine) {
            table.rows.push_back(std::move(row));
            table.lines.push_back(rowLine);
        }
        row.clear();
        quoted = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted field only at the start of a field; in ab"c the quote is kept as
        // a plain character.
        if (c == '"' && field.empty() && !quoted) {
            // A quoted field runs to the next quote that is not doubled; line breaks inside belong to it.
            quoted = true;
            const int quoteLine = line;
            bool closed = false;
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                // Lines are counted inside quotes too, so rows after a field with line breaks
                // still report the right line.
                line += text[i] == '\n' ? 1 : 0;
                field += text[i];
            }
            if (!closed) {
                error = "line " + std::to_string(quoteLine) + ": a quoted field is not closed";
                return std::nullopt;
            }
            // After the closing quote only the separator, a line break or the end of the text may
            // follow: "ab"c is refused.
            if (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                error = "line " + std::to_string(line) + ": text after a closing quote";
                return std::nullopt;
            }
            continue;
        }
        if (c == separator) {
            endField();
            quoted = false;
            ++i;
        } else if (c == '\r' || c == '\n') {
            const bool wasQuoted = quoted;
            endField();
            // The row keeps the quoted mark only when its sole field was quoted, which is all
            // endRecord's blank-line test needs.
            quoted = wasQuoted && row.size() == 1;
            endRecord();
            // CR LF counts as one line end; a lone CR or a lone LF also ends a record.
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            ++line;
            rowLine = line;
        } else {
            field += c;
            ++i;
        }
    }
    // Text without a final line break still ends its last record; text that ends in a line break
    // leaves nothing to close here.
    if (!field.empty() || !row.empty() || quoted) {
        const bool wasQuoted = quoted;
        endField();
        quoted = wasQuoted && row.size() == 1;
        endRecord();
    }
    return table;
}

} // namespace orbedit::exchange
