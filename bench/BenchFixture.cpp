/*
 * Builds the two benchmark fixtures and wires benchmarks to them. fixtureDatabase takes the
 * generated test database and, for the realistic fixture, passes it through makeRealistic.
 * makeRealistic rewrites each service's texts and filler bytes from a seeded generator, so every
 * run yields the same bytes. compressionOf deflates the full service block to report how
 * compressible a fixture is. FixtureBenchmark registers a function once per fixture and, when
 * given an anchor, adds a FixtureRatio whose per-fixture entries in ratios() use the names under
 * which the benchmarks were registered.
 */
#include "BenchFixture.h"

#include "Ratios.h"
#include "support/SampleDatabase.h"

#include <zlib.h>

#include <cstdio>
#include <random>

namespace orbedit::bench {

namespace {

// Fixed seed, so the realistic fixture has the same bytes on every run; makeRealistic adds `first`
// to it, so rewrites that start at different services draw different streams.
constexpr std::uint32_t kSeed = 0x6f726265;

// Letters, digits, blanks and points: no character the U2C reader may take for the separator of its tables.
constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .";

std::string randomText(std::mt19937& rng, int shortest, int longest) {
    std::uniform_int_distribution<int> length(shortest, longest);
    // sizeof counts the array's terminating zero, so the top index is sizeof - 2: the 64 letters,
    // digits, blank and point give indices 0..63, and the zero is never picked.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kNameCharacters) - 2);
    std::string s(static_cast<std::size_t>(length(rng)), ' ');
    for (char& c : s) {
        c = kNameCharacters[pick(rng)];
    }
    return s;
}

// A text field as receivers leave it: the text, its terminating zero, then whatever the bytes held before.
void fillField(std::mt19937& rng, std::uint8_t* field, std::size_t size, const std::string& text) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::size_t i = 0;
    // Stops at size - 1 to leave room for the terminator: with size 4 and text "ABCDEF" the field
    // holds "ABC", then 0, and no filler; size must be at least 1.
    for (; i < text.size() && i + 1 < size; ++i) {
        field[i] = static_cast<std::uint8_t>(text[i]);
    }
    field[i++] = 0;
    for (; i < size; ++i) {
        field[i] = static_cast<std::uint8_t>(byte(rng));
    }
}

std::uint16_t pid(std::mt19937& rng) {
    // PIDs are drawn from 32 to 8190 inclusive.
    return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(32, 8190)(rng));
}

} // namespace

const char* fixtureName(Fixture f) {
    return f == Fixture::Compressible ? "compressible" : "realistic";
}

void makeRealistic(core::ChannelDatabase& db, int first, bool keepKeys) {
    using core::ServiceRecord;
    std::mt19937 rng(kSeed + static_cast<std::uint32_t>(first));
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::string> providers;
    // 150 provider names shared by all services, so providers repeat across channels instead of
    // each channel having its own.
    for (int i = 0; i < 150; ++i) {
        providers.push_back(randomText(rng, 3, 18));
    }
    std::uniform_int_distribution<std::size_t> provider(0, providers.size() - 1);
    static const char* const kLanguages[] = {"fra", "eng", "ara", "deu", "ita", "spa", "tur", "pol", "por", "rus"};
    for (int s = first; s < db.serviceCount(); ++s) {
        // Works on a copy of the record, which putService writes back once every field is set.
        ServiceRecord r = db.service(s);
        fillField(rng, &r.bytes[ServiceRecord::kProviderOffset], ServiceRecord::kProviderSize,
                  providers[provider(rng)]);
        fillField(rng, &r.bytes[ServiceRecord::kNameOffset], ServiceRecord::kNameSize, randomText(rng, 4, 30));
        // The audio descriptions and the bytes up to the name: language letters and PIDs as a scan leaves them.
        for (std::size_t i = ServiceRecord::kAudioOffset; i < ServiceRecord::kNameOffset; ++i) {
            r.bytes[i] = static_cast<std::uint8_t>(byte(rng));
        }
        // Runs after the filler loop, so the language letters overwrite bytes it has just
        // randomised.
        r.setLanguage(kLanguages[std::uniform_int_distribution<int>(0, 9)(rng)]);
        if (!keepKeys) {
            r.setServiceId(static_cast<std::uint16_t>(byte(rng) << 8 | byte(rng)));
            // A service whose video PID was zero keeps zero, so radio channels stay radio; the PCR
            // PID then follows the audio PID.
            r.setVideoPid(r.videoPid() != 0 ? pid(rng) : 0);
            r.setAudioPid(pid(rng));
            r.setPcrPid(r.videoPid() != 0 ? r.videoPid() : r.audioPid());
        }
        db.putService(s, r);
    }
}

core::ChannelDatabase fixtureDatabase(Fixture f, core::ReceiverModel model, int satellites, int transponders,
                                      int services, int favouritesPerList) {
    core::ChannelDatabase db = testsupport::makeDatabase(model, satellites, transponders, services, favouritesPerList);
    if (f == Fixture::Realistic) {
        makeRealistic(db);
    }
    return db;
}

core::ChannelDatabase fullDatabase(Fixture f) {
    return fixtureDatabase(f, core::ReceiverModel::Model1, 80, 3500, 8000, 500);
}

std::string compressionOf(Fixture f) {
    const core::ChannelDatabase db = fullDatabase(f);
    // Reads the service table as one block of serviceCount × kSize bytes starting at the first
    // record.
    const auto* services = db.serviceTable().front().bytes.data();
    const uLong size = static_cast<uLong>(db.serviceCount()) * core::ServiceRecord::kSize;
    // compressBound gives deflate's worst-case output size; packed goes in as the buffer size and
    // comes back as the compressed length.
    std::vector<std::uint8_t> out(compressBound(size));
    uLongf packed = out.size();
    compress2(out.data(), &packed, services, size, 9);
    char line[160];
    std::snprintf(line, sizeof line, "%lu bytes of services deflate to %lu (1:%.1f)", static_cast<unsigned long>(size),
                  static_cast<unsigned long>(packed), static_cast<double>(size) / static_cast<double>(packed));
    return line;
}

FixtureBenchmark::FixtureBenchmark(const std::string& name, void (*fn)(benchmark::State&, Fixture), Timing timing,
                                   const std::string& anchor, double budget, int iterations) {
    for (const Fixture f : {Fixture::Compressible, Fixture::Realistic}) {
        const std::string full = name + "/" + fixtureName(f);
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(full.c_str(), fn, f);
        b->Unit(benchmark::kMillisecond);
        if (timing == Timing::Manual) {
            // With manual time the library appends "/manual_time" to the name, which is why
            // FixtureRatio adds that suffix for Timing::Manual.
            b->UseManualTime();
        }
        if (iterations > 0) {
            b->Iterations(iterations);
        }
    }
    if (!anchor.empty()) {
        // A temporary, built only for the entries its constructor appends to ratios().
        FixtureRatio(name, anchor, budget, timing);
    }
}

FixtureRatio::FixtureRatio(const std::string& benchmark, const std::string& anchor, double budget, Timing timing) {
    for (const Fixture f : {Fixture::Compressible, Fixture::Realistic}) {
        const std::string suffix = std::string("/") + fixtureName(f);
        ratios().push_back(
            {benchmark + suffix + (timing == Timing::Manual ? "/manual_time" : ""), anchor + suffix, budget});
    }
}

} // namespace orbedit::bench
