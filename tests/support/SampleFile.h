#pragma once

#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "support/TestPaths.h"
#include "support/U2cPackageWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace orbedit::testsupport {

// The sample channel file the program carries (resources/sample.zcn), read and normalised as the editor loads it.
inline std::optional<core::ChannelDatabase> loadSampleFile() {
    struct Silent : core::LoadListener {
        void status(const std::string&) override {}
        int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
    } silent;
    const auto bytes = core::AtomicFile::read(ORBEDIT_SOURCE_DIR + "/resources/sample.zcn");
    if (!bytes) {
        return std::nullopt;
    }
    core::ChannelDatabase db;
    if (!core::ChannelFileReader(core::DatabaseRole::Main, silent).read(*bytes, db).ok) {
        return std::nullopt;
    }
    db.normalise();
    return db;
}

// A realistic package: the sample channel file's satellites, transponders and channels (empty when the sample
// cannot be read, which the sample's own tests report).
inline std::vector<std::uint8_t> u2cSamplePackage(char separator = ';') {
    const std::optional<core::ChannelDatabase> sample = loadSampleFile();
    return sample ? u2cPackageFrom(u2cTablesFrom(*sample), separator) : std::vector<std::uint8_t>();
}

} // namespace orbedit::testsupport
