/*
 * Imports a DVBv5 scan table into the database. readTable parses the text and refuses a file with
 * no block or no satellite transponder, and satelliteFromFileName takes a satellite name and
 * position from a name such as "Astra-19.2E". plan checks everything without writing: the target
 * satellite, each transponder through the transponder panel's validation, duplicates, and the
 * per-satellite and database limits. run calls plan and, only when plan succeeds, adds the new
 * satellite through the satellite editor and appends each planned transponder; a refusal from plan
 * leaves the database as it was.
 */
#include "edit/ScanTableImport.h"

#include "edit/SatelliteEditor.h"
#include "edit/SatellitePanel.h"
#include "edit/TransponderEditor.h"
#include "edit/TransponderPanel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace orbedit::edit {

namespace {

Refusal warning(const std::string& french, const std::string& english) {
    return Refusal::literal(french + "\r\n" + english, Refusal::Kind::Warning);
}

// "19.2E", "30.0W", "16e": tenths of a degree and the direction; none for anything else or beyond 180.0.
std::optional<std::pair<int, int>> positionOf(std::string_view s) {
    // The text needs at least one digit plus the side letter.
    if (s.size() < 2) {
        return std::nullopt;
    }
    const char side = s.back();
    int direction = 0;
    if (side == 'E' || side == 'e') {
        direction = 2;
    } else if (side == 'W' || side == 'w') {
        direction = 1;
    } else {
        return std::nullopt;
    }
    s.remove_suffix(1);
    std::size_t i = 0;
    int degrees = 0;
    // Up to three degree digits are read, then an optional separator with exactly one tenth digit
    // that must end the text; "19.2" gives 192, while "19.25" and "19." give none.
    while (i < s.size() && i < 3 && s[i] >= '0' && s[i] <= '9') {
        degrees = degrees * 10 + (s[i] - '0');
        ++i;
    }
    if (i == 0) {
        return std::nullopt;
    }
    int tenths = 0;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        if (i + 2 != s.size() || s[i + 1] < '0' || s[i + 1] > '9') {
            return std::nullopt;
        }
        tenths = s[i + 1] - '0';
        i += 2;
    }
    const int position = 10 * degrees + tenths;
    // For example, "180.1E" gives 1801, beyond the panel's limit of 1800.
    if (i != s.size() || position > SatellitePanel::kMaxPosition) {
        return std::nullopt;
    }
    return std::make_pair(position, direction);
}

std::optional<ScanSatellite> satelliteFromName(std::string_view name) {
    // The last '-' splits the name from the position, and '_' is tried only when there is no '-'
    // at all. "Hot_Bird-13.0E" gives "Hot Bird" at 130 East, while "Hot-Bird_13.0E" splits at '-'
    // and fails.
    std::size_t cut = name.rfind('-');
    if (cut == std::string_view::npos) {
        cut = name.rfind('_');
    }
    if (cut == std::string_view::npos) {
        return std::nullopt;
    }
    const auto position = positionOf(name.substr(cut + 1));
    if (!position) {
        return std::nullopt;
    }
    ScanSatellite s;
    s.name = std::string(name.substr(0, cut));
    // Separators left in the name become spaces.
    std::replace(s.name.begin(), s.name.end(), '-', ' ');
    std::replace(s.name.begin(), s.name.end(), '_', ' ');
    s.position = position->first;
    s.direction = position->second;
    return s;
}

// The satellite panel as a user fills it to add the table's satellite: its name and position, Universal LNB,
// DiSEqC None. The panel cuts the name to the record's field.
SatellitePanel newSatellitePanel(const ScanSatellite& s) {
    SatellitePanel p;
    p.resetForAdd();
    p.eSatName = s.name;
    p.eSatPos = SatellitePanel::positionText(s.position);
    // Direction 1 is West; any other value is East.
    p.rgSatWE = SatellitePanel::kDirections[s.direction == 1 ? 0 : 1];
    // The picks go through chooseLnb and chooseDiseqc so the group reactions run as they would for
    // a user: Universal's fixed pair goes into the fields and the port items are rebuilt.
    p.chooseLnb(SatellitePanel::kLnbTypes[0]);
    p.chooseDiseqc(SatellitePanel::kDiseqcTypes[0]);
    return p;
}

