/*
 * Turns the three package tables into a channel database of a target receiver model. convertInto
 * loads the model's template, rewrites the transponders' satellite numbers and lets PrepareAllList
 * renumber the marked satellites. It then builds a Plan that settles, before anything is written,
 * which satellites and transponders are taken and which result slot each package transponder gets.
 * The channel, transponder and satellite stages write into the database from the tables and that
 * plan, adding their counts, left-out rows and table-full warnings to the report. The remaining
 * functions build the fixed notices and the label text shown around a conversion.
 */
#include "update/U2cConversion.h"

#include "core/TemplateDatabase.h"
#include "update/U2cPanel.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace orbedit::update {

namespace {

using u2ctext::number;
using u2ctext::trimmed;

constexpr std::size_t kMaxSatellites = core::kSatelliteSlots;

// These are the column numbers of the satellite, transponder and channel tables; columns 10 and 11
// of the satellite table, the user LNB's oscillators, are read by number below.
enum SatColumn { kSatName = 1, kSatPosition = 3, kSatTag = 5, kSatMark = 6, kSatLnb = 7, kSatDiseqc = 8, kSatPort = 9 };
enum TpColumn { kTpSatellite = 2, kTpId = 3, kTpFrequency = 4, kTpPolarization = 5, kTpSymbolRate = 6, kTpFec = 7 };
enum ChColumn {
    kChKind = 0,
    kChName = 1,
    kChScrambled = 2,
    kChLock = 3,
    kChTransponder = 5,
    kChProvider = 6,
    kChVideo = 9,
    kChAudio = 10,
    kChService = 11,
    kChPcr = 12,
    kChLanguage = 14,
};

// Every part, the last one included, ends with CR LF: {"a", "b"} gives "a\r\nb\r\n".
std::string lines(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& p : parts) {
        text += p;
        text += "\r\n";
    }
    return text;
}

// Texts longer than their record field are cut so that the field keeps its terminating zero.
std::string_view fitted(std::string_view text, std::size_t fieldSize) {
    return text.substr(0, fieldSize - 1);
}

// A satellite row marked "**"; none when one of its number fields is not a number, which ends the stage.
std::optional<core::SatelliteRecord> satelliteRecord(const U2cTable& sat, std::size_t row) {
    const auto position = number(sat.cell(row, kSatPosition));
    const auto tag = number(sat.cell(row, kSatTag));
    const auto lnb = number(sat.cell(row, kSatLnb));
    const auto diseqc = number(sat.cell(row, kSatDiseqc));
    const auto port = number(sat.cell(row, kSatPort));
    if (!position || !tag || !lnb || !diseqc || !port) {
        return std::nullopt;
    }
    core::SatelliteRecord r;
    r.setName(fitted(sat.cell(row, kSatName), core::SatelliteRecord::kNameSize));
    // The sign of the position gives the direction: 1 for negative and 2 otherwise, zero included.
    // For example, -300 becomes position 300 with direction 1. Widening before std::abs keeps the
    // smallest int32 value from overflowing.
    r.setPosition(static_cast<std::uint16_t>(std::abs(static_cast<std::int64_t>(*position))));
    r.setDirection(*position < 0 ? 1 : 2);
    // The low two bits choose the oscillators: 0 keeps 9750/10600, 1 gives 5150/5750, and 2 and 3
    // read the row's own pair.
    int lnbType = *lnb & 3;
    std::uint16_t low = 9750;
    std::uint16_t high = 10600;
    if (lnbType == 1) {
        low = 5150;
        high = 5750;
    } else if (lnbType >= 2) {
        // A user LNB keeps its oscillators only when both are plausible; otherwise it becomes a universal one.
        const auto lo1 = number(sat.cell(row, 10));
        const auto lo2 = number(sat.cell(row, 11));
        if (!lo1 || !lo2) {
            return std::nullopt;
        }
        if (*lo1 <= 10750 && *lo2 <= 10750 && *lo1 < *lo2) {
            low = static_cast<std::uint16_t>(*lo1);
            high = static_cast<std::uint16_t>(*lo2);
        } else {
            lnbType = 0;
        }
    }
    r.setLnbLowFreq(low);
    r.setLnbHighFreq(high);
    int type = 0;
    // A value of 0 clears the port. Values 1 to 3 become the type and keep the port's low two
    // bits. Values 4 and 5 become the type with port 0. Any other value leaves type 0 but keeps
    // the port bits, so diseqc 2 with port 6 gives type 2 and port 2.
    int portValue = *port & 3;
    if (*diseqc == 0) {
        portValue = 0;
    } else if (*diseqc >= 1 && *diseqc <= 3) {
        type = *diseqc;
    } else if (*diseqc == 4 || *diseqc == 5) {
        type = *diseqc;
        portValue = 0;
    }
    r.setDiseqcType(type);
    r.setDiseqcPort(portValue);
    // PrepareAllList has already rewritten this column to the row's place among the marked rows,
    // counted from 0.
    r.setIndex(static_cast<std::uint8_t>(*tag));
    // These are the fixed bits 0x73 with the LNB type in bits 2 and 3, so type 1 gives 0x77.
    r.setFlags(static_cast<std::uint8_t>(0x01 | 0x02 | 0x10 | 0x20 | 0x40 | (lnbType << 2)));
    return r;
}

