#pragma once

#include "core/Records.h"
#include "edit/Refusal.h"
#include "edit/TransponderEdit.h"

#include <array>
#include <optional>
#include <string>

namespace orbedit::edit {

// The transponder panel (`PanEditTsl`) as plain data. Texts are UTF-8 as typed; radio picks by caption, "" for
// none.
struct TransponderPanel {
    static constexpr std::array<const char*, 2> kPolarizations = {"Horizontal", "Vertical"};
    static constexpr std::array<const char*, 7> kFecs = {"None", "1/2", "2/3", "3/4", "5/6", "7/8", "Auto"};

    std::string title;              // caption of the host window
    std::string EditFreq = "00000"; // MHz
    std::string EditRate = "00000"; // kS/s
    std::string rgPol;
    std::string rgFec;

    bool adding = false; // the add flag: Apply creates a transponder on `satellite`
    int satellite = -1;  // slot of the satellite selected in the satellite list
    int slot = -1;       // slot of the selected transponder; -1 when none

    // Shows a transponder: five-digit MHz and symbol rate, its FEC and polarization.
    void fillFrom(const core::TransponderRecord& record);
    // Both fields "00000", no choices.
    void reset();

    static constexpr unsigned kMaxSymbolRate = 65535;

    // Frequency and symbol rate must be numbers of up to five digits, neither 0, the symbol rate at most 65535;
    // radio picks must be items of their group.
    std::optional<Refusal> validate() const;
    // What Apply writes, for a panel that validates: frequency in kHz, symbol rate, FEC (no choice: 7, shown
    // "Auto") and polarization (no choice: vertical).
    TransponderEdit edit() const;
};

} // namespace orbedit::edit
