// Conversions in memory, without the save, against a load of a full model-1 file in the same run (BM_Load): a full
// model-1 database to model 2, and the tables of a U2C package of 8000 channels (renumbered, converted) to model 1;
// beside them, opening that package (read, inflated, parsed, cleaned), which happens before the conversion is asked
// for.
#include "Ratios.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "core/ModelConversion.h"
#include "support/SampleDatabase.h"
#include "support/U2cPackageWriter.h"
#include "update/U2cConversion.h"
#include "update/U2cImport.h"

#include <benchmark/benchmark.h>

using namespace orbedit;

namespace {

// The full model-1 database as the update loader leaves it for a conversion: read from its file.
const core::ChannelDatabase& loadedFullDatabase() {
    static const core::ChannelDatabase db = [] {
        struct Silent : core::LoadListener {
            void status(const std::string&) override {}
            int chooseModel() override { return 7; }
        } silent;
        const auto file = core::ChannelFileWriter::build(testsupport::makeFullModel1Database());
        core::ChannelDatabase loaded;
        core::ChannelFileReader(core::DatabaseRole::Update, silent).read(file.bytes, loaded);
        loaded.normalise();
        return loaded;
    }();
    return db;
}

const std::vector<std::uint8_t>& package8000() {
    static const std::vector<std::uint8_t> package =
        testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(testsupport::makeFullModel1Database()));
    return package;
}

void BM_ConvertModel1To2(benchmark::State& state) {
    // As the session does: into a spare database that lives as long as the session.
    core::ChannelDatabase target(core::ReceiverModel::Model2);
    const core::ChannelDatabase& source = loadedFullDatabase();
    for (auto _ : state) {
        const auto report = core::ModelConversion::convertInto(target, source, core::ReceiverModel::Model2);
        benchmark::DoNotOptimize(report.droppedServices);
    }
    state.counters["services"] = target.serviceCount();
}

const update::U2cTables& tables8000() {
    static const update::U2cTables tables = *update::U2cImport::FillAllList(package8000(), "bench.u2c").tables;
    return tables;
}

// Opening the package: trailer, CRC, directory, three members inflated, parsed and cleaned.
void BM_ImportU2c8000(benchmark::State& state) {
    const std::vector<std::uint8_t>& package = package8000();
    for (auto _ : state) {
        const update::U2cImportResult imported = update::U2cImport::FillAllList(package, "bench.u2c");
        benchmark::DoNotOptimize(imported.tables->channels.rowCount());
    }
    state.counters["bytes"] = static_cast<double>(package8000().size());
}

// "Convert": the tables the package was read into, renumbered and converted (a copy of them, as the session keeps
// its own).
void BM_ConvertU2c8000(benchmark::State& state) {
    core::ChannelDatabase target;
    const update::U2cTables& tables = tables8000();
    for (auto _ : state) {
        const auto report = update::U2cConversion::convertInto(
            target, tables, update::U2cOptions{core::ReceiverModel::Model1, true, update::U2cPath::Main});
        benchmark::DoNotOptimize(report.services);
    }
    state.counters["services"] = target.serviceCount();
}

BENCHMARK(BM_ConvertModel1To2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportU2c8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertU2c8000)->Unit(benchmark::kMillisecond);

const bench::RatioLine kConvertModel1To2{"BM_ConvertModel1To2", "BM_Load/compressible", 1.0};
// Opening a package inflates about as much text as the load inflates service records, then parses it.
const bench::RatioLine kImportU2c8000{"BM_ImportU2c8000", "BM_Load/compressible", 2.5};
const bench::RatioLine kConvertU2c8000{"BM_ConvertU2c8000", "BM_Load/compressible", 2.0};

} // namespace