// The numbers in the given columns of a row, all of them or none. Each is used as soon as it is read, so that the
// loops over thousands of rows keep them in registers.
template <std::size_t N>
bool numbers(const U2cTable& table, std::size_t row, const int (&columns)[N], std::int32_t (&values)[N]) {
    // The loop stops at the first cell that is not a number, and every caller then skips the row.
    for (std::size_t i = 0; i < N; ++i) {
        if (!u2ctext::readNumber(table.cell(row, static_cast<std::size_t>(columns[i])), values[i])) {
            return false;
        }
    }
    return true;
}

int fecCode(std::string_view text) {
    // The match is exact and case-sensitive, with no trimming: "3/4" gives 3, while " 3/4" or any
    // unknown text gives 7. The value 6 is never returned.
    static constexpr std::string_view kNames[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8"};
    for (int i = 0; i < 6; ++i) {
        if (text == kNames[i]) {
            return i;
        }
    }
    return 7; // Auto
}

} // namespace

// What each stage will take, settled before the first one runs, so that a service can name the slot its transponder
// gets and a transponder the slot of a satellite that is really converted.
struct U2cConversion::Plan {
    struct Transponder {
        std::size_t row;
        std::int32_t satellite, id, frequency, symbolRate;
    };
    std::vector<core::SatelliteRecord> satellites;
    std::vector<Transponder> transponders;
    bool transpondersFull = false;
    // The package's transponder slot (the order of the accepted rows) -> the slot in the result, or -1.
    std::vector<int> slotOfPackageSlot;

    Plan(const U2cTables& t, const U2cRenumbering& numbering, U2cConversionReport& report) {
        const U2cTable& sat = t.satellites;
        const U2cTable& tp = t.transponders;
        // Row 0 is not read. Marked rows are taken in order up to kMaxSatellites, and the first
        // unreadable marked row ends the list, so later marked rows get no record even though
        // PrepareAllList numbered them.
        for (std::size_t i = 1; i < sat.rowCount() && satellites.size() < kMaxSatellites; ++i) {
            if (sat.cell(i, kSatMark) != U2cImport::kMarked) {
                continue;
            }
            const std::optional<core::SatelliteRecord> r = satelliteRecord(sat, i);
            if (!r) {
                break;
            }
            satellites.push_back(*r);
        }
        slotOfPackageSlot.reserve(tp.rowCount());
        transponders.reserve(std::min<std::size_t>(tp.rowCount(), core::kMaxTransponders));
        for (std::size_t r = 0; r < tp.rowCount(); ++r) {
            std::int32_t v[4];
            // A row without all four numbers gets no package slot at all, so package slots count
            // only the rows that read.
            if (!numbers(tp, r, {kTpSatellite, kTpId, kTpFrequency, kTpSymbolRate}, v)) {
                continue; // blank or not a number: no slot
            }
            const auto [satellite, id, frequency, symbolRate] = v;
            // After renumbering, a satellite number is that satellite's place in `satellites`, so
            // a number past its end names a marked row that was cut off or could not be read. Rows
            // that PrepareAllList did not renumber are left out as well.
            const bool converted = numbering.transponderRows[r] && satellite >= 0 &&
                                   static_cast<std::size_t>(satellite) < satellites.size();
            if (!converted) {
                slotOfPackageSlot.push_back(-1);
                ++report.transponderRowsLeftOut;
                continue;
            }
            // Once the result is full the loop stops: later rows get no entry, so slotOf gives -1
            // for them, and they are not counted as left out.
            if (transponders.size() == core::kMaxTransponders) {
                transpondersFull = true;
                break;
            }
            slotOfPackageSlot.push_back(static_cast<int>(transponders.size()));
            transponders.push_back({r, satellite, id, frequency, symbolRate});
        }
    }

