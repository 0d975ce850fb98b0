#pragma once

#include "core/Records.h"
#include "edit/SatelliteEdit.h"
#include "edit/Refusal.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::edit {

// The satellite panel (`PanEditSat`) as plain data: what its controls show, which radio items are picked (by
// caption, "" for none) and which controls are enabled. Texts are UTF-8, as typed.
struct SatellitePanel {
    static constexpr std::array<const char*, 2> kDirections = {"West", "East"};
    static constexpr std::array<const char*, 3> kLnbTypes = {"Universal", "Normal", "User"};
    static constexpr std::array<const char*, 6> kDiseqcTypes = {"None",       "ToneBurst", "Switch 1.0",
                                                                "Switch 1.1", "Motor",     "Goto X"};
    static constexpr std::array<const char*, 4> kPorts = {"Port A", "Port B", "Port C", "Port D"};
    // The highest position the panel takes: 180.0 degrees.
    static constexpr int kMaxPosition = 1800;

    std::string title; // caption of the host window
    std::string eSatName;
    std::string eSatPos = "00,0";
    std::string rgSatWE;
    std::string rgSatLNB;
    std::string MaskEdit2 = "00000";
    std::string MaskEdit3 = "00000";
    bool frequenciesEnabled = true;
    // The LNB pair the panel holds for "User": the record's pair, or the fixed pair of the type last shown.
    std::uint16_t lnbLow = 9750;
    std::uint16_t lnbHigh = 10600;
    std::string rgDiseqc;
    std::vector<std::string> portItems{kPorts.begin(), kPorts.end()};
    std::string rgPort;
    bool portEnabled = false;

    bool adding = false; // the add flag: Apply creates a satellite
    int slot = -1;       // the satellite a change writes to

    // Shows a record (the working copy of the selected satellite).
    void fillFrom(const core::SatelliteRecord& record);
    // The panel as the add command opens it: name empty, "00,0", no choices; the frequency fields keep their texts.
    void resetForAdd();

    // rgSatLNBClick: the fixed pairs disable the frequency fields; "User" enables them with the current pair.
    void rgSatLNBClick();
    // rgDiseqcClick: rebuilds the port items ("ToneBurst" has two ports) and picks "Port A".
    void rgDiseqcClick();
    // A user's pick in a radio group, with the group's reaction. An unknown caption is refused by validate().
    void chooseLnb(std::string caption);
    void chooseDiseqc(std::string caption);

    // The entries Apply cannot store, naming the field: a position that is not degrees "," tenths up to 180,0, a
    // frequency field Apply reads that is not a number, a radio pick that is not one of the group's items.
    std::optional<Refusal> validate() const;
    // What Apply writes, for a panel that validates: the position read (none when unreadable), the picks as their
    // values, the frequency fields as numbers and the name as 8-bit text cut to its 20-byte field.
    SatelliteEdit edit() const;
    // "19,2" -> 192; "130,5" -> 1305. Degrees and one optional tenth, "," or "."; none for anything else.
    static std::optional<int> readPosition(const std::string& text);
    static std::string positionText(int position);
};

} // namespace orbedit::edit
