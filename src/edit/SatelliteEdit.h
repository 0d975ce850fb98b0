#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orbedit::edit {

// What Apply of the satellite panel writes, as values: the panel maps its fields and picks to these, the editor
// stores them. An empty optional keeps what the record holds.
struct SatelliteEdit {
    enum class Direction : std::uint8_t { West = 1, East = 2 };
    // The LNB code as stored; Unpicked (no choice in the panel) reads the frequency fields as User does.
    enum class Lnb : std::uint8_t { Universal = 0, Normal = 1, User = 2, Unpicked = 3 };
    enum class Diseqc : std::uint8_t { None = 0, ToneBurst = 1, Switch10 = 2, Switch11 = 3, Motor = 4, GotoX = 5 };
    // The fixed LNB pairs, and the highest frequency of a user pair.
    static constexpr std::uint16_t kUniversalLow = 9750;
    static constexpr std::uint16_t kUniversalHigh = 10600;
    static constexpr std::uint16_t kNormalLow = 5150;
    static constexpr std::uint16_t kNormalHigh = 5750;
    static constexpr std::uint16_t kMaxUserFrequency = 10750;

    bool adding = false; // a new satellite in the first free slot; otherwise `slot` is changed
    int slot = -1;
    std::optional<std::uint16_t> position; // tenths of a degree
    std::optional<Direction> direction;
    Lnb lnb = Lnb::Unpicked;
    // The frequency fields (MHz), read for User and Unpicked; an unusable pair makes the satellite universal.
    std::uint16_t userLow = 0;
    std::uint16_t userHigh = 0;
    std::optional<Diseqc> diseqc;
    int port = 0; // 0 to 3; stored for ToneBurst and the switches only
    // 8-bit text, cut to its field; an empty name is stored as "Noname (slot)".
    std::string name;
};

} // namespace orbedit::edit
