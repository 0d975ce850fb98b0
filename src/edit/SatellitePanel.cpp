/*
 * Keeps the satellite panel's controls as strings and converts them to and from satellite data.
 * fillFrom shows a record, and the two click handlers reproduce the radio groups' reactions;
 * chooseLnb and chooseDiseqc set a caption and then run that reaction. validate refuses entries
 * Apply cannot store, and edit maps a validated panel into a SatelliteEdit. Radio picks are held
 * by caption and matched against the static item arrays, with an empty caption meaning no pick.
 */
#include "edit/SatellitePanel.h"

#include "edit/EntryText.h"

#include <algorithm>
#include <cstdio>

namespace orbedit::edit {

namespace {

constexpr std::uint16_t kUniversalLow = SatelliteEdit::kUniversalLow;
constexpr std::uint16_t kUniversalHigh = SatelliteEdit::kUniversalHigh;
constexpr std::uint16_t kNormalLow = SatelliteEdit::kNormalLow;
constexpr std::uint16_t kNormalHigh = SatelliteEdit::kNormalHigh;

// Here -1 stands for both no pick and an unknown caption; validate calls choiceIndex directly
// where the two must be told apart.
int index(const std::string& caption, std::span<const char* const> items) {
    return choiceIndex(items, caption).value_or(-1);
}

} // namespace

void SatellitePanel::fillFrom(const core::SatelliteRecord& record) {
    eSatName = entryText(record.name());
    eSatPos = positionText(record.position());
    // A direction other than 1 or 2 leaves the previous pick shown.
    if (record.direction() == 1 || record.direction() == 2) {
        rgSatWE = kDirections[static_cast<std::size_t>(record.direction() - 1)];
    }
    const int lnb = record.lnbType();
    // choiceCaption maps an lnbType beyond the items to "User", so a stored code 3 shows "User"
    // and, through the last branch, the record's own pair.
    rgSatLNB = choiceCaption(kLnbTypes, lnb);
    if (lnb == 0) {
        lnbLow = kUniversalLow;
        lnbHigh = kUniversalHigh;
        frequenciesEnabled = false;
    } else if (lnb == 1) {
        lnbLow = kNormalLow;
        lnbHigh = kNormalHigh;
        frequenciesEnabled = false;
    } else {
        // lnbLow and lnbHigh take the record's pair only for the user types; the fixed types keep
        // their constant pair.
        lnbLow = record.lnbLowFreq();
        lnbHigh = record.lnbHighFreq();
        frequenciesEnabled = true;
    }
    // The fields show the record's own values whatever the type.
    MaskEdit2 = zeroPadded(record.lnbLowFreq(), 5);
    MaskEdit3 = zeroPadded(record.lnbHighFreq(), 5);
    // chooseDiseqc runs rgDiseqcClick, which rebuilds portItems for the type and resets the pick
    // to "Port A"; the port is then set again below from the record.
    chooseDiseqc(choiceCaption(kDiseqcTypes, record.diseqcType()));
    const int type = record.diseqcType();
    if (type >= 1 && type <= 3) {
        portEnabled = true;
        // A port beyond the items (C or D with "ToneBurst") selects the last one.
        rgPort = portItems[std::min<std::size_t>(static_cast<std::size_t>(record.diseqcPort()), portItems.size() - 1)];
    } else {
        portEnabled = false;
        // Types without a port still show "Port A" as their pick.
        rgPort = kPorts[0];
    }
}

void SatellitePanel::resetForAdd() {
    adding = true;
    title = "Ajout Satellite";
    eSatName.clear();
    // lnbLow, lnbHigh, portItems and both enabled flags are also left untouched, so they carry
    // over from the last satellite shown.
    eSatPos = "00,0";
    rgSatWE.clear();
    rgSatLNB.clear();
    rgDiseqc.clear();
    rgPort.clear();
}

void SatellitePanel::rgSatLNBClick() {
    const int lnb = index(rgSatLNB, kLnbTypes);
    // Universal and Normal write their fixed pair into the fields. User leaves lnbLow and lnbHigh
    // as held: after fillFrom of a user record that is the record's pair, and after a fixed type
    // it is that type's pair.
    if (lnb == 0) {
        lnbLow = kUniversalLow;
        lnbHigh = kUniversalHigh;
        frequenciesEnabled = false;
    } else if (lnb == 1) {
        lnbLow = kNormalLow;
        lnbHigh = kNormalHigh;
        frequenciesEnabled = false;
    } else if (lnb == 2) {
        frequenciesEnabled = true;
    } else {
        // No pick or an unknown caption changes nothing, not even the field texts.
        return;
    }
    MaskEdit2 = zeroPadded(lnbLow, 5);
    MaskEdit3 = zeroPadded(lnbHigh, 5);
}

void SatellitePanel::rgDiseqcClick() {
    const int type = index(rgDiseqc, kDiseqcTypes);
    if (type < 0) {
        return;
    }
    // ToneBurst (1) gets only Port A and Port B; every other type gets all four, including the
    // types that have no port.
    portItems.assign(kPorts.begin(), type == 1 ? kPorts.begin() + 2 : kPorts.end());
    portEnabled = type >= 1 && type <= 3;
    // The pick is reset to Port A on each click, so a port chosen before a change of type is lost.
    rgPort = kPorts[0];
}

void SatellitePanel::chooseLnb(std::string caption) {
    rgSatLNB = std::move(caption);
    rgSatLNBClick();
}

void SatellitePanel::chooseDiseqc(std::string caption) {
    rgDiseqc = std::move(caption);
    rgDiseqcClick();
}

std::optional<int> SatellitePanel::readPosition(const std::string& text) {
    const std::string t = trimEntry(text);
    std::size_t i = 0;
    int degrees = 0;
    // At most three digits are read as degrees; a fourth digit stops the loop and then fails the
    // end check, so "1800" is refused.
    while (i < t.size() && i < 3 && t[i] >= '0' && t[i] <= '9') {
        degrees = degrees * 10 + (t[i] - '0');
        ++i;
    }
    if (i == 0) {
        return std::nullopt;
    }
    int tenths = 0;
    // The separator may stand without a tenth, so "19," reads as 190; only one tenth digit is
    // read, so "19,25" is refused.
    if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
        ++i;
        if (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            tenths = t[i] - '0';
            ++i;
        }
    }
    if (i != t.size()) {
        return std::nullopt;
    }
    const int position = 10 * degrees + tenths;
    // For example, "180,5" gives 1805, which is above 1800 and refused; "180,0" is the highest
    // value accepted.
    if (position > kMaxPosition) {
        return std::nullopt;
    }
    return position;
}

