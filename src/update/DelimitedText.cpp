#include "update/DelimitedText.h"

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

bool needsRewrite(std::string_view text) {
    return text.find(kQuote) != std::string_view::npos || text.find(kCode11) != std::string_view::npos;
}

// Calls field(text) for every field of the line. Texts that need no rewriting are passed as views of the line.
template <typename Field> void forEachField(std::string_view line, std::optional<char> separator, Field field) {
    const char sep = separator.value_or('\0');
    const bool splitting = separator.has_value();
    std::string value;
    std::size_t pos = 0;
    for (;;) {
        if (pos < line.size() && line[pos] == kQuote) {
            // A quoted field runs to the next quote that is not doubled; what follows it up to the separator is
            // dropped. An unterminated quote runs to the end of the line.
            value.clear();
            ++pos;
            while (pos < line.size()) {
                const char c = line[pos];
                if (c == kQuote) {
                    if (pos + 1 < line.size() && line[pos + 1] == kQuote) {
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
            while (pos < line.size() && !(splitting && line[pos] == sep)) {
                ++pos;
            }
            field(std::string_view(value));
        } else {
            std::size_t end = splitting ? line.find(sep, pos) : std::string_view::npos;
            if (end == std::string_view::npos) {
                end = line.size();
            }
            const std::string_view raw = line.substr(pos, end - pos);
            if (needsRewrite(raw)) {
                value.clear();
                appendPlain(value, raw);
                field(std::string_view(value));
            } else {
                field(raw);
            }
            pos = end;
        }
        if (pos >= line.size()) {
            return;
        }
        ++pos; // the separator; a separator at the very end leaves one more, empty, field
    }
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
    forEachField(line, separator, [&](std::string_view f) { fields.emplace_back(f); });
    return fields;
}

std::optional<U2cTable> DelimitedText::parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // The separator comes from the first two lines only.
    std::string_view head[2];
    int seen = 0;
    forEachLine(text.substr(0, firstLinesEnd(text)), [&](std::string_view l) {
        if (seen < 2) {
            head[seen++] = l;
        }
    });
    const std::optional<char> separator = detectSeparator(head[0], head[1]);
    U2cTable table;
    forEachLine(text, [&](std::string_view line) {
        table.addRow();
        if (!line.empty()) {
            forEachField(line, separator, [&](std::string_view f) { table.addField(f); });
        }
    });
    return table;
}

} // namespace orbedit::update
