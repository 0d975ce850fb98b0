#pragma once

#include "core/ChannelDatabase.h"
#include "core/Records.h"

#include <array>
#include <string>
#include <string_view>

namespace orbedit::views {

// Texts shown for records in every list and grid. Results are UTF-8; record texts are converted on the way.

// "Mediaguard", "Viaccess", ... or "CaID " + the code for codes without a name.
std::string caSystemName(int code);
// "None", "1/2", ... "7/8"; everything else is "Auto".
std::string fecName(int fec);
// "W" for direction 1, "E" for 2, nothing otherwise.
std::string directionLetter(const core::SatelliteRecord& sat);
// Degrees, a point, tenths, two blanks, "W" or "E": "19.2  E".
std::string PositionText(const core::SatelliteRecord& sat);
// MHz, a blank, "H" or "V", a blank, symbol rate: "11778 V 27500".
std::string TransponderKey(const core::TransponderRecord& tp);

// Caption of a satellite list entry: the name without outer blanks, "Noname (" + slot + ")" when that is empty.
std::string satelliteListCaption(const core::ChannelDatabase& db, int slot);
// Caption of a transponder list entry, which the list sorts by: TransponderKey, a blank, the FEC name.
std::string transponderListCaption(const core::TransponderRecord& tp);
// The same from the transponder's TransponderKey, when the list has made it already.
std::string transponderListCaption(const std::string& key, const core::TransponderRecord& tp);

// Blanks (spaces, tabs, line breaks) removed at both ends.
std::string trimBlanks(std::string_view s);
// Upper case of the ASCII letters only; other bytes stay as they are.
std::string upperAscii(std::string_view s);
// A raw record text starts with a letter (ASCII or a Windows-1252 letter).
inline bool startsWithLetter(std::string_view raw) {
    if (raw.empty()) {
        return false;
    }
    const auto c = static_cast<unsigned char>(raw.front());
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return true;
    }
    // Windows-1252 letters: Š Œ Ž š œ ž Ÿ and the accented block except × and ÷.
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
        return true;
    default:
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

// The transponder and satellite slots a service refers to, or -1 where a reference leads outside the tables.
struct ServicePlace {
    int transponder = -1;
    int satellite = -1;
};
// Inline: the update comparison asks for every service of both databases.
inline ServicePlace placeOf(const core::ChannelDatabase& db, const core::ServiceRecord& service) {
    ServicePlace p;
    const int tp = service.transponderIndex();
    if (tp >= db.transponderCount()) {
        return p;
    }
    p.transponder = tp;
    const int sat = db.transponder(tp).satellite();
    if (sat < core::kSatelliteSlots) {
        p.satellite = sat;
    }
    return p;
}

// Channel list entry texts. `favourites[k]` tells whether list k holds the service.
std::string channelNotes(const core::ServiceRecord& service, const std::array<bool, 5>& favourites);
std::string channelHint(const core::ChannelDatabase& db, const core::ServiceRecord& service);

// Satellite column of the grids: name, two blanks, position, two blanks, direction.
std::string satelliteColumnText(const core::SatelliteRecord& sat);
// Transponder column of the grids: "11778 - V 27500 3/4".
std::string transponderColumnText(const core::TransponderRecord& tp);

} // namespace orbedit::views
