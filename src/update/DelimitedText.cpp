#include "update/DelimitedText.h"

#include <algorithm>
#include <array>

namespace orbedit::update {

namespace {

constexpr char kQuote = '"';
constexpr char kCode11 = '\x0B';

// Occurrences of c in a line; with oddRuns, a run of c counts once when its length is odd and not at all when it
// is even (so "--" inside a text does not vote for '-').
std::size_t occurrences(std::string_view line, char c, bool oddRuns) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != c) {
            ++i;
            continue;
        }
        std::size_t run = 0;
        while (i < line.size() && line[i] == c) {
            ++run;
            ++i;
        }
        n += oddRuns ? run % 2 : run;
    }
    return n;
}

// Applies the in-field rules to text that is not a quoted run: "" is one quote, a lone quote is dropped, code 11
// is a line break.
void appendPlain(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kQuote) {
            if (i + 1 < text.size() && text[i + 1] == kQuote) {
                out += kQuote;
                ++i;
            }
        } else if (c == kCode11) {
            out += DelimitedText::kLineBreak;
        } else {
            out += c;
        }
    }
}

constexpr int kNoSeparator = 256; // compares unequal to every character

// Splits line[begin, end) into fields. A field that needs no rewriting is passed as plain(offset, length) into the
// line's text; any other is built and passed as built(text). One pass over the line.
template <typename Plain, typename Built>
void scanFields(const char* text, std::size_t begin, std::size_t end, int separator, Plain plain, Built built) {
    std::string value;
    std::size_t pos = begin;
    for (;;) {
        if (pos < end && text[pos] == kQuote) {
            // A quoted field runs to the next quote that is not doubled; what follows it up to the separator is
            // dropped. An unterminated quote runs to the end of the line.
            value.clear();
            ++pos;
            while (pos < end) {
                const char c = text[pos];
                if (c == kQuote) {
                    if (pos + 1 < end && text[pos + 1] == kQuote) {
                        value += kQuote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if (c == kCode11) {
                    value += DelimitedText::kLineBreak;
                } else {
                    value += c;
                }
                ++pos;
            }
            while (pos < end && static_cast<unsigned char>(text[pos]) != separator) {
                ++pos;
            }
            built(std::string_view(value));
        } else {
            std::size_t stop = pos;
            bool rewrite = false;
            while (stop < end && static_cast<unsigned char>(text[stop]) != separator) {
                rewrite = rewrite || text[stop] == kQuote || text[stop] == kCode11;
                ++stop;
            }
            if (rewrite) {
                value.clear();
                appendPlain(value, std::string_view(text + pos, stop - pos));
                built(std::string_view(value));
            } else {
                plain(pos, stop - pos);
            }
            pos = stop;
        }
        if (pos >= end) {
            return;
        }
        ++pos; // the separator; a separator at the very end leaves one more, empty, field
    }
}

int separatorCode(std::optional<char> separator) {
    return separator ? static_cast<unsigned char>(*separator) : kNoSeparator;
}

// Where the second line ends (or the text, when shorter).
std::size_t firstLinesEnd(std::string_view text) {
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            if (++breaks == 2) {
                return i + 1;
            }
        }
    }
    return text.size();
}

} // namespace

std::optional<char> DelimitedText::detectSeparator(std::string_view first, std::string_view second) {
    std::array<std::size_t, kCandidates.size()> a{}, b{};
    // First the odd-run counts, then every occurrence: a candidate equally frequent in both lines, the most
    // frequent such one winning.
    for (const bool oddRuns : {true, false}) {
        std::optional<char> best;
        std::size_t bestCount = 0;
        for (std::size_t i = 0; i < kCandidates.size(); ++i) {
            a[i] = occurrences(first, kCandidates[i], oddRuns);
            b[i] = occurrences(second, kCandidates[i], oddRuns);
            if (a[i] >= 1 && a[i] == b[i] && a[i] > bestCount) {
                best = kCandidates[i];
                bestCount = a[i];
            }
        }
        if (best) {
            return best;
        }
    }
    // Then the candidate that occurs most often in either line (a and b now hold every occurrence).
    std::optional<char> best;
    std::size_t bestCount = 0;
    for (std::size_t i = 0; i < kCandidates.size(); ++i) {
        const std::size_t n = a[i] > b[i] ? a[i] : b[i];
        if (n > bestCount) {
            best = kCandidates[i];
            bestCount = n;
        }
    }
    return best;
}

void DelimitedText::forEachLine(std::string_view text, const std::function<void(std::string_view)>& line) {
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        line(text.substr(start));
    }
}

std::vector<std::string> DelimitedText::splitLine(std::string_view line, std::optional<char> separator) {
    std::vector<std::string> fields;
    scanFields(
        line.data(), 0, line.size(), separatorCode(separator),
        [&](std::size_t offset, std::size_t length) { fields.emplace_back(line.substr(offset, length)); },
        [&](std::string_view f) { fields.emplace_back(f); });
    return fields;
}

