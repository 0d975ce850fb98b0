#pragma once

// The databases the update benchmarks share. The main database is a large model-1 database with room for the
// merge (79 satellites, 3300 transponders, 7500 services: a full one could take nothing); the update file is that
// database plus a new satellite with 200 transponders and 400 channels and 100 new channels elsewhere, which
// fills it to 80, 3500 and 8000.
#include "core/ChannelFileWriter.h"
#include "support/SampleDatabase.h"
#include "support/UpdateDatabase.h"

#include <cstdint>
#include <vector>

namespace orbedit::bench {

inline const core::ChannelDatabase& updateBenchMain() {
    static const core::ChannelDatabase db = [] {
        core::ChannelDatabase d = testsupport::makeDatabase(core::ReceiverModel::Model1, 79, 3300, 7500, 500);
        d.normalise();
        return d;
    }();
    return db;
}

inline const std::vector<std::uint8_t>& updateBenchFile() {
    static const std::vector<std::uint8_t> file = [] {
        testsupport::UpdateChanges changes;
        changes.newSatelliteTransponders = 200;
        changes.channelsPerTransponder = 2;
        changes.newTransponders = 0;
        changes.newChannels = 100;
        changes.channelsOnEmptyTransponders = false;
        return core::ChannelFileWriter::build(testsupport::makeUpdateDatabase(updateBenchMain(), changes)).bytes;
    }();
    return file;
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
