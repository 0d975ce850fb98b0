/*
 * Converts record texts between Windows-1252 and UTF-8, and reads and writes fixed-size text
 * fields that end at a zero byte or at the field's end. cp1252ToUtf8 sends bytes 0x80..0x9F
 * through the table and every other byte to the code point of the same value. utf8ToCp1252 decodes
 * one sequence at a time and maps it back with toCp1252, so any byte string survives the round
 * trip unchanged. fieldView finds where a field's text ends, readField copies that text, and
 * writeField stores a text truncated and zero-padded.
 */
#include "core/Text.h"

#include <array>
#include <bit>
#include <cstring>

namespace orbedit::core {

namespace {

// Code points of 0x80..0x9F. The five holes map to the C1 control of the same value, as browsers do,
// so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte count follows the code point's range; for example U+20AC needs three bytes, 0xE2 0x82
// 0xAC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Outside 0x80..0x9F the code points 0x00..0xFF are the same as the Windows-1252 bytes; elsewhere,
// a code point found at table index i becomes byte 0x80 + i.
char toCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

} // namespace

std::string cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (const char ch : cp1252) {
        const auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    // A bad lead byte, or a sequence that is cut short or broken, gives one '?' and moves on by
    // one byte, so the stray continuation bytes that follow each give '?' too.
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        std::size_t extra = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out += '?';
            ++i;
            continue;
        }
        bool valid = true;
        for (std::size_t k = 1; k <= extra; ++k) {
            // The bounds check stops a multi-byte sequence cut off by the end of the input.
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += toCp1252(c);
        i += extra + 1;
    }
    return out;
}

std::string_view fieldView(const std::uint8_t* field, std::size_t size) {
    // Record fields are a few words long: looking at eight bytes at a time costs less than a call to memchr.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Only on a little-endian machine does the lowest bit of the loaded word belong to the
        // first byte in memory; for example "AB\0" flags bit 23, and 23 / 8 gives length 2.
        for (; n + 8 <= size; n += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, field + n, 8);
            // The lowest byte flagged is the first zero byte of the word.
            if (const std::uint64_t zeros = (w - kOnes) & ~w & kHighs; zeros != 0) {
                return {reinterpret_cast<const char*>(field),
                        n + static_cast<std::size_t>(std::countr_zero(zeros)) / 8};
            }
        }
    }
    // Handles the tail of fewer than eight bytes, or the whole field on other byte orders; with no
    // zero byte the length is `size`.
    while (n < size && field[n] != 0) {
        ++n;
    }
    return {reinterpret_cast<const char*>(field), n};
}

std::string readField(const std::uint8_t* field, std::size_t size) {
    return std::string(fieldView(field, size));
}

void writeField(std::uint8_t* field, std::size_t size, std::string_view text) {
    // Clearing first leaves zero padding after a short text, while a text that fills the field has
    // no terminator, which fieldView handles by stopping at `size`.
    std::memset(field, 0, size);
    if (!text.empty()) { // an empty view may carry no pointer at all
        std::memcpy(field, text.data(), text.size() < size ? text.size() : size);
    }
}

} // namespace orbedit::core
