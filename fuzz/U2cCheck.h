#pragma once

// What every converted package must satisfy, whatever the tables held: the counts within the tables' sizes, every
// transponder on a satellite in use, every service on a transponder in use and numbered by its slot, and a file
// that the writer builds and the reader takes back.
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "update/U2cConversion.h"

#include <cstdint>
#include <cstdlib>

namespace orbedit::fuzz {

inline void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline void convertAndCheck(const update::U2cTables& tables, std::uint8_t choice) {
    using namespace orbedit;
    const update::U2cOptions options{static_cast<core::ReceiverModel>(1 + choice % 3), (choice & 0x10) != 0,
                                     (choice & 0x20) != 0 ? update::U2cPath::Update : update::U2cPath::Main};
    static core::ChannelDatabase db; // kept between runs: a database is a megabyte to fill
    const update::U2cConversionReport r = update::U2cConversion::convertInto(db, tables, options);
    require(db.model() == options.target);
    require(db.satelliteCount() <= core::kSatelliteSlots);
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        require(db.satellite(s).inUse() == (s < db.satelliteCount()));
    }
    require(db.transponderCount() <= core::kMaxTransponders);
    for (int t = 0; t < db.transponderCount(); ++t) {
        require(db.transponder(t).satellite() < db.satelliteCount());
    }
    require(db.serviceCount() <= core::serviceCapacity(options.target));
    for (int s = 0; s < db.serviceCount(); ++s) {
        require(db.service(s).index() == s);
        require(db.service(s).transponderIndex() < db.transponderCount());
    }
    require(r.satellites == db.satelliteCount() && r.services == db.serviceCount());

    struct Silent : core::LoadListener {
        void status(const std::string&) override {}
        int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
    } silent;
    const core::WriteResult file = core::ChannelFileWriter::build(db);
    require(file.ok);
    static core::ChannelDatabase reloaded; // kept between runs: a database is a megabyte to fill
    require(core::ChannelFileReader(core::DatabaseRole::Main, silent).read(file.bytes, reloaded).ok);
    require(reloaded.serviceCount() == db.serviceCount() && reloaded.transponderCount() == db.transponderCount());
}

} // namespace orbedit::fuzz
