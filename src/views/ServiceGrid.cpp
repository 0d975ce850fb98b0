/*
 * Supplies the text and numbers shown in each cell of the service grid. The header and width
 * tables are indexed by gridcol column number, so their order must match those constants. Numeric
 * columns are read through gridCellNumber and shown in decimal. The other columns come from the
 * service record's fields, converted from cp1252 to UTF-8, or from the satellite and transponder
 * the service sits on.
 */
#include "views/ServiceGrid.h"

#include "core/Text.h"
#include "views/ViewTexts.h"

namespace orbedit::views {

const std::array<const char*, gridcol::kCount> kGridHeaders = {
    "",          "Name",      "Ca",       "Lock",    "",      "",     "Provider", "Satellite", "Transponder",
    "Video PID", "Audio PID", "Serv PID", "PCR PID", "Audio", "caID", "language"};

const std::array<int, gridcol::kCount> kGridWidths = {18, 110, 20, 24, 0, 0, 120, 120, 130, 0, 0, 0, 0, 0, 0, 0};

std::string gridCellText(const core::ChannelDatabase& db, int slot, int column) {
    // Out-of-range slots give empty text here. gridCellNumber has no such check, so its callers
    // must pass a valid slot.
    if (slot < 0 || slot >= static_cast<int>(db.serviceCapacity())) {
        return {};
    }
    if (gridColumnIsNumeric(column)) {
        // Only the satellite index can be missing (-1: the service has no satellite); it shows empty.
        const long long n = gridCellNumber(db, slot, column);
        return n < 0 ? std::string() : std::to_string(n);
    }
    const core::ServiceRecord& s = db.service(slot);
    switch (column) {
    case gridcol::Name:
        return core::cp1252ToUtf8(s.serviceName());
    case gridcol::Ca:
        // A scrambled service shows "$"; any other shows a single space rather than empty text.
        return s.scrambled() ? "$" : " ";
    case gridcol::Lock:
        return s.locked() ? "X" : "";
    case gridcol::Provider:
        return core::cp1252ToUtf8(s.providerName());
    case gridcol::Satellite: {
        // placeOf gives a negative satellite or transponder position when the service has none,
        // and the cell is then left empty.
        const ServicePlace p = placeOf(db, s);
        return p.satellite >= 0 ? satelliteColumnText(db.satellite(p.satellite)) : std::string();
    }
    case gridcol::Transponder: {
        const ServicePlace p = placeOf(db, s);
        return p.transponder >= 0 ? transponderColumnText(db.transponder(p.transponder)) : std::string();
    }
    case gridcol::Audio: {
        // First byte of the audio descriptions, shown as the character it is.
        const char c = static_cast<char>(s.audioLetter());
        return c == 0 ? std::string() : core::cp1252ToUtf8(std::string(1, c));
    }
    case gridcol::Language:
        return core::cp1252ToUtf8(s.language());
    default:
        return {};
    }
}

bool gridColumnIsNumeric(int column) {
    switch (column) {
    case gridcol::SatelliteIndex:
    case gridcol::Slot:
    case gridcol::VideoPid:
    case gridcol::AudioPid:
    case gridcol::ServiceId:
    case gridcol::PcrPid:
    case gridcol::CaId:
        return true;
    default:
        return false;
    }
}

long long gridCellNumber(const core::ChannelDatabase& db, int slot, int column) {
    const core::ServiceRecord& s = db.service(slot);
    switch (column) {
    case gridcol::SatelliteIndex: {
        const ServicePlace p = placeOf(db, s);
        // This shows the satellite's own index(), not its position p.satellite in the database.
        return p.satellite >= 0 ? db.satellite(p.satellite).index() : -1;
    }
    case gridcol::Slot:
        return slot;
    case gridcol::VideoPid:
        return s.videoPid();
    case gridcol::AudioPid:
        return s.audioPid();
    case gridcol::ServiceId:
        return s.serviceId();
    case gridcol::PcrPid:
        return s.pcrPid();
    case gridcol::CaId:
        // Only the first CA system of the service is shown.
        return s.caSystem(0);
    default:
        // Columns that are not numeric read as 0.
        return 0;
    }
}

} // namespace orbedit::views
