#pragma once

#include "core/ByteOrder.h"
#include "core/Text.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orbedit::core {

// A favourite list inside the config block: title[20], count, then `length` entries. The view writes straight
// into the block's bytes, so the list after the last entry begins at the next 22 + 2N boundary.
class FavouriteList {
public:
    static constexpr std::size_t kTitleSize = 20;
    static constexpr std::uint16_t kNoEntry = 0xFFFF;

    static constexpr std::size_t byteSize(std::size_t length) { return 22 + 2 * length; }

    FavouriteList(std::span<std::uint8_t> bytes, std::size_t length) : m_bytes(bytes), m_length(length) {}

    std::size_t length() const { return m_length; }
    std::string title() const { return readField(m_bytes.data(), kTitleSize); }
    void setTitle(std::string_view raw) { writeField(m_bytes.data(), kTitleSize, raw); }
    std::uint16_t count() const { return readLe16(&m_bytes[20]); }
    void setCount(std::uint16_t v) { writeLe16(&m_bytes[20], v); }
    std::uint16_t entry(std::size_t i) const { return readLe16(&m_bytes[22 + 2 * i]); }
    void setEntry(std::size_t i, std::uint16_t v) { writeLe16(&m_bytes[22 + 2 * i], v); }

    // count := 0, every entry := 0xFFFF.
    void clear();
    // Refuses (false) when the list is full.
    bool append(std::uint16_t value);
    bool remove(std::uint16_t value);
    bool contains(std::uint16_t value) const;
    // Removes 0xFFFF entries among the first `count`, keeping the order.
    void compact();

private:
    std::span<std::uint8_t> m_bytes;
    std::size_t m_length;
};

static_assert(FavouriteList::byteSize(500) == 1022 && FavouriteList::byteSize(200) == 422);

} // namespace orbedit::core
