// make-sample: builds the sample channel file that orbedit opens when started without a file.
//
//     make-sample resources/sample-transponders.txt resources/sample.zcn
//
// Satellites and transponders are real (see sample-transponders.LICENSE); channel names, providers and PIDs
// are invented, from a fixed seed, so the output is the same on every run.
#include "core/AtomicFile.h"
#include "core/ChannelDatabase.h"
#include "core/ChannelFileWriter.h"
#include "core/EmptyModelFiles.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace orbedit;

namespace {

// Filled from a "T" line; fec holds fecCode's number.
struct Transponder {
    std::uint32_t frequency = 0;
    int polarization = 0; // 0 horizontal, 1 vertical
    std::uint16_t symbolRate = 0;
    int fec = 7;
};

struct Satellite {
    std::string name;
    std::uint16_t position = 0;
    bool east = true;
    std::vector<Transponder> transponders;
};

// getline drops a trailing empty field: "a;b;" yields two fields.
std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, sep)) {
        out.push_back(field);
    }
    return out;
}

// The code is the position in kNames, from "NONE" at 0 to "7/8" at 5. Any other text gives 7, and
// 6 is never returned.
int fecCode(const std::string& fec) {
    static const char* const kNames[] = {"NONE", "1/2", "2/3", "3/4", "5/6", "7/8"};
    for (int i = 0; i < 6; ++i) {
        if (fec == kNames[i]) {
            return i;
        }
    }
    return 7; // Auto
}

// Reads "S;name;position;E" lines (any direction other than "E" counts as west) and
// "T;frequency;H|V;symbolRate;fec" lines. A line with another field count is skipped, and so is a
// "T" line before any satellite. Returns false when no satellite was read.
bool readSatellites(const char* path, std::vector<Satellite>& sats) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto f = split(line, ';');
        if (f[0] == "S" && f.size() == 4) {
            sats.push_back({f[1], static_cast<std::uint16_t>(std::stoi(f[2])), f[3] == "E", {}});
        } else if (f[0] == "T" && f.size() == 5 && !sats.empty()) {
            sats.back().transponders.push_back({static_cast<std::uint32_t>(std::stoul(f[1])), f[2] == "V" ? 1 : 0,
                                                static_cast<std::uint16_t>(std::stoi(f[3])), fecCode(f[4])});
        }
    }
    return !sats.empty();
}

// A small linear congruential generator: the sample must not change from one build to the next.
struct Dice {
    // The fixed starting state is what makes every run produce the same sample.
    std::uint32_t state = 20241213u;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        // Returns the upper 24 bits, because the low bits of this kind of generator repeat in
        // short cycles.
        return state >> 8;
    }
    // Gives a value in [0, n); n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// Invented broadcasters, grouped by the region a satellite serves.
struct Region {
    std::vector<const char*> providers;
    std::vector<const char*> tv;
    std::vector<const char*> radio;
    std::vector<const char*> languages;
};

// Entry 0 is the default region. A language listed twice, as "ara" is, is drawn twice as often.
const Region kRegions[] = {
    // Europe
    {{"Lumina Media", "Nordwelle", "TeleAlba", "Mediterra", "Orbis Group"},
     {"Lumina Uno", "Lumina Due", "Nordwelle TV", "TeleAlba Info", "Mediterra Sport", "Orbis Kino", "Orbis Kids",
      "Atlas Docs", "Vista Meteo", "Cine Riviera", "Panorama 24", "Stella Musica", "Kanal Blau", "Alpen TV",
      "Baltic Vision", "Iberia Viva"},
     {"Radio Lumina", "Nordwelle FM", "Onda Classica", "Jazz Orbit", "Radio Riviera"},
     {"fra", "deu", "ita", "eng", "spa"}},
    // Middle East and North Africa
    {{"Nahr Media", "Sahara Broadcast", "Delta Vision", "Oasis Net"},
     {"Nahr One", "Nahr Drama", "Sahara News", "Delta Sport", "Oasis Kids", "Delta Cinema", "Qamar TV", "Sahara Series",
      "Nile Panorama", "Oasis Cuisine"},
     {"Radio Nahr", "Sahara FM", "Delta Tarab", "Oasis Quran"},
     {"ara", "ara", "fra", "eng"}},
    // Turkey and Central Asia
    {{"Anatolia Yayin", "Bosfor Media", "Kervan TV"},
     {"Anatolia 1", "Bosfor Haber", "Kervan Dizi", "Anatolia Spor", "Bosfor Cocuk", "Kervan Belgesel"},
     {"Anatolia FM", "Bosfor Radyo", "Kervan Muzik"},
     {"tur", "tur", "aze"}},
};

