/*
 * Shows a service record in the panel's text fields, or clears them for a new service, then checks
 * the typed fields and turns them into a ChannelEdit. fillFrom and resetForAdd fill the fields,
 * validate must pass before edit() is read, and edit() falls back to zero or no value for entries
 * validate would refuse. satelliteLine and transponderLine build the two info lines that fillFrom
 * shows.
 */
#include "edit/ChannelPanel.h"

#include "edit/EntryText.h"

#include <algorithm>

namespace orbedit::edit {

void ChannelPanel::resetForAdd(int slot, int transponderSlot) {
    chName.clear();
    proName.clear();
    StaticText3.clear();
    StaticText4.clear();
    // The numbers get the same zero texts, in the same widths, as the fields' defaults.
    pcrPid = "0000";
    serID = "00000";
    vPid = "0000";
    aPid = "0000";
    rgType.clear();
    rgCA.clear();
    aIndex = slot;
    eTag = kNoOrigin;
    cFav.fill(false);
    transponder = transponderSlot;
}

void ChannelPanel::fillFrom(const core::ChannelDatabase& db, int slot) {
    const core::ServiceRecord& s = db.service(slot);
    chName = entryText(s.serviceName());
    proName = entryText(s.providerName());
    pcrPid = std::to_string(s.pcrPid());
    serID = std::to_string(s.serviceId());
    vPid = std::to_string(s.videoPid());
    aPid = std::to_string(s.audioPid());
    // Type 2 shows as Radio and 3 as Data; any other value, 0 included, shows as TV.
    rgType = s.serviceType() == 2 ? "Radio" : s.serviceType() == 3 ? "Data" : "TV";
    rgCA = s.scrambled() ? "Scrambled" : "Free To Air";
    cbLock = s.locked();
    aIndex = slot;
    StaticText3.clear();
    StaticText4.clear();
    const int tp = s.transponderIndex();
    // A transponder index past the table leaves both info lines empty; a satellite index past the
    // slots leaves only the satellite line empty.
    if (tp < db.transponderCount()) {
        const core::TransponderRecord& t = db.transponder(tp);
        StaticText4 = transponderLine(t);
        if (t.satellite() < core::kSatelliteSlots) {
            StaticText3 = satelliteLine(db.satellite(t.satellite()));
        }
    }
}

namespace {

// An empty field counts as 0; anything else must be digits within [0, max].
bool fits(const std::string& entry, std::uint32_t max) {
    if (trimEntry(entry).empty()) {
        return true;
    }
    const std::optional<std::uint32_t> v = readDigits(entry, 9);
    return v && *v <= max;
}

} // namespace

std::optional<Refusal> ChannelPanel::validate() const {
    if (!fits(serID, kMaxServiceId)) {
        return Refusal::outOfRange("serID", "Service ID", "service ID", serID, 0, kMaxServiceId);
    }
    if (!fits(vPid, kMaxPid)) {
        return Refusal::outOfRange("vPid", "Video Pid", "video PID", vPid, 0, kMaxPid);
    }
    if (!fits(aPid, kMaxPid)) {
        return Refusal::outOfRange("aPid", "Audio Pid", "audio PID", aPid, 0, kMaxPid);
    }
    if (!fits(pcrPid, kMaxPid)) {
        return Refusal::outOfRange("pcrPid", "PCR Pid", "PCR PID", pcrPid, 0, kMaxPid);
    }
    const bool ticked = std::find(cFav.begin(), cFav.end(), true) != cFav.end();
    // The name is measured as edit() cuts it, so the check matches the name Apply would store.
    if (ticked && fieldText(chName, core::ServiceRecord::kNameSize - 1).empty()) {
        return Refusal::invalidEntry("chName", "Une chaîne sans nom ne peut pas être dans une liste de favoris : "
                                               "donnez-lui un nom ou décochez Fav1 à Fav5.\r\nA channel without a "
                                               "name cannot be in a favourites list: give it a name or untick Fav1 "
                                               "to Fav5.");
    }
    if (!choiceIndex(kTypes, rgType)) {
        return Refusal::invalidEntry("rgType", "Type inconnu : " + rgType + "\r\nUnknown type: " + rgType);
    }
    if (!choiceIndex(kCaFlags, rgCA)) {
        return Refusal::invalidEntry("rgCA", "CA Flag inconnu : " + rgCA + "\r\nUnknown CA flag: " + rgCA);
    }
    return std::nullopt;
}

ChannelEdit ChannelPanel::edit() const {
    ChannelEdit e;
    e.adding = adding;
    e.slot = aIndex;
    e.transponder = transponder;
    e.name = fieldText(chName, core::ServiceRecord::kNameSize - 1);
    e.provider = fieldText(proName, core::ServiceRecord::kProviderSize);
    // A missing pick leaves e.kind at its default, which keeps the record's type; otherwise the
    // kind is the index plus one, so "Radio" (index 1) becomes Kind 2.
    const int type = choiceIndex(kTypes, rgType).value_or(-1);
    if (type >= 0) {
        e.kind = static_cast<ChannelEdit::Kind>(type + 1);
    }
    // validate keeps the service ID within 65535, so the mask only cuts the text of a panel that
    // did not validate.
    e.serviceId = static_cast<std::uint16_t>(numberOrZero(serID) & 0xFFFF);
    const auto pid = [](const std::string& text) -> std::optional<std::uint16_t> {
        const std::uint32_t v = numberOrZero(text);
        // A PID above 8191 gives no value, and the field keeps what the record holds.
        return v <= kMaxPid ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(v)) : std::nullopt;
    };
    e.videoPid = pid(vPid);
    e.audioPid = pid(aPid);
    e.pcrPid = pid(pcrPid);
    // No pick counts as "Scrambled": the bit takes the lowest bit of the picked index, and -1 has it set.
    e.scrambled = choiceIndex(kCaFlags, rgCA).value_or(-1) != 0;
    e.locked = cbLock;
    e.favourites = cFav;
    // An origin is set only when changing from a favourites list (eTag 1..5); eTag 3 gives
    // originList 2, while the grids 11 and 12 and an add give none.
    if (!adding && eTag >= 1 && eTag <= core::kFavouriteListCount) {
        e.originList = eTag - 1;
        e.originTitle = fieldText(eFav, core::FavouriteList::kTitleSize);
    }
    return e;
}

std::string ChannelPanel::satelliteLine(const core::SatelliteRecord& sat) {
    const std::string direction = sat.direction() == 1 ? "W" : sat.direction() == 2 ? "E" : "";
    // Position is in tenths of a degree: 192 gives "19.2".
    return entryText(sat.name()) + "  " + std::to_string(sat.position() / 10) + "." +
           std::to_string(sat.position() % 10) + "  " + direction;
}

std::string ChannelPanel::transponderLine(const core::TransponderRecord& tp) {
    // The frequency is divided by 1000 and shown whole: 11778000 gives "11778".
    return std::to_string(tp.frequency() / 1000) + "     " + (tp.polarization() == 1 ? "V" : "H") + "     " +
           std::to_string(tp.symbolRate());
}

} // namespace orbedit::edit
