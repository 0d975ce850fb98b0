#pragma once

#include "core/ByteOrder.h"
#include "core/ChannelDatabase.h"
#include "core/ChannelFileReader.h"
#include "core/Crc32.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace orbedit::testsupport {

// Writes U2C packages for tests: the container (members stored or zlib-compressed, directory stored or compressed,
// the 36-byte trailer with its CRC) and the three delimited tables, which can be made from any channel database.

struct U2cMember {
    std::string name;
    std::string folder;
    std::string content;
    bool stored = false;
    // Overrides for broken packages: the directory then declares these instead of the true values.
    std::int64_t declaredSize = -1;
    std::int64_t declaredOffset = -1;
    std::int64_t declaredPackedSize = -1;
};

inline std::vector<std::uint8_t> zlibCompress(const std::string& text, int level = 9) {
    uLongf n = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> out(n);
    compress2(out.data(), &n, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), level);
    out.resize(n);
    return out;
}

inline void putShortString(std::uint8_t* field, const std::string& s) {
    field[0] = static_cast<std::uint8_t>(s.size());
    for (std::size_t i = 0; i < s.size() && i < 255; ++i) {
        field[1 + i] = static_cast<std::uint8_t>(s[i]);
    }
}

inline std::vector<std::uint8_t> writeU2cPackage(const std::vector<U2cMember>& members,
                                                 bool compressedDirectory = true) {
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> directory;
    for (const U2cMember& m : members) {
        const std::vector<std::uint8_t> data =
            m.stored ? std::vector<std::uint8_t>(m.content.begin(), m.content.end()) : zlibCompress(m.content);
        std::uint8_t entry[532] = {};
        putShortString(entry, m.name);
        putShortString(entry + 256, m.folder);
        core::writeLe32(entry + 512, static_cast<std::uint32_t>(m.declaredSize >= 0 ? m.declaredSize
                                                                                    : std::int64_t(m.content.size())));
        core::writeLe32(entry + 516, static_cast<std::uint32_t>(m.declaredPackedSize >= 0 ? m.declaredPackedSize
                                                                                          : std::int64_t(data.size())));
        core::writeLe32(entry + 520, static_cast<std::uint32_t>(m.declaredOffset >= 0 ? m.declaredOffset
                                                                                      : std::int64_t(file.size())));
        core::writeLe32(entry + 524,
                        core::crc32(0, reinterpret_cast<const std::uint8_t*>(m.content.data()), m.content.size()));
        entry[528] = m.stored ? 1 : 0;
        entry[529] = m.stored ? 0 : 9;
        directory.insert(directory.end(), entry, entry + 532);
        file.insert(file.end(), data.begin(), data.end());
    }
    const std::uint32_t archiveSize = static_cast<std::uint32_t>(file.size());
    std::uint32_t registrySize = 0;
    if (compressedDirectory) {
        const std::vector<std::uint8_t> packed = zlibCompress(std::string(directory.begin(), directory.end()));
        registrySize = static_cast<std::uint32_t>(packed.size());
        file.insert(file.end(), packed.begin(), packed.end());
    } else {
        file.insert(file.end(), directory.begin(), directory.end());
    }
    std::uint8_t trailer[36] = {};
    core::writeLe32(trailer, core::crc32(0, file.data(), file.size()));
    core::writeLe32(trailer + 4, static_cast<std::uint32_t>(members.size()));
    core::writeLe32(trailer + 8, 1);
    core::writeLe32(trailer + 12, registrySize);
    core::writeLe32(trailer + 16, archiveSize);
    trailer[20] = compressedDirectory ? 1 : 0;
    file.insert(file.end(), trailer, trailer + 36);
    return file;
}

// Recomputes the trailer's CRC after a deliberate change, so a test breaks exactly one thing.
inline void resealU2cPackage(std::vector<std::uint8_t>& file) {
    core::writeLe32(&file[file.size() - 36], core::crc32(0, file.data(), file.size() - 36));
}

