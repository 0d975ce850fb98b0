/*
 * Builds the UTF-8 display strings for satellites, transponders and services in the lists, grids
 * and hints. Record names go through cp1252ToUtf8 before they are shown. Smaller pieces feed
 * larger ones: fecName and TransponderKey make the transponder captions, and PositionText and
 * directionLetter make the satellite column. The functions keep no state and can be called in any
 * order.
 */
#include "views/ViewTexts.h"

#include "core/Text.h"

#include <charconv>

namespace orbedit::views {

std::string caSystemName(int code) {
    // Any code not listed falls through to "CaID " plus the decimal code, so 99 gives "CaID 99".
    switch (code) {
    case 1:
        return "Mediaguard";
    case 5:
        return "Viaccess";
    case 6:
        return "Irdeto";
    case 9:
        return "NDS";
    case 11:
        return "Conax";
    case 13:
        return "CryptoWorks";
    case 14:
        return "PowerVu";
    case 23:
        return "beta crypt";
    case 24:
        return "Nagravision";
    case 38:
        return "BISS";
    case 74:
        return "SHL Crypt";
    case 254:
        return "TPS Crypt 2";
    default:
        return "CaID " + std::to_string(code);
    }
}

std::string fecName(int fec) {
    static const char* const kNames[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8"};
    // The FEC value indexes the table directly, so 3 gives "3/4"; -1, 6 and anything larger give
    // "Auto".
    return fec >= 0 && fec <= 5 ? kNames[fec] : "Auto";
}

std::string directionLetter(const core::SatelliteRecord& sat) {
    switch (sat.direction()) {
    case 1:
        return "W";
    case 2:
        return "E";
    default:
        return "";
    }
}

std::string PositionText(const core::SatelliteRecord& sat) {
    // Position is held in tenths of a degree, so 192 gives "19" + "." + "2" + "  E". With no
    // direction the two blanks stay at the end.
    return std::to_string(sat.position() / 10) + "." + std::to_string(sat.position() % 10) + "  " +
           directionLetter(sat);
}

std::string TransponderKey(const core::TransponderRecord& tp) {
    // Built in place: the update comparison makes one per transponder of both databases.
    char buffer[32];
    // Each to_chars call is bounded by its own limit, 10 digits and then 5, so the whole key stays
    // well inside the 32-byte buffer. Frequency 11778000 becomes "11778".
    char* end = std::to_chars(buffer, buffer + 10, tp.frequency() / 1000).ptr;
    *end++ = ' ';
    *end++ = tp.polarization() == 1 ? 'V' : 'H';
    *end++ = ' ';
    end = std::to_chars(end, end + 5, tp.symbolRate()).ptr;
    return std::string(buffer, end);
}

std::string satelliteListCaption(const core::ChannelDatabase& db, int slot) {
    // Trimming comes after the conversion, so blanks and NUL padding at either end of the stored
    // name do not count as a name.
    std::string caption = trimBlanks(core::cp1252ToUtf8(db.satellite(slot).name()));
    if (caption.empty()) {
        // A name that is empty or all blanks, in slot 4 for example, becomes "Noname (4)".
        caption = "Noname (" + std::to_string(slot) + ")";
    }
    return caption;
}

std::string transponderListCaption(const core::TransponderRecord& tp) {
    return transponderListCaption(TransponderKey(tp), tp);
}

std::string transponderListCaption(const std::string& key, const core::TransponderRecord& tp) {
    return key + " " + fecName(tp.fec());
}

std::string trimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    std::size_t b = 0;
    std::size_t e = s.size();
    // The front scan stops at e and the back scan stops at b. An all-blank input therefore leaves
    // b == e and returns an empty string.
    while (b < e && blank(s[b])) {
        ++b;
    }
    while (e > b && blank(s[e - 1])) {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // Only bytes 'a' to 'z' change, so multi-byte UTF-8 sequences pass through untouched.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string channelNotes(const core::ServiceRecord& service, const std::array<bool, 5>& favourites) {
    // Service type 2 is radio and 3 is data; every other type, 0 included, shows as TV.
    std::string notes = service.serviceType() == 2 ? "(RA)" : service.serviceType() == 3 ? "(DAT)" : "(TV)";
    // The two alternatives on each line have the same width ("$" versus three blanks, " Lock  "
    // versus " UnLock"), so the notes stay aligned in the list.
    notes += service.scrambled() ? " $ " : "   ";
    notes += service.locked() ? " Lock  " : " UnLock";
    notes += ' ';
    // Lists are numbered from 1 here. A service in lists 0 and 2 gets "[F1][F3]", for example
    // "(TV) $  Lock   [F1][F3]".
    for (int k = 0; k < 5; ++k) {
        if (favourites[k]) {
            notes += "[F" + std::to_string(k + 1) + "]";
        }
    }
    return notes;
}

std::string channelHint(const core::ChannelDatabase& db, const core::ServiceRecord& service) {
    const ServicePlace place = placeOf(db, service);
    std::string satLine = "Satellite   : ";
    // placeOf returns -1 for a reference outside the tables. In that case the line keeps only its
    // label.
    if (place.satellite >= 0) {
        const core::SatelliteRecord sat = db.satellite(place.satellite);
        // Unlike PositionText, no blanks come before the direction letter here, as in "19.2E".
        satLine += core::cp1252ToUtf8(sat.name()) + " " + std::to_string(sat.position() / 10) + "." +
                   std::to_string(sat.position() % 10) + directionLetter(sat);
    }
    std::string tpLine = "Transponder : ";
    if (place.transponder >= 0) {
        const core::TransponderRecord& tp = db.transponder(place.transponder);
        tpLine += std::to_string(tp.frequency() / 1000) + (tp.polarization() == 1 ? " V " : " H ") +
                  std::to_string(tp.symbolRate());
    }
    // Lines are joined with CRLF and the last line has no line break after it.
    return satLine + "\r\n" + tpLine + "\r\n" + "Provider    : " + core::cp1252ToUtf8(service.providerName()) + "\r\n" +
           "Video PID   : " + std::to_string(service.videoPid()) + "\r\n" +
           "Audio PID   : " + std::to_string(service.audioPid()) + "\r\n" +
           "Service PID : " + std::to_string(service.serviceId()) + "\r\n" +
           "PCR PID     : " + std::to_string(service.pcrPid());
}

std::string satelliteColumnText(const core::SatelliteRecord& sat) {
    return core::cp1252ToUtf8(sat.name()) + "  " + PositionText(sat);
}

std::string transponderColumnText(const core::TransponderRecord& tp) {
    // Same numbers as TransponderKey, but with " - " after the frequency and the FEC name added:
    // "11778 - V 27500 3/4".
    return std::to_string(tp.frequency() / 1000) + " - " + (tp.polarization() == 1 ? "V " : "H ") +
           std::to_string(tp.symbolRate()) + " " + fecName(tp.fec());
}

} // namespace orbedit::views