// Matched by a substring of the satellite name; every other satellite gets the first region.
const Region& regionOf(const Satellite& s) {
    if (s.name.find("Nilesat") != std::string::npos) {
        return kRegions[1];
    }
    if (s.name.find("Turksat") != std::string::npos) {
        return kRegions[2];
    }
    return kRegions[0];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-sample TRANSPONDERS.txt OUT.zcn\n";
        return 2;
    }
    std::vector<Satellite> sats;
    bool read = false;
    // A number that does not parse throws from std::stoi; the tool reports it like an unreadable list.
    try {
        read = readSatellites(argv[1], sats);
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        std::cerr << "make-sample: cannot read " << argv[1] << '\n';
        return 1;
    }

    const core::ReceiverModel model = core::ReceiverModel::Model1;
    core::ChannelDatabase db(model);
    db.config() = core::EmptyModelFiles::defaultConfig(model);
    Dice dice;

    // tp and service count across all satellites, so transponder and service indices are unique in
    // the whole file.
    int tp = 0;
    int service = 0;
    std::vector<std::uint16_t> tvServices;
    std::vector<std::uint16_t> radioServices;
    for (std::size_t s = 0; s < sats.size(); ++s) {
        const Satellite& sat = sats[s];
        // Satellite s gets index s and DiSEqC port s % 4, so ports cycle 0 to 3. An east position
        // gives direction 2 and any other gives 1.
        core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
        r.setName(sat.name);
        r.setPosition(sat.position);
        r.setIndex(static_cast<std::uint8_t>(s));
        r.setInUse(true);
        r.setLnbType(0);
        r.setLnbLowFreq(9750);
        r.setLnbHighFreq(10600);
        r.setDirection(sat.east ? 2 : 1);
        r.setDiseqcType(2);
        r.setDiseqcPort(static_cast<int>(s % 4));
        db.setSatellite(static_cast<int>(s), r);

        const Region& region = regionOf(sat);
        for (const Transponder& t : sat.transponders) {
            core::TransponderRecord tr;
            tr.setSatellite(static_cast<std::uint8_t>(s));
            tr.setIndex(static_cast<std::uint16_t>(tp));
            tr.setFrequency(t.frequency);
            tr.setSymbolRate(t.symbolRate);
            tr.setTuning(0x30);
            tr.setFec(t.fec);
            tr.setPolarization(t.polarization);
            db.transponder(tp) = tr;

            // Two to five services per transponder, a radio now and then.
            const int services = 2 + dice.below(4);
            // Each transponder gets 2 to 5 services and one provider that all of them share. The
            // order of the dice draws fixes the whole sample: adding, removing or moving any draw
            // changes every value after it.
            const char* provider =
                region.providers[static_cast<std::size_t>(dice.below(static_cast<int>(region.providers.size())))];
            for (int k = 0; k < services; ++k) {
                // About one service in six is a radio.
                const bool radio = dice.below(6) == 0;
                const auto& names = radio ? region.radio : region.tv;
                std::string name = names[static_cast<std::size_t>(dice.below(static_cast<int>(names.size())))];
                // About a quarter of TV services get " HD". Otherwise, radios included, a third
                // get " 1" to " 3", each test drawing from the dice only when it is reached.
                if (!radio && dice.below(4) == 0) {
                    name += " HD";
                } else if (dice.below(3) == 0) {
                    name += ' ' + std::to_string(1 + dice.below(3));
                }
                core::ServiceRecord sr = core::ServiceRecord::emptySlot();
                sr.setIndex(static_cast<std::uint16_t>(service));
                sr.setServiceName(name);
                sr.setProviderName(provider);
                sr.setLanguage(
                    region.languages[static_cast<std::size_t>(dice.below(static_cast<int>(region.languages.size())))]);
                sr.setServiceType(radio ? 2 : 1);
                sr.setTransponderIndex(static_cast<std::uint16_t>(tp));
                // k stays below 5, so 1000 + 10 * tp + k never repeats: tp 3 with k 2 gives 1032.
                sr.setServiceId(static_cast<std::uint16_t>(1000 + 10 * tp + k));
                // Each service gets its own 0x20-wide PID block with a random offset of 0 to 15.
                // Video takes the base and audio base + 1, and PCR follows the video on TV and the
                // audio on radio. Example: k 2 with an offset of 5 gives video 0x145 and audio
                // 0x146.
                const auto base = static_cast<std::uint16_t>(0x100 + 0x20 * k + dice.below(16));
                sr.setVideoPid(radio ? 0 : base);
                sr.setAudioPid(static_cast<std::uint16_t>(base + 1));
                sr.setPcrPid(radio ? static_cast<std::uint16_t>(base + 1) : base);
                // About a third of TV services are scrambled, with CA slot 0 set to 1 to 8; radios
                // never are. About one service in forty is locked.
                const bool scrambled = !radio && dice.below(3) == 0;
                if (scrambled) {
                    sr.setCaSystem(0, static_cast<std::uint8_t>(1 + dice.below(8)));
                }
                sr.setScrambled(scrambled);
                sr.setLocked(dice.below(40) == 0);
                db.putService(service, sr);
                (radio ? radioServices : tvServices).push_back(static_cast<std::uint16_t>(service));
                ++service;
            }
            ++tp;
        }
    }
    // The counts are set only after every record has been placed.
    db.setTransponderCount(static_cast<std::uint16_t>(tp));
    db.setServiceCount(static_cast<std::uint16_t>(service));
    db.countSatellites();

    // Five titled favourite lists.
    const char* const kTitles[] = {"Films", "Sport", "Infos", "Enfants", "Radios"};
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        core::FavouriteList list = db.favourites(k);
        list.clear();
        list.setTitle(kTitles[k]);
        // The last list gets every radio. The others get 12 to 21 TV services taken with a stride
        // of 3 + k from index k, modulo the pool size. When the stride wraps onto services already
        // taken, contains drops the repeats. Example: list 0 takes indices 0, 3, 6 and so on.
        const auto& pool = k == 4 ? radioServices : tvServices;
        const std::size_t n = k == 4 ? pool.size() : 12 + static_cast<std::size_t>(dice.below(10));
        for (std::size_t i = 0; i < n && i < pool.size(); ++i) {
            const std::uint16_t v =
                pool[(i * (3 + static_cast<std::size_t>(k)) + static_cast<std::size_t>(k)) % pool.size()];
            if (!list.contains(v)) {
                list.append(v);
            }
        }
    }

    // The writer's failure is reported as a compression failure; nothing is written in that case.
    const core::WriteResult built = core::ChannelFileWriter::build(db);
    if (!built.ok) {
        std::cerr << "make-sample: compression failed\n";
        return 1;
    }
    // The summary is printed only after the file is written.
    if (core::AtomicFile::write(argv[2], built.bytes) != core::AtomicFile::Status::Ok) {
        std::cerr << "make-sample: cannot write " << argv[2] << '\n';
        return 1;
    }
    std::cout << sats.size() << " satellites, " << tp << " transponders, " << service << " services\n";
    return 0;
}