    int slotOf(std::int32_t packageSlot) const {
        return packageSlot >= 0 && static_cast<std::size_t>(packageSlot) < slotOfPackageSlot.size()
                   ? slotOfPackageSlot[static_cast<std::size_t>(packageSlot)]
                   : -1;
    }
};

// Every cell that reads as a number is written back as std::to_string prints it, whether or not it
// is folded: 1003 becomes "3" when empty transponders are converted and stays "1003" otherwise.
// Other cells are left alone.
void U2cConversion::foldEmptyTransponders(U2cTable& transponders, bool convertEmptyTransponders) {
    for (std::size_t r = 0; r < transponders.rowCount(); ++r) {
        std::optional<std::int32_t> n = number(transponders.cell(r, kTpSatellite));
        if (!n) {
            continue;
        }
        if (*n >= 1000 && convertEmptyTransponders) {
            *n -= 1000;
        }
        transponders.setCell(r, kTpSatellite, std::to_string(*n));
    }
}

U2cConversionResult U2cConversion::convert(U2cTables tables, const U2cOptions& options, U2cProgress* progress) {
    U2cConversionResult result;
    static_cast<U2cConversionReport&>(result) = convertInto(result.database, std::move(tables), options, progress);
    return result;
}

U2cConversionReport U2cConversion::convertInto(core::ChannelDatabase& db, U2cTables tables, const U2cOptions& options,
                                               U2cProgress* progress) {
    const bool main = options.path == U2cPath::Main;
    // The database is loaded from the target's template in the role of the path, whatever it held
    // before.
    core::TemplateDatabase::loadInto(options.target, main ? core::DatabaseRole::Main : core::DatabaseRole::Update, db);
    U2cConversionReport report{{}, std::move(tables)};
    U2cTables& t = report.tables;

    // Folding comes before PrepareAllList, so the satellite numbers it matches against the
    // renumbered tags are already reduced by 1000.
    foldEmptyTransponders(t.transponders, options.convertEmptyTransponders);
    if (progress) {
        progress->reset();
        progress->stage(U2cPanel::kPrepareStage);
    }
    const U2cRenumbering numbering = U2cImport::PrepareAllList(t, progress);
    if (progress) {
        progress->reset();
        progress->stage(U2cPanel::kConvertStage);
    }
    // The plan needs the renumbered tables and the rows PrepareAllList touched. It is built before
    // any stage writes, so every stage sees the same choices.
    const Plan plan(t, numbering, report);
    ConvertU2cChannels(db, t, plan, options, report, progress);
    ConvertU2cTransponders(db, t, plan, report, progress);
    ConvertU2cSatellites(db, t, plan, report, progress);
    return report;
}