std::optional<U2cTable> DelimitedText::parse(std::string text, bool* tooLarge) {
    if (tooLarge != nullptr) {
        *tooLarge = false;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The separator comes from the first two lines only.
    std::string_view head[2];
    int seen = 0;
    forEachLine(std::string_view(text).substr(0, firstLinesEnd(text)), [&](std::string_view l) {
        if (seen < 2) {
            head[seen++] = l;
        }
    });
    const int separator = separatorCode(detectSeparator(head[0], head[1]));

    // Cells point into the text; rewritten fields (quotes, code 11) are collected apart, so the buffer never moves
    // under the scan.
    U2cTable table;
    table.m_text = std::move(text);
    const char* data = table.m_text.data();
    const std::size_t size = table.m_text.size();
    // Rows and cells guessed from the first line, so that a long table is not copied while its vectors grow;
    // never more than the table may hold.
    if (!head[0].empty()) {
        const std::size_t rows = size / (head[0].size() + 2) + 16;
        std::size_t fields = 1;
        for (const char c : head[0]) {
            fields += static_cast<unsigned char>(c) == separator ? 1 : 0;
        }
        table.m_rows.reserve(std::min<std::size_t>(rows, U2cTable::kMaxEntries / 4));
        table.m_cells.reserve(std::min<std::size_t>(rows * fields, U2cTable::kMaxEntries / 2));
    }
    std::string built;
    std::vector<std::size_t> builtCells;
    // Every row and every kept cell counts against the bound. Empty fields are only counted until a non-empty one
    // follows them, so that those at the end of a row cost nothing.
    std::uint32_t pendingEmpty = 0;
    std::size_t entries = 0;
    bool full = false;
    const auto push = [&](U2cTable::Cell cell) {
        if (cell.length == 0) {
            ++pendingEmpty;
            return false;
        }
        entries += pendingEmpty + 1;
        if (entries > U2cTable::kMaxEntries) {
            full = true;
            return false;
        }
        for (; pendingEmpty != 0; --pendingEmpty) {
            table.m_cells.push_back(U2cTable::Cell{0, 0});
        }
        table.m_cells.push_back(cell);
        return true;
    };
    const auto plain = [&](std::size_t offset, std::size_t length) {
        push({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
    };
    // The same for the fields of the fast scan, where the common case (a field that follows a non-empty one) is
    // handled on the spot.
    const auto keep = [&](std::size_t offset, std::size_t length) {
        const U2cTable::Cell cell{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)};
        if (cell.length != 0 && pendingEmpty == 0 && entries < U2cTable::kMaxEntries) {
            ++entries;
            table.m_cells.push_back(cell);
        } else {
            push(cell);
        }
    };
    const auto rewritten = [&](std::string_view f) {
        if (push({static_cast<std::uint32_t>(built.size()), static_cast<std::uint32_t>(f.size())})) {
            builtCells.push_back(table.m_cells.size() - 1);
            built.append(f);
        }
    };

    // One look per character: most lines hold plain fields only; a quote or a code 11 sends the rest of its line
    // through the careful scan. The text's terminating zero stops the scan at its end, so that the loop over plain
    // characters needs no bound of its own; a zero byte inside the text is a plain character.
    enum : std::uint8_t { kPlain, kSeparator, kSpecial, kLineEnd, kZero };
    std::array<std::uint8_t, 256> kind{};
    kind['\r'] = kind['\n'] = kLineEnd;
    kind[static_cast<unsigned char>(kQuote)] = kind[static_cast<unsigned char>(kCode11)] = kSpecial;
    kind[0] = kZero;
    if (separator != kNoSeparator) {
        kind[static_cast<std::size_t>(separator)] = kSeparator;
    }
    std::size_t i = 0;
    while (i < size && !full) {
        if (++entries > U2cTable::kMaxEntries) {
            full = true;
            break;
        }
        const std::size_t first = table.m_cells.size();
        pendingEmpty = 0;
        std::size_t field = i;
        std::size_t pos = i;
        for (;;) {
            std::uint8_t k = kPlain;
            while ((k = kind[static_cast<unsigned char>(data[pos])]) == kPlain) {
                ++pos;
            }
            if (k == kSeparator) {
                keep(field, pos - field);
                field = ++pos;
                continue;
            }
            if (k == kZero && pos < size) {
                ++pos;
                continue;
            }
            if (k == kSpecial) {
                while (pos < size && data[pos] != '\r' && data[pos] != '\n') {
                    ++pos;
                }
                scanFields(data, field, pos, separator, plain, rewritten);
            } else if (pos > i) {
                keep(field, pos - field); // the last field; an empty line has none
            }
            break;
        }
        table.m_rows.push_back(
            U2cTable::Row{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(table.m_cells.size() - first)});
        i = pos;
        if (i < size) {
            i += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
        }
    }
    if (full) {
        if (tooLarge != nullptr) {
            *tooLarge = true;
        }
        return std::nullopt;
    }
    for (const std::size_t c : builtCells) {
        table.m_cells[c].offset |= U2cTable::kRewritten;
    }
    table.m_rewritten = std::move(built);
    return table;
}

} // namespace orbedit::update
