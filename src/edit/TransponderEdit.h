#pragma once

#include <cstdint>

namespace orbedit::edit {

// What Apply of the transponder panel writes, as values.
struct TransponderEdit {
    enum class Polarization : std::uint8_t { Horizontal = 0, Vertical = 1 };

    bool adding = false; // a new transponder of `satellite`; otherwise `slot` is changed
    int satellite = -1;
    int slot = -1;
    std::uint32_t frequencyKHz = 0;
    std::uint16_t symbolRate = 0;
    // The FEC code as stored: 0 "None" to 6 "Auto"; 7 (no choice in the panel) is shown as "Auto" too.
    std::uint8_t fec = 7;
    Polarization polarization = Polarization::Vertical;
};

} // namespace orbedit::edit
