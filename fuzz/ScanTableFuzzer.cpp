// Fuzzes the scan-table reader and the import: any text reads as blocks that are either transponders a receiver
// tunes or skipped ones, and importing it into a small database keeps every limit and adds no transponder the
// satellite already has.
#include "edit/ScanTableImport.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace orbedit;

namespace {

void require(bool condition) {
    if (!condition) {
        std::fputs("scan-table invariant broken\n", stderr);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<edit::ScanTable> table = edit::ScanTableReader::read(text);
    if (!table) {
        return 0;
    }
    require(table->blocks == static_cast<int>(table->transponders.size()) + table->skipped);
    for (const edit::ScanTransponder& t : table->transponders) {
        require(t.mhz >= 2000 && t.mhz <= 30000 && t.symbolRate >= 1 && t.symbolRate <= 65535);
        require(t.polarization == 0 || t.polarization == 1);
        require(t.fec >= 0 && t.fec <= 6);
    }

    // Satellite 0 with one transponder, at most 200 per satellite: big tables are refused, small ones added. The
    // database is kept between runs (a model-2 table set is most of a megabyte to fill); what a run adds is
    // dropped from its counts before the next.
    static core::ChannelDatabase db = [] {
        core::ChannelDatabase d(core::ReceiverModel::Model2);
        core::SatelliteRecord sat = core::SatelliteRecord::freeSlot();
        sat.setName("Fuzz");
        sat.setInUse(true);
        sat.setIndex(0);
        d.setSatellite(0, sat);
        d.transponder(0).setSatellite(0);
        d.transponder(0).setFrequency(11362000);
        return d;
    }();
    db.setTransponderCount(1);
    db.setSatellite(1, core::SatelliteRecord::freeSlot());
    db.countSatellites();
    const bool newSatellite = size > 0 && (data[0] & 1) != 0;
    const edit::ScanImportTarget target =
        newSatellite ? edit::ScanImportTarget::added({"Fuzz", 192, 2}) : edit::ScanImportTarget::existing(0);
    const edit::ScanImportResult r = edit::ScanTableImport::run(db, *table, target);
    require(r.added() + r.present == static_cast<int>(table->transponders.size()));
    if (!r.ok()) {
        require(db.transponderCount() == 1 && db.countSatellites() == 1);
        return 0;
    }
    require(db.transponderCount() == 1 + r.added());
    require(r.added() <= core::kMaxTranspondersPerSatellite);
    for (int t = 1; t < db.transponderCount(); ++t) {
        require(db.transponder(t).satellite() == r.satellite && db.transponder(t).index() == t);
        for (int u = 0; u < t; ++u) {
            const long long apart =
                static_cast<long long>(db.transponder(t).frequency()) - db.transponder(u).frequency();
            require(db.transponder(u).satellite() != r.satellite ||
                    db.transponder(u).polarization() != db.transponder(t).polarization() || apart > 1000 ||
                    apart < -1000);
        }
    }
    return 0;
}