// The transponder panel as a user fills it to add `t` to satellite `satellite`.
TransponderPanel newTransponderPanel(const ScanTransponder& t, int satellite) {
    TransponderPanel p;
    p.adding = true;
    p.satellite = satellite;
    p.EditFreq = std::to_string(t.mhz);
    p.EditRate = std::to_string(t.symbolRate);
    // Polarization and FEC are used directly as indices into the panel's caption arrays.
    p.rgPol = TransponderPanel::kPolarizations[static_cast<std::size_t>(t.polarization)];
    p.rgFec = TransponderPanel::kFecs[static_cast<std::size_t>(t.fec)];
    return p;
}

int satellitesInUse(const core::ChannelDatabase& db) {
    int n = 0;
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        n += db.satellite(s).inUse() ? 1 : 0;
    }
    return n;
}

// A frequency and polarization already on the satellite or already planned, used to spot
// duplicates.
struct Held {
    std::int64_t khz;
    int polarization;
};

} // namespace

std::string ScanImportResult::summary() const {
    return std::to_string(added()) + " transponders added, " + std::to_string(present) + " already present, " +
           std::to_string(skipped) + " blocks skipped";
}

std::variant<ScanTable, Refusal> ScanTableImport::readTable(std::string_view text, std::string_view fileName) {
    std::optional<ScanTable> table = ScanTableReader::read(text);
    const std::string name(fileName);
    if (!table) {
        return warning("Le fichier " + name + " n'est pas une table de scan DVBv5 (aucun bloc [NOM]).",
                       name + " is not a DVBv5 scan table (no [NAME] block).");
    }
    if (table->transponders.empty()) {
        const std::string blocks = std::to_string(table->blocks);
        return warning("Aucun transpondeur satellite dans " + name + " : ses " + blocks + " blocs ont été ignorés.",
                       "No satellite transponder in " + name + ": its " + blocks + " blocks were skipped.");
    }
    return std::move(*table);
}

std::optional<ScanSatellite> ScanTableImport::satelliteFromFileName(std::string_view fileName) {
    // The full name is tried first, then the name without its last extension. "Astra-19.2E.conf"
    // fails whole, since the position ends in 'f', and succeeds as "Astra-19.2E".
    if (auto s = satelliteFromName(fileName)) {
        return s;
    }
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string_view::npos) {
        return satelliteFromName(fileName.substr(0, dot));
    }
    return std::nullopt;
}

Refusal ScanTableImport::noPosition(std::string_view fileName) {
    const std::string name(fileName);
    return warning("Le nom " + name + " ne donne pas la position du satellite (comme Astra-19.2E).",
                   "The name " + name + " gives no satellite position (such as Astra-19.2E).");
}

