#include "edit/CleanUp.h"

#include "edit/EntryText.h"
#include "edit/TableOperations.h"
#include "favourites/FavouriteColumns.h"
#include "favourites/FavouriteWorkingLists.h"

#include <algorithm>
#include <exception>

namespace orbedit::edit {

namespace {

// The lists sort their captions this way (ASCII letters without case, then bytes, shorter first); the scan must
// meet the entries in the same order to write the same log.
int compareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        ca = (ca >= 'a' && ca <= 'z') ? static_cast<unsigned char>(ca - 32) : ca;
        cb = (cb >= 'a' && cb <= 'z') ? static_cast<unsigned char>(cb - 32) : cb;
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The channel list trims captions of these only.
std::string trimCaption(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && blank(s[b])) {
        ++b;
    }
    while (e > b && blank(s[e - 1])) {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

std::string polarizationLetter(const core::TransponderRecord& tp) {
    return tp.polarization() == 1 ? "V" : "H";
}

// The transponder list's caption: "11778 V 27500 3/4".
std::string transponderCaption(const core::TransponderRecord& tp) {
    return std::to_string(tp.frequency() / 1000) + " " + polarizationLetter(tp) + " " +
           std::to_string(tp.symbolRate()) + " " + favourites::FavouriteColumns::fecName(tp.fec());
}

std::string channelCaption(const core::ServiceRecord& s) {
    return trimCaption(entryText(s.serviceName())) + " (" + entryText(s.providerName()) + ")";
}

std::string satelliteLine(const core::SatelliteRecord& sat) {
    const std::string direction = sat.direction() == 1 ? "W" : sat.direction() == 2 ? "E" : "";
    return "*** Scanning satellite : " + entryText(sat.name()) + " - " + std::to_string(sat.position() / 10) + "." +
           std::to_string(sat.position() % 10) + "  " + direction;
}

std::string deletionLine(const core::ChannelDatabase& db, const core::ServiceRecord& s, int deleted) {
    const core::TransponderRecord& tp = db.transponder(s.transponderIndex());
    const core::SatelliteRecord sat = db.satellite(tp.satellite());
    return "    " + std::to_string(deleted) + " - Deleting channel [" + entryText(s.serviceName()) + "] - Tp " +
           std::to_string(tp.frequency() / 1000) + " " + polarizationLetter(tp) + " " +
           std::to_string(tp.symbolRate()) + " " + favourites::FavouriteColumns::fecName(tp.fec()) + " (" +
           entryText(sat.name()) + " - Prov: " + entryText(s.providerName()) + ")" +
           " - sID: " + std::to_string(s.index()) + " - tID: " + std::to_string(s.transponderIndex());
}

struct Decisions {
    std::vector<int> channels;     // service slots to delete
    std::vector<int> transponders; // empty transponders to delete, in scan order
};

// The scan over a prepared database (compacted, services numbered by slot), without changing it. Deleting a
// channel never changes what later lists hold except for that channel, and deleting an empty transponder takes
// no service with it, so the step-by-step scan is followed with two flags: services gone, transponders gone.
Decisions scan(const core::ChannelDatabase& db, const CleanOptions& options, const CleanUp::Progress& progress,
               CleanResult& result) {
    const int services = db.serviceCount();
    const int transponders = db.transponderCount();
    const int satellites = result.satelliteCount;

    // Services by transponder slot, in slot order.
    std::vector<int> first(static_cast<std::size_t>(transponders) + 1, 0);
    for (int i = 0; i < services; ++i) {
        const int tp = db.service(i).transponderIndex();
        if (tp < transponders) {
            ++first[static_cast<std::size_t>(tp) + 1];
        }
    }
    for (int t = 0; t < transponders; ++t) {
        first[static_cast<std::size_t>(t) + 1] += first[static_cast<std::size_t>(t)];
    }
    std::vector<int> byTransponder(static_cast<std::size_t>(first.back()));
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int i = 0; i < services; ++i) {
            const int tp = db.service(i).transponderIndex();
            if (tp < transponders) {
                byTransponder[static_cast<std::size_t>(fill[static_cast<std::size_t>(tp)]++)] = i;
            }
        }
    }
    // Every transponder of each satellite: a channel list gathers the services of all transponders of the
    // satellite that carry the selected one's number, also those beyond the 200 its transponder list shows.
    std::vector<std::vector<int>> ofSatellite(core::kSatelliteSlots);
    for (int t = 0; t < transponders; ++t) {
        const int sat = db.transponder(t).satellite();
        if (sat < core::kSatelliteSlots) {
            ofSatellite[static_cast<std::size_t>(sat)].push_back(t);
        }
    }

