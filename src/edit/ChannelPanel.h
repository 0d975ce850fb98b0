#pragma once

#include "core/ChannelDatabase.h"
#include "core/Records.h"
#include "edit/ChannelEdit.h"
#include "edit/Refusal.h"

#include <array>
#include <optional>
#include <string>

namespace orbedit::edit {

// The channel panel (`PanEditChan`) as plain data, with the editing state the channel commands keep beside it.
// Texts are UTF-8 as typed; radio picks by caption, "" for none.
struct ChannelPanel {
    static constexpr int kNoOrigin = -1;
    // Origins of the general grids `TVList` and `RadioList`; favourites lists are 1 to 5.
    static constexpr int kOriginTVList = 11;
    static constexpr int kOriginRadioList = 12;
    static constexpr std::array<const char*, 3> kTypes = {"TV", "Radio", "Data"};
    static constexpr std::array<const char*, 2> kCaFlags = {"Free To Air", "Scrambled"};
    // A PID above this is not stored: the field keeps its value.
    static constexpr std::uint32_t kMaxPid = 8191;

    std::string title;       // caption of the host window
    std::string StaticText3; // satellite line
    std::string StaticText4; // transponder line
    std::string eFav;        // "Titre favori : "
    std::string chName;
    std::string proName;
    std::string serID = "00000";
    std::string pcrPid = "0000";
    std::string vPid = "0000";
    std::string aPid = "0000";
    std::array<bool, 5> cFav{};
    std::string rgType;
    std::string rgCA;
    bool cbLock = false;

    bool adding = false;          // add flag: Apply appends a service
    bool fromChannelList = false; // list flag: opened by the channel list's add or change
    bool readOnly = false;        // a service of the update database: only "Close - Fermer", nothing is written
    int eTag = kNoOrigin;         // origin: the favourites list (1..5) or general grid (11, 12) it was opened from
    int aIndex = -1;              // slot edited, or the slot a new service takes
    int transponder = -1;         // slot of the transponder a new service goes to

    // The add command's reset: names, lines and choices cleared, numbers zero, no box ticked, origin -1. The lock
    // box and the favourite title keep what they showed.
    void resetForAdd(int slot, int transponderSlot);
    // Shows the service in `slot` of `db` with its satellite and transponder lines; boxes and origin are left.
    void fillFrom(const core::ChannelDatabase& db, int slot);

    // Largest service ID the record's field takes.
    static constexpr std::uint32_t kMaxServiceId = 65535;

    // Radio picks must be items of their groups. A number field is empty (0) or a number its field takes: the
    // service ID 0-65535, the PIDs 0-8191; anything else is refused with a message naming the field and its
    // range, never stored cut or ignored. A channel without a name cannot be ticked into a favourites list: a
    // list shows such a row but never holds it (its entry is not written).
    std::optional<Refusal> validate() const;
    // What Apply writes, for a panel that validates: name and provider cut to their fields, type (kept without a
    // pick), service ID and PIDs, scrambled unless "Free To Air", the lock, the ticked lists, and when changing from
    // a favourites list that list's title as typed.
    ChannelEdit edit() const;

    // Name, two blanks, degrees "." tenths, two blanks, "W" or "E" (nothing for another direction).
    static std::string satelliteLine(const core::SatelliteRecord& sat);
    // MHz, five blanks, "V" or "H", five blanks, symbol rate.
    static std::string transponderLine(const core::TransponderRecord& tp);
};

} // namespace orbedit::edit
