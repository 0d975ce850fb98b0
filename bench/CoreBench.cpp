// Load and save of a full model-1 database against their physical anchors: raw inflate + CRC of the same
// stream, and raw deflate at level 9 of the same records; on both fixtures. The load is the anchor of most
// session benchmarks.
#include "BenchFixture.h"
#include "Ratios.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "core/Crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>

using namespace orbedit;

namespace {

// Drops status messages and answers any model choice with a fixed 7, so the reader runs with no
// one to ask.
struct Silent : core::LoadListener {
    void status(const std::string&) override {}
    int chooseModel() override { return 7; }
};

// Both fixtures are built on the first call, whichever fixture it asks for, and are kept for the
// rest of the run.
const core::ChannelDatabase& sharedDatabase(bench::Fixture f) {
    static const core::ChannelDatabase compressible = bench::fullDatabase(bench::Fixture::Compressible);
    static const core::ChannelDatabase realistic = bench::fullDatabase(bench::Fixture::Realistic);
    return f == bench::Fixture::Compressible ? compressible : realistic;
}

// The encoded file of each shared database, built once, so no timed load pays for the writer.
const std::vector<std::uint8_t>& fullFile(bench::Fixture fixture) {
    static const std::vector<std::uint8_t> compressible =
        core::ChannelFileWriter::build(sharedDatabase(bench::Fixture::Compressible)).bytes;
    static const std::vector<std::uint8_t> realistic =
        core::ChannelFileWriter::build(sharedDatabase(bench::Fixture::Realistic)).bytes;
    return fixture == bench::Fixture::Compressible ? compressible : realistic;
}

std::span<const std::uint8_t> serviceStream(bench::Fixture fixture) {
    const auto& f = fullFile(fixture);
    // Offset of the service block for this layout, which depends on the 3500 transponders at 12
    // bytes each: 64 + 10956 + 64 + 12 + 42000 + 64 = 53160. The block's compressed length sits 8
    // bytes into it and the stream starts 16 bytes in, at 53176.
    const std::size_t block = 64 + 10956 + 64 + 12 + 12 * 3500 + 64;
    std::uint32_t c = 0;
    std::memcpy(&c, &f[block + 8], 4);
    return std::span<const std::uint8_t>(f).subspan(block + 16, c);
}

void BM_RawInflateCrc(benchmark::State& state, bench::Fixture f) {
    const auto stream = serviceStream(f);
    // 8000 services × 138 bytes = 1,104,000, room for the inflated service block.
    std::vector<std::uint8_t> out(8000 * 138);
    for (auto _ : state) {
        // CRC over the whole file after its first 64 bytes, repeated on every iteration, as a load
        // does.
        benchmark::DoNotOptimize(core::crc32(std::span<const std::uint8_t>(fullFile(f)).subspan(64)));
        uLongf n = out.size();
        uncompress(out.data(), &n, stream.data(), stream.size());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Load(benchmark::State& state, bench::Fixture f) {
    Silent silent;
    // As the editor does: read into a spare database that lives as long as the session.
    core::ChannelDatabase db;
    // Made before the clock runs: the first timed load must not build the file.
    const std::vector<std::uint8_t>& file = fullFile(f);
    // db is reused across iterations, as in the editor, so later loads refill an existing
    // database.
    for (auto _ : state) {
        core::ChannelFileReader reader(core::DatabaseRole::Main, silent);
        auto r = reader.read(file, db);
        db.normalise();
        benchmark::DoNotOptimize(r.ok);
    }
}

void BM_RawDeflate9(benchmark::State& state, bench::Fixture f) {
    const auto& db = sharedDatabase(f);
    const auto* src = db.serviceTable().front().bytes.data();
    std::vector<std::uint8_t> out(compressBound(8000 * 138));
    for (auto _ : state) {
        uLongf n = out.size();
        // The same 1,104,000 record bytes at level 9, the level compressionOf reports.
        compress2(out.data(), &n, src, 8000 * 138, 9);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Save(benchmark::State& state, bench::Fixture f) {
    for (auto _ : state) {
        // Times the writer's whole build of the file, of which BM_RawDeflate9 is the deflate part.
        auto r = core::ChannelFileWriter::build(sharedDatabase(f));
        benchmark::DoNotOptimize(r.bytes.data());
    }
}

void BM_RemapFavourites(benchmark::State& state) {
    // A private copy, so the remaps work on their own database; only the compressible fixture is
    // measured, in microseconds.
    core::ChannelDatabase db = sharedDatabase(bench::Fixture::Compressible);
    for (auto _ : state) {
        db.remapFavourites();
        benchmark::DoNotOptimize(db.favourites(0).count());
    }
}

const bench::FixtureBenchmark kRawInflateCrc{"BM_RawInflateCrc", BM_RawInflateCrc, bench::Timing::Automatic};
// BM_Load on each fixture against the raw inflate and CRC of that same fixture, with a budget of
// 1.5.
const bench::FixtureBenchmark kLoad{"BM_Load", BM_Load, bench::Timing::Automatic, "BM_RawInflateCrc", 1.5};
const bench::FixtureBenchmark kRawDeflate9{"BM_RawDeflate9", BM_RawDeflate9, bench::Timing::Automatic};
// The save against a plain level-9 deflate of the same records, with a budget of 1.15.
const bench::FixtureBenchmark kSave{"BM_Save", BM_Save, bench::Timing::Automatic, "BM_RawDeflate9", 1.15};
BENCHMARK(BM_RemapFavourites)->Unit(benchmark::kMicrosecond);

const bench::AnchorLine kRawInflateCrcAnchor{"BM_RawInflateCrc",
                                             "CRC-32 of a full model-1 file and a plain inflate of its service block"};
const bench::AnchorLine kLoadAnchor{"BM_Load", "a full model-1 file (80 satellites, 3500 transponders, 8000 "
                                               "channels, five lists of 500) read, checked, inflated, normalised"};
const bench::AnchorLine kRawDeflate9Anchor{"BM_RawDeflate9",
                                           "a plain deflate at level 9 of the services of the file of BM_Load"};

} // namespace