// One table as text: fields joined by `separator`, a field quoted (with its quotes doubled) when it holds the
// separator, a quote or a line break; lines ended by CR LF.
inline std::string u2cTableText(const std::vector<std::vector<std::string>>& rows, char separator = ';') {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                out += separator;
            }
            const std::string& f = row[i];
            if (f.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
                out += f;
                continue;
            }
            out += '"';
            for (const char c : f) {
                out += c;
                if (c == '"') {
                    out += '"';
                }
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

struct U2cTableRows {
    std::vector<std::vector<std::string>> satellites, transponders, channels;
};

// The three tables of a package holding `db`: every satellite in use, marked "**" when marked(slot) says so (all
// by default), with the package number slot + 1 (so the renumbering has work to do); every transponder, with the
// satellite's package number, or 1000 + that number when no service uses it; every service, naming its
// transponder's row.
inline U2cTableRows u2cTablesFrom(
    const core::ChannelDatabase& db, const std::function<bool(int)>& marked = [](int) { return true; }) {
    static const char* const kFec[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8", "Auto", "Auto"};
    U2cTableRows t;
    t.satellites.push_back({"", "Name", "Flag", "Position", "url", "Tag", "*", "LNB", "DiSecq", "Port", "", ""});
    for (int s = 0; s < db.satelliteCount(); ++s) {
        const core::SatelliteRecord r = db.satellite(s);
        const int position = r.direction() == 1 ? -int(r.position()) : int(r.position());
        t.satellites.push_back({std::to_string(s + 1), r.name(), "0", std::to_string(position), "",
                                std::to_string(s + 1), marked(s) ? "**" : "", std::to_string(r.lnbType()),
                                std::to_string(r.diseqcType()), std::to_string(r.diseqcPort()),
                                std::to_string(r.lnbLowFreq()), std::to_string(r.lnbHighFreq())});
    }
    std::vector<bool> used(db.transponderCount(), false);
    for (int i = 0; i < db.serviceCount(); ++i) {
        const int tp = db.service(i).transponderIndex();
        if (tp < db.transponderCount()) {
            used[tp] = true;
        }
    }
    const auto tpText = [&](int tp) {
        const core::TransponderRecord& r = db.transponder(tp);
        return std::to_string(r.frequency() / 1000) + (r.polarization() ? " V " : " H ") +
               std::to_string(r.symbolRate());
    };
    for (int tp = 0; tp < db.transponderCount(); ++tp) {
        const core::TransponderRecord& r = db.transponder(tp);
        const int number = r.satellite() + 1 + (used[tp] ? 0 : 1000);
        t.transponders.push_back({"", tpText(tp), std::to_string(number), std::to_string(r.index()),
                                  std::to_string(r.frequency() / 1000), r.polarization() ? "V" : "H",
                                  std::to_string(r.symbolRate()), kFec[r.fec()]});
    }
    for (int i = 0; i < db.serviceCount(); ++i) {
        const core::ServiceRecord& s = db.service(i);
        const int tp = s.transponderIndex();
        const int sat = tp < db.transponderCount() ? db.transponder(tp).satellite() : 0;
        const std::string kind = s.serviceType() == 1 ? "TV" : (s.serviceType() == 2 ? "RAD" : "DATA");
        t.channels.push_back({kind, s.serviceName(), s.scrambled() ? "$" : "", s.locked() ? "Y" : "N",
                              std::to_string(sat + 1), std::to_string(tp), s.providerName(), db.satellite(sat).name(),
                              tp < db.transponderCount() ? tpText(tp) : "", std::to_string(s.videoPid()),
                              std::to_string(s.audioPid()), std::to_string(s.serviceId()), std::to_string(s.pcrPid()),
                              "", s.language()});
    }
    return t;
}

// A whole package: the three tables as members at the top level.
inline std::vector<std::uint8_t> u2cPackageFrom(const U2cTableRows& t, char separator = ';', bool stored = false,
                                                bool compressedDirectory = true) {
    return writeU2cPackage({{"e_SatList.csv", "", u2cTableText(t.satellites, separator), stored},
                            {"e_TpList.csv", "", u2cTableText(t.transponders, separator), stored},
                            {"e_TR.csv", "", u2cTableText(t.channels, separator), stored}},
                           compressedDirectory);
}

} // namespace orbedit::testsupport