void U2cConversion::ConvertU2cChannels(core::ChannelDatabase& db, const U2cTables& t, const Plan& plan,
                                       const U2cOptions& options, U2cConversionReport& report, U2cProgress* progress) {
    const U2cTable& ch = t.channels;
    const std::size_t capacity = core::serviceCapacity(options.target);
    if (db.serviceCount() != 0) {
        db.clearServices(); // the loaded empty file has none: its slots are empty already
    }
    const int rows = static_cast<int>(ch.rowCount());
    if (progress) {
        progress->step(U2cBar::Channels, 0, rows, 0);
    }
    std::size_t count = 0;
    for (int r = 0; r < rows; ++r) {
        std::int32_t v[5];
        // Rows whose five number cells do not all read are skipped before the plan is asked, so
        // they are neither converted nor counted as left out.
        if (!numbers(ch, static_cast<std::size_t>(r), {kChTransponder, kChVideo, kChAudio, kChService, kChPcr}, v)) {
            continue; // blank or not a number: no slot, no message
        }
        const auto [transponder, video, audio, service, pcr] = v;
        const int slot = plan.slotOf(transponder);
        if (slot < 0) {
            ++report.channelRowsLeftOut;
            continue;
        }
        // The warning comes only when a convertible row remains after capacity rows are written:
        // with a capacity of 500, the 501st convertible row adds it and ends the stage.
        if (count == capacity) {
            report.warnings.push_back(channelWarning(options.path, capacity));
            break;
        }
        if (progress) {
            progress->step(U2cBar::Channels, r + 1, rows, r + 1);
        }
        // Written in its slot rather than copied there: the slot starts from zero bytes as a new record does.
        core::ServiceRecord& s = db.service(static_cast<int>(count));
        s.bytes.fill(0);
        s.setIndex(static_cast<std::uint16_t>(count));
        s.setTransponderIndex(static_cast<std::uint16_t>(slot));
        s.setProviderName(fitted(trimmed(ch.cell(r, kChProvider)), core::ServiceRecord::kProviderSize));
        s.setServiceName(fitted(trimmed(ch.cell(r, kChName)), core::ServiceRecord::kNameSize));
        s.setLanguage(fitted(trimmed(ch.cell(r, kChLanguage)), core::ServiceRecord::kLanguageSize));
        const std::string_view kind = ch.cell(r, kChKind);
        // The texts are compared exactly: "TV" gives 1, "RAD" gives 2, and anything else, " TV"
        // included, gives 3.
        s.setServiceType(kind == "TV" ? 1 : (kind == "RAD" ? 2 : 3));
        s.setServiceId(static_cast<std::uint16_t>(service));
        s.setVideoPid(static_cast<std::uint16_t>(video));
        s.setAudioPid(static_cast<std::uint16_t>(audio));
        s.setPcrPid(static_cast<std::uint16_t>(pcr));
        s.setLocked(ch.cell(r, kChLock) == "Y");
        s.setScrambled(ch.cell(r, kChScrambled) == "$");
        ++count;
    }
    db.setServiceCount(static_cast<std::uint16_t>(count));
    report.services = count;
}

void U2cConversion::ConvertU2cTransponders(core::ChannelDatabase& db, const U2cTables& t, const Plan& plan,
                                           U2cConversionReport& report, U2cProgress* progress) {
    const U2cTable& tp = t.transponders;
    const int rows = static_cast<int>(tp.rowCount());
    // Every slot the template holds is first marked deleted. The plan's transponders then
    // overwrite the first slots, and any template slot past them stays deleted for
    // compactTransponders.
    for (int i = 0; i < db.transponderCount(); ++i) {
        db.transponder(i).setSatellite(core::TransponderRecord::kDeleted);
    }
    // The fields of the row over what the unused slot held.
    for (std::size_t slot = 0; slot < plan.transponders.size(); ++slot) {
        const Plan::Transponder& p = plan.transponders[slot];
        if (progress) {
            progress->step(U2cBar::Transponders, static_cast<int>(p.row), rows, static_cast<int>(p.row) + 1);
        }
        core::TransponderRecord& d = db.transponder(static_cast<int>(slot));
        d.setSatellite(static_cast<std::uint8_t>(p.satellite));
        d.setIndex(static_cast<std::uint16_t>(p.id));
        // The value is widened to 64 bits before the multiplication, so 11778 becomes 11778000.
        d.setFrequency(static_cast<std::uint32_t>(static_cast<std::int64_t>(p.frequency) * 1000));
        d.setSymbolRate(static_cast<std::uint16_t>(p.symbolRate));
        d.setFec(fecCode(tp.cell(p.row, kTpFec)));
        // Only "V" after trimming gives 1; "H", blanks and any other text give 0.
        d.setPolarization(trimmed(tp.cell(p.row, kTpPolarization)) == "V" ? 1 : 0);
        // 0x30 is ORed into the slot's existing value, so its other bits stay as the template left
        // them.
        d.setTuning(static_cast<std::uint8_t>(d.tuning() | 0x30));
    }
    db.setTransponderCount(static_cast<std::uint16_t>(plan.transponders.size()));
    if (plan.transpondersFull) {
        report.warnings.push_back(transponderWarning());
    }
    db.compactTransponders();
    // The count is read after compaction, so it is the number compactTransponders leaves rather
    // than the plan's size.
    report.transponders = db.transponderCount();
}