std::string SatellitePanel::positionText(int position) {
    char buf[16];
    // Degrees take at least two digits: 5 shows as "00,5", 192 as "19,2" and 1305 as "130,5".
    std::snprintf(buf, sizeof buf, "%02d,%d", position / 10, position % 10);
    return buf;
}

std::optional<Refusal> SatellitePanel::validate() const {
    if (!readPosition(eSatPos)) {
        return Refusal::invalidEntry("eSatPos", "Position orbitale invalide : \"" + eSatPos +
                                                    "\" (de 0,0 à 180,0).\r\nInvalid orbital position: \"" + eSatPos +
                                                    "\" (0,0 to 180,0).");
    }
    if (!choiceIndex(kDirections, rgSatWE)) {
        return Refusal::invalidEntry("rgSatWE",
                                     "Orientation inconnue : " + rgSatWE + "\r\nUnknown direction: " + rgSatWE);
    }
    const std::optional<int> lnb = choiceIndex(kLnbTypes, rgSatLNB);
    if (!lnb) {
        return Refusal::invalidEntry("rgSatLNB",
                                     "Type LNB inconnu : " + rgSatLNB + "\r\nUnknown LNB type: " + rgSatLNB);
    }
    // The frequency fields count only for "User" and for no choice.
    if (*lnb < 0 || *lnb == 2) {
        if (!readDigits(MaskEdit2, 5)) {
            return Refusal::invalidEntry("MaskEdit2", "Basse fréquence invalide : \"" + MaskEdit2 +
                                                          "\"\r\nInvalid low frequency: \"" + MaskEdit2 + "\"");
        }
        if (!readDigits(MaskEdit3, 5)) {
            return Refusal::invalidEntry("MaskEdit3", "Haute fréquence invalide : \"" + MaskEdit3 +
                                                          "\"\r\nInvalid high frequency: \"" + MaskEdit3 + "\"");
        }
        // The record keeps each in 16 bits: a larger value would come back as another frequency.
        if (*readDigits(MaskEdit2, 5) > 0xFFFF) {
            return Refusal::outOfRange("MaskEdit2", "Basse fréquence", "low frequency", MaskEdit2, 0, 0xFFFF);
        }
        if (*readDigits(MaskEdit3, 5) > 0xFFFF) {
            return Refusal::outOfRange("MaskEdit3", "Haute fréquence", "high frequency", MaskEdit3, 0, 0xFFFF);
        }
    }
    const std::optional<int> diseqc = choiceIndex(kDiseqcTypes, rgDiseqc);
    if (!diseqc) {
        return Refusal::invalidEntry("rgDiseqc",
                                     "Type DiSEqC inconnu : " + rgDiseqc + "\r\nUnknown DiSEqC type: " + rgDiseqc);
    }
    // A port is checked only for the types that have one, and only when one is picked; a "Port C"
    // pick with ToneBurst is not among portItems and is refused.
    if (*diseqc >= 1 && *diseqc <= 3 && !rgPort.empty() && !choiceIndex(portItems, rgPort)) {
        return Refusal::invalidEntry("rgPort", "Port DiSEqC indisponible : " + rgPort +
                                                   "\r\nDiSEqC port not available: " + rgPort);
    }
    return std::nullopt;
}

