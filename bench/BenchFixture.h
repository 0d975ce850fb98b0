#pragma once

// The two kinds of file every session benchmark runs on. The generated database of the tests numbers its
// channels in sequence and repeats a few providers, so its service block deflates to an eighth: every load it
// is measured against is unusually cheap. The realistic kind has the same records with random-looking names,
// providers, audio descriptions and PIDs from a fixed seed, and compresses about 1:1.1 as lists taken from
// receivers do.
#include "Ratios.h"
#include "core/ChannelDatabase.h"

#include <benchmark/benchmark.h>

#include <string>

namespace orbedit::bench {

enum class Fixture { Compressible, Realistic };

const char* fixtureName(Fixture f);

// Rewrites services [first, serviceCount) with random-looking texts, audio descriptions and filler bytes. With
// `keepKeys` the service ID and PIDs stay (channels of an update file that must not meet a main twin by chance).
void makeRealistic(core::ChannelDatabase& db, int first = 0, bool keepKeys = false);

// testsupport::makeDatabase, made realistic on that fixture.
core::ChannelDatabase fixtureDatabase(Fixture f, core::ReceiverModel model, int satellites, int transponders,
                                      int services, int favouritesPerList);

// The full model-1 database (80 satellites, 3500 transponders, 8000 channels, five lists of 500) of a fixture.
core::ChannelDatabase fullDatabase(Fixture f);

// How the fixture's full service block deflates, for the report ("1,104,000 bytes of services in 138,000: 1:8.0").
std::string compressionOf(Fixture f);

// The one `Session` (a file open in a session, built from the fixture) of each fixture, made when first asked for
// and kept for every later benchmark of that fixture.
template <class Session> Session& sessionOf(Fixture f) {
    if (f == Fixture::Compressible) {
        static Session compressible(f);
        return compressible;
    }
    static Session realistic(f);
    return realistic;
}

enum class Timing { Automatic, Manual };

// Registers `fn` once per fixture as "<name>/compressible" and "<name>/realistic" (times in milliseconds), each
// with its ratio to "<anchor>/<same fixture>" when an anchor is given. `iterations` > 0 fixes the iteration count.
struct FixtureBenchmark {
    FixtureBenchmark(const std::string& name, void (*fn)(benchmark::State&, Fixture), Timing timing,
                     const std::string& anchor = {}, double budget = 1.0, int iterations = 0);
};

// The same ratio for both fixtures: "<benchmark>/<fixture><suffix>" against "<anchor>/<fixture>".
struct FixtureRatio {
    FixtureRatio(const std::string& benchmark, const std::string& anchor, double budget, Timing timing);
};

} // namespace orbedit::bench
