/*
 * Builds the texts of a favourites grid row from the service record its slot names, and provides
 * the fixed header captions and widths. texts picks the main or the update database by the row's
 * fromUpdate flag. It then fills the service columns, and the satellite and transponder columns
 * through satelliteText and transponderText.
 */
#include "favourites/FavouriteColumns.h"

#include "core/Text.h"

namespace orbedit::favourites {

const std::array<const char*, FavouriteColumns::kCount>& FavouriteColumns::headers() {
    static const std::array<const char*, kCount> kHeaders = {
        "",          "Name",      "Ca",       "Lock",    "",      "",     "Provider", "Satellite", "Transponder",
        "Video PID", "Audio PID", "Serv PID", "PCR PID", "Audio", "caID", "language"};
    return kHeaders;
}

int FavouriteColumns::width(int column) {
    static const std::array<int, kCount> kWidths = {18, 110, 20, 24, 0, 0, 120, 120, 130, 0, 0, 0, 0, 0, 0, 0};
    // Outside 0 to kCount - 1 the width is 0, as for a hidden column.
    return column >= 0 && column < kCount ? kWidths[column] : 0;
}

std::string FavouriteColumns::fecName(int fec) {
    static const char* const kNames[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8"};
    // Any FEC outside 0 to 5, such as 6 or 7, is named Auto.
    return fec >= 0 && fec <= 5 ? kNames[fec] : "Auto";
}

std::string FavouriteColumns::satelliteText(const core::SatelliteRecord& sat) {
    // The position is in tenths of a degree: 192 shows as "19.2"; direction 1 shows W, any other
    // value E.
    return core::cp1252ToUtf8(sat.name()) + "  " + std::to_string(sat.position() / 10) + "." +
           std::to_string(sat.position() % 10) + "  " + (sat.direction() == 1 ? "W" : "E");
}

std::string FavouriteColumns::transponderText(const core::TransponderRecord& tp) {
    return std::to_string(tp.frequency() / 1000) + " - " + (tp.polarization() == 1 ? "V" : "H") + " " +
           std::to_string(tp.symbolRate()) + " " + fecName(tp.fec());
}

FavouriteColumns::Texts FavouriteColumns::texts(const FavouriteRow& row, const core::ChannelDatabase& main,
                                                const core::ChannelDatabase& update) {
    Texts t;
    t[Name] = core::cp1252ToUtf8(row.name);
    const core::ChannelDatabase& db = row.fromUpdate ? update : main;
    // Placeholders and "(empty)" rows show their name only; "(*)" rows show their update service.
    if ((!row.isEntry() && !row.fromUpdate) || row.slot < 0 || row.slot >= db.serviceCount()) {
        return t;
    }
    const core::ServiceRecord& s = db.service(row.slot);
    t[Ca] = s.scrambled() ? "$" : "";
    t[Lock] = s.locked() ? "X" : "";
    // These columns hold the row's numbers: t[Satellite] is row.satellite, while the satellite's
    // name and position text goes to column 7.
    t[Satellite] = std::to_string(row.satellite);
    t[Slot] = std::to_string(row.slot);
    t[Provider] = core::cp1252ToUtf8(s.providerName());
    const int tp = s.transponderIndex();
    // A transponder index beyond the table leaves columns 7 and 8 empty; a satellite slot beyond
    // kSatelliteSlots leaves only column 7 empty.
    if (tp < db.transponderCount()) {
        const core::TransponderRecord& rec = db.transponder(tp);
        if (rec.satellite() < core::kSatelliteSlots) {
            t[7] = satelliteText(db.satellite(rec.satellite()));
        }
        t[8] = transponderText(rec);
    }
    t[9] = std::to_string(s.videoPid());
    t[10] = std::to_string(s.audioPid());
    t[11] = std::to_string(s.serviceId());
    t[12] = std::to_string(s.pcrPid());
    if (s.audioLetter() != 0) {
        // A non-zero audio letter is one cp1252 byte and is converted like the other texts.
        t[13] = core::cp1252ToUtf8(std::string(1, static_cast<char>(s.audioLetter())));
    }
    // Only the CA system at index 0 is shown.
    t[14] = std::to_string(s.caSystem(0));
    t[15] = core::cp1252ToUtf8(s.language());
    return t;
}

} // namespace orbedit::favourites
