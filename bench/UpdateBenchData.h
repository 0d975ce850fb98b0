#pragma once

// The databases the update benchmarks share. The main database is a large model-1 database with room for the
// merge (79 satellites, 3300 transponders, 7500 services: a full one could take nothing); the update file is that
// database plus a new satellite with 200 transponders and 400 channels and 100 new channels elsewhere, which
// fills it to 80, 3500 and 8000. On the realistic fixture the new channels get random-looking texts too, but keep
// the service IDs and PIDs that tell them from the main ones.
#include "BenchFixture.h"
#include "core/ChannelFileWriter.h"
#include "support/UpdateDatabase.h"

#include <cstdint>
#include <vector>

namespace orbedit::bench {

inline core::ChannelDatabase makeUpdateBenchMain(Fixture f) {
    core::ChannelDatabase d = fixtureDatabase(f, core::ReceiverModel::Model1, 79, 3300, 7500, 500);
    d.normalise();
    return d;
}

inline const core::ChannelDatabase& updateBenchMain(Fixture f) {
    static const core::ChannelDatabase compressible = makeUpdateBenchMain(Fixture::Compressible);
    static const core::ChannelDatabase realistic = makeUpdateBenchMain(Fixture::Realistic);
    return f == Fixture::Compressible ? compressible : realistic;
}

inline std::vector<std::uint8_t> makeUpdateBenchFile(Fixture f) {
    testsupport::UpdateChanges changes;
    changes.newSatelliteTransponders = 200;
    changes.channelsPerTransponder = 2;
    changes.newTransponders = 0;
    changes.newChannels = 100;
    changes.channelsOnEmptyTransponders = false;
    core::ChannelDatabase update = testsupport::makeUpdateDatabase(updateBenchMain(f), changes);
    if (f == Fixture::Realistic) {
        makeRealistic(update, updateBenchMain(f).serviceCount(), true);
    }
    return core::ChannelFileWriter::build(update).bytes;
}

inline const std::vector<std::uint8_t>& updateBenchFile(Fixture f) {
    static const std::vector<std::uint8_t> compressible = makeUpdateBenchFile(Fixture::Compressible);
    static const std::vector<std::uint8_t> realistic = makeUpdateBenchFile(Fixture::Realistic);
    return f == Fixture::Compressible ? compressible : realistic;
}

// The update satellite with the most transponders.
inline int largestSatellite(const core::ChannelDatabase& update) {
    int largest = 0;
    std::size_t most = 0;
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        const std::size_t n = update.listSatelliteTransponders(s).size();
        if (n > most) {
            most = n;
            largest = s;
        }
    }
    return largest;
}

} // namespace orbedit::bench
