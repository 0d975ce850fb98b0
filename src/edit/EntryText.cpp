/*
 * Converts between text-field entries and stored record fields. It trims blanks, parses digits
 * with two ways of handling bad input, encodes CP1252 fields cut to a byte size, zero-pads
 * numbers, and maps between choice captions and indices.
 */
#include "edit/EntryText.h"

#include "core/Text.h"

#include <cstdio>
#include <limits>

namespace orbedit::edit {

namespace {

// Every byte up to 0x20 is blank, so control characters count along with space. UTF-8 multibyte
// bytes are above 0x7F and are never blank.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

std::string trimEntry(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isBlank(text[b])) {
        ++b;
    }
    while (e > b && isBlank(text[e - 1])) {
        --e;
    }
    return std::string(text.substr(b, e - b));
}

// Only plain digits without a sign are accepted after trimming. A maxDigits above 9 is refused, so
// the result always fits 32 bits. Example: " 0042 " with maxDigits 4 gives 42, and "12a" gives
// nullopt.
std::optional<std::uint32_t> readDigits(std::string_view text, int maxDigits) {
    const std::string t = trimEntry(text);
    if (t.empty() || static_cast<int>(t.size()) > maxDigits || maxDigits > 9) {
        return std::nullopt;
    }
    std::uint32_t v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return v;
}

// Any bad input gives 0, not nullopt: a non-digit, or a value above 2147483647. The value is
// checked after each digit, so the 64-bit sum cannot overflow.
std::uint32_t numberOrZero(std::string_view text) {
    const std::string t = trimEntry(text);
    if (t.empty()) {
        return 0;
    }
    std::uint64_t v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') {
            return 0;
        }
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return 0;
        }
    }
    return static_cast<std::uint32_t>(v);
}

// The text is trimmed again after the cut, because the cut can leave a trailing blank. Example:
// "Sky News" cut at 4 bytes becomes "Sky " and then "Sky".
std::string fieldText(std::string_view utf8, std::size_t size) {
    std::string raw = core::utf8ToCp1252(trimEntry(utf8));
    if (raw.size() > size) {
        raw.resize(size);
    }
    return trimEntry(raw);
}

std::string entryText(std::string_view raw) {
    return core::cp1252ToUtf8(raw);
}

std::string zeroPadded(unsigned value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*u", width, value);
    return buf;
}

// An empty caption gives -1 (no choice), while an unknown caption gives nullopt.
std::optional<int> choiceIndex(std::span<const char* const> items, std::string_view caption) {
    if (caption.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (caption == items[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> choiceIndex(const std::vector<std::string>& items, std::string_view caption) {
    if (caption.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (caption == items[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::string choiceCaption(std::span<const char* const> items, int index) {
    if (index < 0 || items.empty()) {
        return {};
    }
    // An index past the end is clamped to the last item.
    return items[static_cast<std::size_t>(index) < items.size() ? static_cast<std::size_t>(index) : items.size() - 1];
}

} // namespace orbedit::edit
