#pragma once

#include "core/ChannelDatabase.h"
#include "edit/Refusal.h"
#include "edit/ScanTableReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orbedit::edit {

// The satellite a scan table is for, as Debian names its tables: "Astra-19.2E", "Hispasat-30.0W".
struct ScanSatellite {
    std::string name;  // UTF-8, as typed into the satellite panel
    int position = 0;  // tenths of a degree
    int direction = 2; // 1 West, 2 East

    friend bool operator==(const ScanSatellite&, const ScanSatellite&) = default;
};

// Where an import puts a table's transponders: satellite slot `satellite` (in use), or a new satellite.
struct ScanImportTarget {
    int satellite = -1;
    std::optional<ScanSatellite> newSatellite;

    static ScanImportTarget existing(int slot) { return {slot, std::nullopt}; }
    static ScanImportTarget added(ScanSatellite satellite) { return {-1, std::move(satellite)}; }
};

// What an import does or did.
struct ScanImportResult {
    std::optional<Refusal> refusal;
    int satellite = -1;          // the slot the transponders go to (the new satellite's, when one is added)
    bool satelliteAdded = false; // a new satellite was (or is to be) added first
    std::vector<ScanTransponder> toAdd;
    int present = 0;             // transponders the satellite already had within 1 MHz, or an earlier block gave
    int skipped = 0;             // blocks of the table that were not read
    std::vector<int> addedSlots; // transponder slots written, in table order (empty until applied)

    bool ok() const { return !refusal.has_value(); }
    int added() const { return static_cast<int>(toAdd.size()); }
    // "N transponders added, M already present, K blocks skipped".
    std::string summary() const;
};

// Fresh transponders for a satellite from a scan table. Each transponder of the table is added as the
// transponder panel's add stores it (frequency in whole MHz, the symbol rate, the polarisation and FEC picks),
// after the satellite's own, in table order, unless the satellite already has one of the same polarisation
// within 1 MHz, one added from an earlier block of the table included. A new satellite is added first as the
// satellite panel's add does, with a Universal LNB and no DiSEqC. All or nothing: an import that would take the
// satellite beyond 200 transponders, the table beyond 3500 or the satellites beyond 80 changes nothing.
class ScanTableImport {
public:
    // The table in `text`, or why it cannot be imported: no [NAME] block (not a table), or no block that gives a
    // transponder. `fileName` names the file in the refusal.
    static std::variant<ScanTable, Refusal> readTable(std::string_view text, std::string_view fileName);

    // The satellite named by a table's file name: the part before the last "-" is the name ("-" and "_" read as
    // blanks), the rest the position as degrees, an optional tenth and E or W ("19.2E", "30.0W", "16E"). A
    // name without "-" is cut at its last "_"; an extension after the position is ignored. None when no position
    // of 0.0 to 180.0 can be read.
    static std::optional<ScanSatellite> satelliteFromFileName(std::string_view fileName);
    static Refusal noPosition(std::string_view fileName);

    // What importing `table` into `target` would do, the database unchanged.
    static ScanImportResult plan(const core::ChannelDatabase& db, const ScanTable& table,
                                 const ScanImportTarget& target);
    // The import: plan, then, unless refused, the new satellite and the transponders. Nothing moves, so the
    // history needs no slot map.
    static ScanImportResult run(core::ChannelDatabase& db, const ScanTable& table, const ScanImportTarget& target);
};

} // namespace orbedit::edit