    Decisions d;
    std::vector<char> gone(static_cast<std::size_t>(services), 0);
    std::vector<char> holed(static_cast<std::size_t>(transponders), 0);
    auto& log = result.log;
    for (int s = 0; s < satellites; ++s) {
        if (progress) {
            progress(s, satellites);
        }
        log.push_back(satelliteLine(db.satellite(s)));
        const std::vector<std::uint16_t> list = db.listSatelliteTransponders(s);
        if (list.empty()) {
            continue;
        }
        log.emplace_back("**  Scanning Transponders ...");
        std::vector<std::pair<std::string, int>> entries;
        for (const std::uint16_t t : list) {
            entries.emplace_back(transponderCaption(db.transponder(t)), t);
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return compareNoCase(a.first, b.first) < 0; });
        for (const auto& [caption, t] : entries) {
            const std::uint16_t number = db.transponder(t).index();
            std::vector<std::pair<std::string, int>> channels;
            for (const int u : ofSatellite[static_cast<std::size_t>(s)]) {
                if (holed[static_cast<std::size_t>(u)] || db.transponder(u).index() != number) {
                    continue;
                }
                for (int k = first[static_cast<std::size_t>(u)]; k < first[static_cast<std::size_t>(u) + 1]; ++k) {
                    const int i = byTransponder[static_cast<std::size_t>(k)];
                    if (!gone[static_cast<std::size_t>(i)]) {
                        channels.emplace_back(channelCaption(db.service(i)), i);
                    }
                }
            }
            if (channels.empty()) {
                if (options.cbCleanTP) {
                    log.push_back("    Deleting empty transponder " + caption);
                    holed[static_cast<std::size_t>(t)] = 1;
                    d.transponders.push_back(t);
                }
                continue;
            }
            log.push_back("    Scanning services for transponder " + caption);
            // The list keeps slot order among equal captions.
            std::sort(channels.begin(), channels.end(), [](const auto& a, const auto& b) {
                const int c = compareNoCase(a.first, b.first);
                return c != 0 ? c < 0 : a.second < b.second;
            });
            for (const auto& channel : channels) {
                const core::ServiceRecord& service = db.service(channel.second);
                if (!CleanUp::shouldDelete(service, options)) {
                    continue;
                }
                gone[static_cast<std::size_t>(channel.second)] = 1;
                d.channels.push_back(channel.second);
                ++result.deletedChannels;
                log.push_back(deletionLine(db, service, result.deletedChannels));
            }
        }
    }
    return d;
}

} // namespace

void CleanResult::applyTo(favourites::FavouriteWorkingLists& lists) const {
    if (ok && !change.services.empty()) {
        lists.applySlotMap(change.services.newSlotOf());
    }
}

bool CleanUp::shouldDelete(const core::ServiceRecord& s, const CleanOptions& options) {
    if (trimEntry(s.serviceName()).empty() || s.serviceId() == 0) {
        return true;
    }
    const bool empty = s.videoPid() == 0 && s.audioPid() == 0;
    const int type = s.serviceType();
    return (type == 1 && empty && options.cbCleanTV) || (s.locked() && options.cbCleanLock) ||
           (type == 2 && empty && options.cbCleanRad) || (type == 3 && empty && options.cbCleanData);
}

CleanResult CleanUp::run(core::ChannelDatabase& db, const CleanOptions& options, const Progress& progress) {
    // The before-image (about 1.2 MB for model 1) makes the run all or nothing.
    core::ChannelDatabase before = db;
    CleanResult result;
    try {
        std::vector<int> holes;
        const int transponders = db.transponderCount();
        for (int t = 0; t < transponders; ++t) {
            if (db.transponder(t).satellite() == core::TransponderRecord::kDeleted) {
                holes.push_back(t);
            }
        }
        db.compactTransponders();
        db.remapFavourites();
        if (!holes.empty()) {
            result.change.transponders = core::SlotMap::removing(holes, transponders);
        }

        result.satelliteCount = db.countSatellites();
        result.serviceCount = db.serviceCount();
        const Decisions d = scan(db, options, progress, result);

        // Channels first: their slots are those of the scan. Transponders found empty have no service left.
        const core::SlotMap channels = deleteServices(db, d.channels).services;
        result.change.services = channels.then(deleteTransponders(db, d.transponders).services);
        result.deletedTransponders = static_cast<int>(d.transponders.size());
        db.remapFavourites();
        result.ok = true;
    } catch (const std::exception& e) {
        db = std::move(before);
        result = CleanResult{};
        result.failure = std::string("Le nettoyage a échoué : ") + e.what() +
                         ". La base n'a pas été modifiée.\r\nThe clean-up failed: " + e.what() +
                         ". The database is unchanged.";
    }
    return result;
}

std::string CleanUp::logText(const std::vector<std::string>& log) {
    std::string text;
    for (const std::string& line : log) {
        text += line;
        text += '\n';
    }
    return text;
}

core::AtomicFile::Status CleanUp::writeLog(const std::filesystem::path& file, const std::vector<std::string>& log) {
    const std::string text = logText(log);
    return core::AtomicFile::write(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace orbedit::edit
