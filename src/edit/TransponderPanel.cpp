/*
 * Moves a transponder between its record and the panel's texts. fillFrom writes the frequency and
 * symbol rate as five-digit texts and the FEC and polarization as captions, and reset blanks them.
 * validate checks the texts before Apply, and edit turns them back into the values Apply writes;
 * edit expects a panel that passed validate and otherwise falls back to 0 or a default choice.
 */
#include "edit/TransponderPanel.h"

#include "edit/EntryText.h"

namespace orbedit::edit {

void TransponderPanel::fillFrom(const core::TransponderRecord& record) {
    // The record holds kHz; the division drops any part below a MHz, so 11,727,500 kHz shows as
    // 11727.
    EditFreq = zeroPadded(record.frequency() / 1000, 5);
    EditRate = zeroPadded(record.symbolRate(), 5);
    rgFec = choiceCaption(kFecs, record.fec());
    rgPol = choiceCaption(kPolarizations, record.polarization());
}

void TransponderPanel::reset() {
    EditFreq = "00000";
    EditRate = "00000";
    rgPol.clear();
    rgFec.clear();
}

std::optional<Refusal> TransponderPanel::validate() const {
    // Each field is first checked to read as up to five digits, so the values taken from
    // readDigits further down always exist.
    if (!readDigits(EditFreq, 5)) {
        return Refusal::invalidEntry("EditFreq", "Fréquence invalide : \"" + EditFreq +
                                                     "\" (MHz, 5 chiffres au plus).\r\nInvalid frequency: \"" +
                                                     EditFreq + "\" (MHz, up to 5 digits).");
    }
    if (!readDigits(EditRate, 5)) {
        return Refusal::invalidEntry("EditRate", "Symbol Rate invalide : \"" + EditRate +
                                                     "\" (5 chiffres au plus).\r\nInvalid symbol rate: \"" + EditRate +
                                                     "\" (up to 5 digits).");
    }
    // A transponder at 0 MHz or 0 kS/s tunes to nothing (the add panel starts with both at 0); the symbol rate
    // field of the record takes 16 bits.
    if (*readDigits(EditFreq, 5) == 0) {
        return Refusal::outOfRange("EditFreq", "Fréquence", "frequency", EditFreq, 1, 99999);
    }
    // Five digits reach 99999, above what 16 bits hold: 70000 reads as digits but is refused here.
    if (*readDigits(EditRate, 5) == 0 || *readDigits(EditRate, 5) > kMaxSymbolRate) {
        return Refusal::outOfRange("EditRate", "Symbol Rate", "symbol rate", EditRate, 1, kMaxSymbolRate);
    }
    if (!choiceIndex(kPolarizations, rgPol)) {
        return Refusal::invalidEntry("rgPol", "Polarité inconnue : " + rgPol + "\r\nUnknown polarization: " + rgPol);
    }
    if (!choiceIndex(kFecs, rgFec)) {
        return Refusal::invalidEntry("rgFec", "F.E.C inconnu : " + rgFec + "\r\nUnknown FEC: " + rgFec);
    }
    return std::nullopt;
}

TransponderEdit TransponderPanel::edit() const {
    TransponderEdit e;
    e.adding = adding;
    e.satellite = satellite;
    e.slot = slot;
    // E.g. "11727" becomes 11,727,000 kHz; the value_or(0) fallback only comes into play for a
    // panel that did not validate.
    e.frequencyKHz = readDigits(EditFreq, 5).value_or(0) * 1000;
    e.symbolRate = static_cast<std::uint16_t>(readDigits(EditRate, 5).value_or(0));
    const int fec = choiceIndex(kFecs, rgFec).value_or(-1);
    // FEC indexes 0 to 6 are stored as they are; no choice stores 7, which the lists also show as
    // Auto.
    e.fec = static_cast<std::uint8_t>(fec < 0 ? 7 : fec);
    const int pol = choiceIndex(kPolarizations, rgPol).value_or(-1);
    // Only the first caption, Horizontal, gives horizontal; Vertical and no choice both give
    // vertical.
    e.polarization = pol == 0 ? TransponderEdit::Polarization::Horizontal : TransponderEdit::Polarization::Vertical;
    return e;
}

} // namespace orbedit::edit
