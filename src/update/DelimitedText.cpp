#include "update/DelimitedText.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Where the bytes the table scan must look at stand in a text: separators, line ends, quotes and code 11. The
// text is looked at 64 bytes at a time (16 at once where the processor has SSE2) and the marks are handed out in
// order, so that the scan pays per field rather than per character.
class Marks {
public:
    enum : std::uint8_t { kPlain, kSeparator, kSpecial, kLineEnd };

    Marks(const char* text, std::size_t size, int separator) : m_text(text), m_size(size), m_kind(kinds(separator)) {
#if defined(__SSE2__)
        // Without a separator the line feed stands in for it: it is marked anyway.
        m_separator = _mm_set1_epi8(static_cast<char>(separator == kNoSeparator ? '\n' : separator));
#endif
        m_bits = maskAt(0);
    }

    // What the byte at `pos` is to the scan; a line end past the text.
    std::uint8_t kindAt(std::size_t pos) const {
        return pos < m_size ? m_kind[static_cast<unsigned char>(m_text[pos])] : std::uint8_t{kLineEnd};
    }

    // The next mark after the last one handed out; the text's size when there is none.
    std::size_t next() {
        while (m_bits == 0) {
            m_base += 64;
            if (m_base >= m_size) {
                m_base = m_size;
                return m_size;
            }
            m_bits = maskAt(m_base);
        }
        const std::size_t pos = m_base + static_cast<std::size_t>(__builtin_ctzll(m_bits));
        m_bits &= m_bits - 1;
        return pos;
    }

private:
    using Kinds = std::array<std::uint8_t, 256>;

    // What each byte is to the scan, for a separator code.
    static Kinds kinds(int separator) {
        Kinds kind{};
        kind['\r'] = kind['\n'] = kLineEnd;
        kind[static_cast<unsigned char>(kQuote)] = kind[static_cast<unsigned char>(kCode11)] = kSpecial;
        if (separator != kNoSeparator) {
            kind[static_cast<std::size_t>(separator)] = kSeparator;
        }
        return kind;
    }

    // Bit j set when the byte at base + j is a mark.
    std::uint64_t maskAt(std::size_t base) const {
        std::uint64_t bits = 0;
        if (base + 64 <= m_size) {
#if defined(__SSE2__)
            const __m128i separator = m_separator;
            const __m128i cr = _mm_set1_epi8('\r');
            const __m128i lf = _mm_set1_epi8('\n');
            const __m128i quote = _mm_set1_epi8(kQuote);
            const __m128i code11 = _mm_set1_epi8(kCode11);
            for (int block = 0; block < 4; ++block) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_text + base + 16 * block));
                const __m128i hit =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, separator), _mm_cmpeq_epi8(v, cr)),
                                 _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, quote)),
                                              _mm_cmpeq_epi8(v, code11)));
                bits |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit))) << (16 * block);
            }
            return bits;
#endif
        }
        const std::size_t n = std::min<std::size_t>(64, m_size - base);
        for (std::size_t j = 0; j < n; ++j) {
            if (m_kind[static_cast<unsigned char>(m_text[base + j])] != kPlain) {
                bits |= std::uint64_t{1} << j;
            }
        }
        return bits;
    }

    const char* m_text;
    std::size_t m_size;
    Kinds m_kind;
#if defined(__SSE2__)
    __m128i m_separator;
#endif
    std::size_t m_base = 0;
    std::uint64_t m_bits = 0;
};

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

    // Most lines hold plain fields only: the scan jumps from mark to mark (separators, line ends, quotes, code 11),
    // and a quote or a code 11 sends the rest of its line through the careful scan. Marks the scan has passed
    // already (the LF of a CR LF, those inside a carefully scanned line) are skipped.
    Marks marks(data, size, separator);
    std::size_t i = 0;
    while (i < size && !full) {
        if (++entries > U2cTable::kMaxEntries) {
            full = true;
            break;
        }
        const std::size_t first = table.m_cells.size();
        pendingEmpty = 0;
        std::size_t field = i;
        std::size_t end = size;
        for (;;) {
            const std::size_t pos = marks.next();
            if (pos < i) {
                continue;
            }
            const std::uint8_t k = marks.kindAt(pos);
            if (k == Marks::kSeparator) {
                keep(field, pos - field);
                field = pos + 1;
                continue;
            }
            if (k == Marks::kSpecial) {
                end = pos;
                while (end < size && data[end] != '\r' && data[end] != '\n') {
                    ++end;
                }
                scanFields(data, field, end, separator, plain, rewritten);
                break;
            }
            end = pos;
            if (pos > i) {
                keep(field, pos - field); // the last field; an empty line has none
            }
            break;
        }
        table.m_rows.push_back(
            U2cTable::Row{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(table.m_cells.size() - first)});
        i = end;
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