ScanImportResult ScanTableImport::plan(const core::ChannelDatabase& db, const ScanTable& table,
                                       const ScanImportTarget& target) {
    ScanImportResult r;
    r.skipped = table.skipped;
    std::vector<Held> held;
    // For a new satellite nothing is held yet, so present counts only repeats within the table
    // itself.
    if (target.newSatellite) {
        if (satellitesInUse(db) >= core::kSatelliteSlots) {
            r.refusal = SatelliteEditor::satellitesFull();
            return r;
        }
        if (auto refused = newSatellitePanel(*target.newSatellite).validate()) {
            r.refusal = std::move(refused);
            return r;
        }
        r.satelliteAdded = true;
        // This is the slot the add command will use: the count of satellites in use, as
        // SatelliteEditor::apply takes it.
        r.satellite = satellitesInUse(db);
    } else {
        const int s = target.satellite;
        if (s < 0 || s >= core::kSatelliteSlots || !db.satellite(s).inUse()) {
            r.refusal = TransponderEditor::noSatellite();
            return r;
        }
        r.satellite = s;
        // Every transponder of the target satellite is held with the record's frequency, which the
        // test below compares against the table's MHz times 1000.
        for (int t = 0; t < db.transponderCount(); ++t) {
            const core::TransponderRecord& tp = db.transponder(t);
            if (tp.satellite() == s) {
                held.push_back({tp.frequency(), tp.polarization()});
            }
        }
    }
    const int onSatellite = static_cast<int>(held.size());
    for (const ScanTransponder& t : table.transponders) {
        const std::int64_t khz = static_cast<std::int64_t>(t.mhz) * 1000;
        // A table entry matches a held one of the same polarization within 1000. A held 11362000
        // and a table 11363 MHz (11363000) differ by 1000, so the entry counts as present.
        const bool there = std::any_of(held.begin(), held.end(), [&](const Held& h) {
            return h.polarization == t.polarization && std::llabs(h.khz - khz) <= 1000;
        });
        if (there) {
            ++r.present;
            continue;
        }
        // The first entry the transponder panel refuses stops the plan with that refusal.
        if (auto refused = newTransponderPanel(t, r.satellite).validate()) {
            r.refusal = std::move(refused);
            return r;
        }
        // Each planned entry is held as well, so a later repeat in the table counts as present.
        held.push_back({khz, t.polarization});
        r.toAdd.push_back(t);
    }
    // The limits are checked after all entries, counting what is already there plus what would be
    // added; 190 held plus 15 new gives 205, the count compared and shown in the message.
    const int onAfter = onSatellite + r.added();
    if (onAfter > core::kMaxTranspondersPerSatellite) {
        const std::string n = std::to_string(onAfter);
        r.refusal = warning("Import impossible : le satellite aurait " + n + " transpondeurs, 200 au plus.",
                            "Import refused: the satellite would have " + n + " transponders, at most 200.");
        return r;
    }
    // The database-wide count takes in every transponder of all satellites.
    const int inAll = db.transponderCount() + r.added();
    if (inAll > core::kMaxTransponders) {
        const std::string n = std::to_string(inAll);
        r.refusal = warning("Import impossible : la base aurait " + n + " transpondeurs, 3500 au plus.",
                            "Import refused: the database would have " + n + " transponders, at most 3500.");
    }
    // Even when refused, r keeps its counts and toAdd as planned.
    return r;
}

ScanImportResult ScanTableImport::run(core::ChannelDatabase& db, const ScanTable& table,
                                      const ScanImportTarget& target) {
    ScanImportResult r = plan(db, table, target);
    // Any refusal from plan returns before anything is written.
    if (!r.ok()) {
        return r;
    }
    // The plan checked every limit and every entry: from here on nothing is refused.
    if (target.newSatellite) {
        SatellitePanel panel = newSatellitePanel(*target.newSatellite);
        // The satellite is added from the same panel plan validated, and its slot comes from the
        // editor's result, replacing the one plan predicted.
        const EditResult added = SatelliteEditor::apply(db, panel);
        if (!added.ok()) {
            r.refusal = added.refusal;
            return r;
        }
        r.satellite = added.slot;
    }
    // The plan counted against the limits of the add command and validated each panel: what is left of the
    // add is the record it stores.
    r.addedSlots.reserve(r.toAdd.size());
    // Each transponder is appended on the satellite's final slot, and addedSlots keeps what
    // appendTransponder returns for each, in the table's order.
    for (const ScanTransponder& t : r.toAdd) {
        r.addedSlots.push_back(TransponderEditor::appendTransponder(db, newTransponderPanel(t, r.satellite).edit()));
    }
    return r;
}

} // namespace orbedit::edit