SatelliteEdit SatellitePanel::edit() const {
    SatelliteEdit e;
    e.adding = adding;
    e.slot = slot;
    // An unreadable position leaves e.position empty, so the record keeps its own position.
    if (const std::optional<int> position = readPosition(eSatPos)) {
        e.position = static_cast<std::uint16_t>(*position);
    }
    const int direction = index(rgSatWE, kDirections);
    if (direction >= 0) {
        e.direction = static_cast<SatelliteEdit::Direction>(direction + 1);
    }
    const int lnb = index(rgSatLNB, kLnbTypes);
    // The enum values match the item indices 0 to 2, with Unpicked for no choice.
    e.lnb = lnb < 0 ? SatelliteEdit::Lnb::Unpicked : static_cast<SatelliteEdit::Lnb>(lnb);
    if (e.lnb == SatelliteEdit::Lnb::User || e.lnb == SatelliteEdit::Lnb::Unpicked) {
        // value_or(0) is reached only for a panel that did not validate; 0 and 0 then fail low <
        // high, and store() makes the satellite universal.
        e.userLow = static_cast<std::uint16_t>(readDigits(MaskEdit2, 5).value_or(0));
        e.userHigh = static_cast<std::uint16_t>(readDigits(MaskEdit3, 5).value_or(0));
    }
    const int type = index(rgDiseqc, kDiseqcTypes);
    if (type >= 0) {
        e.diseqc = static_cast<SatelliteEdit::Diseqc>(type);
        if (type >= 1 && type <= 3) {
            // An unpicked or unknown port reads as 0 (Port A), and max with % 4 keeps the value
            // within 0 to 3.
            e.port = std::max(0, choiceIndex(portItems, rgPort).value_or(0)) % 4;
        }
    }
    e.name = fieldText(eSatName, core::SatelliteRecord::kNameSize);
    return e;
}

} // namespace orbedit::edit