void U2cConversion::ConvertU2cSatellites(core::ChannelDatabase& db, const U2cTables& t, const Plan& plan,
                                         U2cConversionReport& report, U2cProgress* progress) {
    const U2cTable& sat = t.satellites;
    db.clearSatellites();
    const int rows = static_cast<int>(sat.rowCount());
    std::size_t stored = 0;
    // The i-th marked row receives the i-th planned record, both taken in row order. The loop
    // stops once all of them are stored, so marked rows after an unreadable one get nothing.
    for (int i = 1; i < rows && stored < plan.satellites.size(); ++i) {
        if (progress) {
            progress->step(U2cBar::Satellites, i, rows, i);
        }
        if (sat.cell(i, kSatMark) != U2cImport::kMarked) {
            continue;
        }
        db.setSatellite(static_cast<int>(stored), plan.satellites[stored]);
        ++stored;
    }
    db.countSatellites();
    report.satellites = stored;
}

core::Notice U2cConversion::transponderWarning() {
    return {core::NoticeKind::Warning,
            lines({"WARNING !!!!!", "Maximum transponder exceeded.", "Can convert the remaining transponders.", " ",
                   "ATTENTION !!!!", "Limite maximale des transpondeurs atteinte",
                   "Ne pourra convertir le reste des transpondeurs."}),
            "Warning", ""};
}

core::Notice U2cConversion::channelWarning(U2cPath path, std::size_t capacity) {
    // The main path adds the capacity: with 500, the line reads "Maximum channel exceeded. 500".
    const std::string exceeded = path == U2cPath::Main ? "Maximum channel exceeded. " + std::to_string(capacity)
                                                       : std::string("Maximum channel exceeded.");
    return {core::NoticeKind::Warning,
            lines({"WARNING !!!!!", exceeded, "Can convert the remaining channels.", " ", "ATTENTION !!!!",
                   "Limite maximale des chaînes atteinte", "Ne pourra convertir le reste des chaînes."}),
            "Warning", ""};
}

std::string U2cConversion::updateLabel(core::ReceiverModel model, const std::string& fileName) {
    static const char* const kLabels[] = {"Update File (Model LUMEN/LUMEN E): ", "Update File (Model TQ3S/TQ2S/VX9): ",
                                          "Update File (Model TQ2S PLUS): "};
    const int m = core::modelNumber(model);
    // Model numbers 1 to 3 pick their own label, and any other number falls back to the first.
    return std::string(kLabels[m >= 1 && m <= 3 ? m - 1 : 0]) + fileName;
}

core::Notice U2cConversion::updateFileRefused() {
    return {core::NoticeKind::Error, "Niveau[9] : Ne peut créer le fichier mise à jour ZCN.", "Erreur",
            "Erreur de création de fichier."};
}

core::Notice U2cConversion::outputRefused() {
    return {core::NoticeKind::Error, "Niveau[9] : Ne peut créer le nouveau fichier ZCN.", "Erreur",
            "Erreur de création de fichier."};
}

} // namespace orbedit::update
