#pragma once

namespace orbedit::edit {

// The boxes of the clean-up's options panel, with the panel's defaults.
struct CleanOptions {
    bool cbCleanSat = false;  // "Supprimer les satellites vides  (sans transpondeurs)": shown disabled, never acts
    bool cbCleanTP = false;   // "Supprimer les transpondeurs vides  (sans chaînes)"
    bool cbCleanTV = true;    // "Supprimer les chaînes TV vides  "
    bool cbCleanRad = true;   // "Supprimer les chaînes Radio vides  "
    bool cbCleanData = false; // "Supprimer les chaînes Data  "
    bool cbCleanLock = false; // "Supprimer les chaînes verrouillées "
    bool cbCleanDup = false;  // "Supprimer les chaînes en double": duplicates go into their earlier twins

    // The advanced options ask "v_007" before the run.
    bool needsWarning() const { return cbCleanSat || cbCleanTP; }
    // A run unticks the satellite, transponder, lock and duplicate options; TV, radio and data keep what the user
    // chose. Each run that goes beyond empty channels is asked for again.
    CleanOptions afterRun() const {
        CleanOptions o = *this;
        o.cbCleanSat = false;
        o.cbCleanTP = false;
        o.cbCleanLock = false;
        o.cbCleanDup = false;
        return o;
    }
    // BtnStartClean2, the clean-up that follows a U2C conversion: empty transponders and data channels go too,
    // without the warning.
    CleanOptions forConversion() const {
        CleanOptions o = *this;
        o.cbCleanTP = true;
        o.cbCleanData = true;
        return o;
    }

    friend bool operator==(const CleanOptions&, const CleanOptions&) = default;
};

} // namespace orbedit::edit
