// Load and save of a full model-1 database against their physical anchors: raw inflate + CRC of the same
// stream, and raw deflate at level 9 of the same records.
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "core/Crc32.h"
#include "support/SampleDatabase.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>

using namespace orbedit;

namespace {

struct Silent : core::LoadListener {
    void status(const std::string&) override {}
    int chooseModel() override { return 7; }
};

const core::ChannelDatabase& fullDatabase() {
    static const core::ChannelDatabase db = testsupport::makeFullModel1Database();
    return db;
}

const std::vector<std::uint8_t>& fullFile() {
    static const std::vector<std::uint8_t> file = core::ChannelFileWriter::build(fullDatabase()).bytes;
    return file;
}

std::span<const std::uint8_t> serviceStream() {
    const auto& f = fullFile();
    const std::size_t block = 64 + 10956 + 64 + 12 + 12 * 3500 + 64;
    std::uint32_t c = 0;
    std::memcpy(&c, &f[block + 8], 4);
    return std::span<const std::uint8_t>(f).subspan(block + 16, c);
}

void BM_RawInflateCrc(benchmark::State& state) {
    const auto stream = serviceStream();
    std::vector<std::uint8_t> out(8000 * 138);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::crc32(std::span<const std::uint8_t>(fullFile()).subspan(64)));
        uLongf n = out.size();
        uncompress(out.data(), &n, stream.data(), stream.size());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Load(benchmark::State& state) {
    Silent silent;
    // As the editor does: read into a spare database that lives as long as the session.
    core::ChannelDatabase db;
    for (auto _ : state) {
        core::ChannelFileReader reader(core::DatabaseRole::Main, silent);
        auto r = reader.read(fullFile(), db);
        db.normalise();
        benchmark::DoNotOptimize(r.ok);
    }
}

void BM_RawDeflate9(benchmark::State& state) {
    const auto& db = fullDatabase();
    const auto* src = db.serviceTable().front().bytes.data();
    std::vector<std::uint8_t> out(compressBound(8000 * 138));
    for (auto _ : state) {
        uLongf n = out.size();
        compress2(out.data(), &n, src, 8000 * 138, 9);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Save(benchmark::State& state) {
    for (auto _ : state) {
        auto r = core::ChannelFileWriter::build(fullDatabase());
        benchmark::DoNotOptimize(r.bytes.data());
    }
}

void BM_RemapFavourites(benchmark::State& state) {
    core::ChannelDatabase db = fullDatabase();
    for (auto _ : state) {
        db.remapFavourites();
        benchmark::DoNotOptimize(db.favourites(0).count());
    }
}

BENCHMARK(BM_RawInflateCrc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDeflate9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemapFavourites)->Unit(benchmark::kMicrosecond);

} // namespace
