/*
 * Reads a DVBv5 scan table line by line into transponders in the panel's units. read walks the
 * text once and opens a Block at each bracketed header, filling it from the four keys it
 * recognises. endBlock closes the open block when the next header or the end of the text arrives,
 * and either turns it into a ScanTransponder through transponderOf or counts it as skipped.
 * trimmed, sameWord and number are the small parsers that all of this rests on.
 */
#include "edit/ScanTableReader.h"

#include <array>
#include <cctype>

namespace orbedit::edit {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Case-insensitive equality of two words of the same length. Each byte goes to toupper as unsigned
// char, so bytes above 127 never reach it as negative values.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A whole number of decimal digits and nothing else; anything beyond a receiver's range saturates, so that it is
// refused by the range checks rather than wrapped into one.
std::optional<long long> number(std::string_view s) {
    if (s.empty()) {
        return std::nullopt;
    }
    constexpr long long kCap = 1'000'000'000'000LL;
    long long v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Once v reaches the cap it stays there, so "99999999999999999999" reads as 1e12 rather
        // than an overflowed value, and 1e12 lies beyond every kHz and symbol bound.
        v = v >= kCap ? kCap : v * 10 + (c - '0');
    }
    return v;
}

// The values of one block, as far as they were given: the last line of a key counts.
struct Block {
    std::optional<std::string_view> frequency;
    std::optional<std::string_view> symbolRate;
    std::optional<std::string_view> polarization;
    std::optional<std::string_view> fec;
};

std::optional<ScanTransponder> transponderOf(const Block& b) {
    // INNER_FEC is the only key a block may lack; without it the FEC stays Auto.
    if (!b.frequency || !b.symbolRate || !b.polarization) {
        return std::nullopt;
    }
    const std::optional<long long> khz = number(*b.frequency);
    const std::optional<long long> symbols = number(*b.symbolRate);
    if (!khz || !symbols || *khz < ScanTableReader::kMinFrequency || *khz > ScanTableReader::kMaxFrequency) {
        return std::nullopt;
    }
    // Symbols per second become ksym/s, rounded half up: 27500000 gives 27500 and 27499499 gives
    // 27499. Anything below 500 gives 0, which is refused.
    const long long rate = (*symbols + 500) / 1000;
    if (rate == 0 || rate > ScanTableReader::kMaxSymbolRate) {
        return std::nullopt;
    }
    ScanTransponder t;
    // kHz become MHz, rounded half up: 11778000 gives 11778 and 10714500 gives 10715. The range
    // check above keeps the result well within int.
    t.mhz = static_cast<int>((*khz + 500) / 1000);
    t.symbolRate = static_cast<int>(rate);
    // Circular polarisations go to the linear bit the record has: left as horizontal, right as vertical.
    if (sameWord(*b.polarization, "HORIZONTAL") || sameWord(*b.polarization, "LEFT")) {
        t.polarization = 0;
    } else if (sameWord(*b.polarization, "VERTICAL") || sameWord(*b.polarization, "RIGHT")) {
        t.polarization = 1;
    } else {
        return std::nullopt;
    }
    static constexpr std::array<std::string_view, 6> kFecs = {"NONE", "1/2", "2/3", "3/4", "5/6", "7/8"};
    t.fec = 6;
    // The loop runs only when INNER_FEC was given. A value's index in kFecs is the panel's pick,
    // so "3/4" gives 3, while an unlisted value such as "9/10" leaves Auto.
    for (std::size_t i = 0; b.fec && i < kFecs.size(); ++i) {
        if (sameWord(*b.fec, kFecs[i])) {
            t.fec = static_cast<int>(i);
        }
    }
    return t;
}

} // namespace

std::optional<ScanTable> ScanTableReader::read(std::string_view text) {
    // A UTF-8 byte-order mark would otherwise stick to the first line, and a header or key there
    // would no longer be recognised.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    ScanTable table;
    std::optional<Block> block;
    const auto endBlock = [&] {
        if (!block) {
            return;
        }
        if (const auto t = transponderOf(*block)) {
            table.transponders.push_back(*t);
        } else {
            ++table.skipped;
        }
        block.reset();
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Lines are split on LF alone, and trimming afterwards drops the CR of CR LF lines. The
        // last line may have no newline: end is then npos and the rest of the text is taken.
        std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Any line that starts with [ and ends with ] closes the previous block and opens an empty
        // one. The name itself is not kept.
        if (line.front() == '[' && line.back() == ']') {
            endBlock();
            block.emplace();
            ++table.blocks;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!block || eq == std::string_view::npos) {
            // Lines outside a block, and lines that are no assignment, say nothing about a transponder.
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, eq));
        std::string_view value = line.substr(eq + 1);
        // A trailing comment is cut from the value before trimming, so "FREQUENCY = 11778000 #
        // note" gives "11778000".
        value = trimmed(value.substr(0, value.find('#')));
        if (sameWord(key, "FREQUENCY")) {
            block->frequency = value;
        } else if (sameWord(key, "SYMBOL_RATE")) {
            block->symbolRate = value;
        } else if (sameWord(key, "POLARIZATION")) {
            block->polarization = value;
        } else if (sameWord(key, "INNER_FEC")) {
            block->fec = value;
        }
    }
    // Closes the last block, which no following header ends.
    endBlock();
    // A text that has blocks but no usable transponder still returns a table, with every block
    // counted as skipped.
    if (table.blocks == 0) {
        return std::nullopt;
    }
    return table;
}

} // namespace orbedit::edit
