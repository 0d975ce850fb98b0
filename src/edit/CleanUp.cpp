#include "edit/CleanUp.h"

#include "edit/EntryText.h"
#include "edit/TableOperations.h"
#include "favourites/FavouriteWorkingLists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <optional>

namespace orbedit::edit {

namespace {

// The lists sort their captions this way (ASCII letters without case, then bytes, shorter first); the scan must
// meet the entries in the same order to write the same log.
int compareNoCase(std::string_view a, std::string_view b) {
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

// A record's text field as it stands, up to its first zero byte.
std::string_view fieldView(const std::uint8_t* field, std::size_t size) {
    std::size_t n = 0;
    while (n < size && field[n] != 0) {
        ++n;
    }
    return {reinterpret_cast<const char*>(field), n};
}

// The texts the scan reads for every channel, seen where they stand instead of copied.
std::string_view nameOf(const core::ServiceRecord& s) {
    return fieldView(&s.bytes[core::ServiceRecord::kNameOffset], core::ServiceRecord::kNameSize);
}

std::string_view providerOf(const core::ServiceRecord& s) {
    return fieldView(&s.bytes[core::ServiceRecord::kProviderOffset], core::ServiceRecord::kProviderSize);
}

std::string_view satelliteNameOf(const core::SatelliteRecord& sat) {
    return fieldView(&sat.bytes[core::SatelliteRecord::kNameOffset], core::SatelliteRecord::kNameSize);
}

// Most record texts are plain ASCII, which needs no conversion.
void appendText(std::string& out, std::string_view raw) {
    for (const char c : raw) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += entryText(raw);
            return;
        }
    }
    out += raw;
}

void appendNumber(std::string& out, unsigned value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

const char* fecName(int fec) {
    static const char* const kNames[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8", "Auto", "Auto"};
    return kNames[fec & 7];
}

// The transponder list's caption, "11778 V 27500 3/4", without a heap allocation per transponder.
class TransponderCaption {
public:
    explicit TransponderCaption(const core::TransponderRecord& tp) {
        char* p = std::to_chars(m_text.data(), m_text.data() + 12, tp.frequency() / 1000).ptr;
        *p++ = ' ';
        *p++ = tp.polarization() == 1 ? 'V' : 'H';
        *p++ = ' ';
        p = std::to_chars(p, p + 6, tp.symbolRate()).ptr;
        *p++ = ' ';
        for (const char* f = fecName(tp.fec()); *f != 0; ++f) {
            *p++ = *f;
        }
        m_size = static_cast<std::uint8_t>(p - m_text.data());
    }
    std::string_view view() const { return {m_text.data(), m_size}; }
    // The caption in upper case, whose plain byte order is the list's order (the captions are ASCII).
    void makeKey() {
        for (std::size_t i = 0; i < m_size; ++i) {
            const char c = m_text[i];
            m_key[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        }
    }
    std::string_view key() const { return {m_key.data(), m_size}; }

private:
    std::array<char, 32> m_text{};
    std::array<char, 32> m_key{};
    std::uint8_t m_size = 0;
};

// The channel list's caption: the name without outer blanks, " (", the provider, ")".
std::string channelCaption(const core::ServiceRecord& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::string_view name = nameOf(s);
    while (!name.empty() && blank(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && blank(name.back())) {
        name.remove_suffix(1);
    }
    // The blanks are ASCII: trimming before the conversion trims what the list trims after it.
    std::string caption;
    appendText(caption, name);
    caption += " (";
    appendText(caption, providerOf(s));
    caption += ')';
    return caption;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A channel's caption as its three pieces: the trimmed name, the provider, and whether both are ASCII, in which
// case the caption needs no conversion and is compared where it stands.
struct CaptionParts {
    std::string_view name;
    std::string_view provider;
    bool ascii;

    CaptionParts(std::string_view rawName, std::string_view rawProvider) : name(rawName), provider(rawProvider) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (!name.empty() && blank(name.front())) {
            name.remove_prefix(1);
        }
        while (!name.empty() && blank(name.back())) {
            name.remove_suffix(1);
        }
        ascii = isAscii(name) && isAscii(provider);
    }

    std::size_t size() const { return name.size() + provider.size() + 3; }
    // The character at `i` of name + " (" + provider + ")".
    char at(std::size_t i) const {
        if (i < name.size()) {
            return name[i];
        }
        i -= name.size();
        if (i < 2) {
            return " ("[i];
        }
        i -= 2;
        return i < provider.size() ? provider[i] : ')';
    }
};

// compareNoCase of two ASCII captions without putting them together.
int compareCaptionParts(const CaptionParts& a, const CaptionParts& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a.at(i));
        auto cb = static_cast<unsigned char>(b.at(i));
        ca = (ca >= 'a' && ca <= 'z') ? static_cast<unsigned char>(ca - 32) : ca;
        cb = (cb >= 'a' && cb <= 'z') ? static_cast<unsigned char>(cb - 32) : cb;
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void logSatellite(CleanLog& log, const core::SatelliteRecord& sat) {
    std::string& line = log.beginLine();
    line += "*** Scanning satellite : ";
    appendText(line, satelliteNameOf(sat));
    line += " - ";
    appendNumber(line, sat.position() / 10u);
    line += '.';
    appendNumber(line, sat.position() % 10u);
    line += "  ";
    line += sat.direction() == 1 ? "W" : sat.direction() == 2 ? "E" : "";
    log.endLine();
}

void logTransponder(CleanLog& log, std::string_view what, const TransponderCaption& caption) {
    std::string& line = log.beginLine();
    line += what;
    line += caption.view();
    log.endLine();
}

// The middle of a deletion line, "] - Tp 11778 V 27500 3/4 (Astra - Prov: ", which every deleted channel of one
// transponder shares; `satellite` is the name of the transponder's satellite, ready for the log.
void transponderSegment(std::string& out, const core::TransponderRecord& tp, std::string_view satellite) {
    out.clear();
    out += "] - Tp ";
    appendNumber(out, tp.frequency() / 1000);
    out += tp.polarization() == 1 ? " V " : " H ";
    appendNumber(out, tp.symbolRate());
    out += ' ';
    out += fecName(tp.fec());
    out += " (";
    out += satellite;
    out += " - Prov: ";
}

// "    " + D + " - Deleting channel [" + name + segment + provider + ") - sID: " + index + " - tID: " + transponder,
// put together in few appends: a full run writes thousands of these.
void logDeletion(CleanLog& log, const core::ServiceRecord& s, int deleted, std::string_view segment) {
    std::string& line = log.beginLine();
    char head[48] = "    ";
    char* p = std::to_chars(head + 4, head + 16, static_cast<unsigned>(deleted)).ptr;
    constexpr std::string_view kDeleting = " - Deleting channel [";
    p = std::copy(kDeleting.begin(), kDeleting.end(), p);
    line.append(head, static_cast<std::size_t>(p - head));
    appendText(line, nameOf(s));
    line += segment;
    appendText(line, providerOf(s));
    char tail[48];
    constexpr std::string_view kSid = ") - sID: ";
    constexpr std::string_view kTid = " - tID: ";
    p = std::copy(kSid.begin(), kSid.end(), tail);
    p = std::to_chars(p, p + 6, static_cast<unsigned>(s.index())).ptr;
    p = std::copy(kTid.begin(), kTid.end(), p);
    p = std::to_chars(p, p + 6, static_cast<unsigned>(s.transponderIndex())).ptr;
    line.append(tail, static_cast<std::size_t>(p - tail));
    log.endLine();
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

    // Services by transponder slot, in slot order. The decisions depend on nothing but the record and the options:
    // they are taken in the same pass over the table.
    std::vector<int> first(static_cast<std::size_t>(transponders) + 1, 0);
    std::vector<char> deletable(static_cast<std::size_t>(services), 0);
    std::vector<std::uint16_t> transponderOf(static_cast<std::size_t>(services));
    std::size_t deletableCount = 0;
    for (int i = 0; i < services; ++i) {
        const core::ServiceRecord& record = db.service(i);
        const int tp = record.transponderIndex();
        transponderOf[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(tp);
        if (tp < transponders) {
            ++first[static_cast<std::size_t>(tp) + 1];
            const bool doomed = CleanUp::shouldDelete(record, options);
            deletable[static_cast<std::size_t>(i)] = doomed ? 1 : 0;
            deletableCount += doomed ? 1 : 0;
        }
    }
    for (int t = 0; t < transponders; ++t) {
        first[static_cast<std::size_t>(t) + 1] += first[static_cast<std::size_t>(t)];
    }
    // A deleted channel writes the longest lines; a transponder and a satellite one or two shorter ones.
    result.log.reserve(deletableCount * 128 + static_cast<std::size_t>(transponders) * 56 +
                           static_cast<std::size_t>(result.satelliteCount) * 96,
                       deletableCount + static_cast<std::size_t>(transponders) + 2 * result.satelliteCount);
    std::vector<int> byTransponder(static_cast<std::size_t>(first.back()));
    {
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (int i = 0; i < services; ++i) {
            const int tp = transponderOf[static_cast<std::size_t>(i)];
            if (tp < transponders) {
                byTransponder[static_cast<std::size_t>(fill[static_cast<std::size_t>(tp)]++)] = i;
            }
        }
    }
    // Every transponder of each satellite in table order, and its transponders grouped by number: a channel list
    // gathers the services of all transponders of the satellite that carry the selected one's number, also those
    // beyond the 200 its transponder list shows.
    std::vector<std::vector<int>> ofSatellite(core::kSatelliteSlots);
    std::vector<int> byNumber;
    byNumber.reserve(static_cast<std::size_t>(transponders));
    std::vector<std::uint32_t> keys(static_cast<std::size_t>(transponders));
    for (int t = 0; t < transponders; ++t) {
        const core::TransponderRecord& r = db.transponder(t);
        if (r.satellite() < core::kSatelliteSlots) {
            ofSatellite[r.satellite()].push_back(t);
            byNumber.push_back(t);
            keys[static_cast<std::size_t>(t)] = static_cast<std::uint32_t>(r.satellite()) << 16 | r.index();
        }
    }
    const auto key = [&](int t) { return keys[static_cast<std::size_t>(t)]; };
    std::stable_sort(byNumber.begin(), byNumber.end(), [&](int a, int b) { return key(a) < key(b); });
    std::vector<int> groupOf(static_cast<std::size_t>(transponders), 0);
    std::vector<int> groupStart;
    for (std::size_t j = 0; j < byNumber.size(); ++j) {
        if (j == 0 || key(byNumber[j]) != key(byNumber[j - 1])) {
            groupStart.push_back(static_cast<int>(j));
        }
        groupOf[static_cast<std::size_t>(byNumber[j])] = static_cast<int>(groupStart.size()) - 1;
    }
    groupStart.push_back(static_cast<int>(byNumber.size()));

    Decisions d;
    d.channels.reserve(deletableCount);
    std::vector<char> gone(static_cast<std::size_t>(services), 0);
    std::vector<char> holed(static_cast<std::size_t>(transponders), 0);
    std::vector<TransponderCaption> captions;
    std::vector<int> order;
    std::vector<int> doomed;
    std::vector<std::pair<CaptionParts, int>> parts;
    CleanLog& log = result.log;
    std::string segment;
    int segmentOf = -1; // the transponder `segment` was made for
    for (int s = 0; s < satellites; ++s) {
        if (progress) {
            progress(s, satellites);
        }
        const core::SatelliteRecord satellite = db.satellite(s);
        logSatellite(log, satellite);
        std::string satelliteName;
        appendText(satelliteName, satelliteNameOf(satellite));
        segmentOf = -1;
        // The transponder list shows the first 200 of them, in table order (listSatelliteTransponders).
        const std::vector<int>& all = ofSatellite[static_cast<std::size_t>(s)];
        const std::size_t listed = std::min<std::size_t>(all.size(), core::kMaxTranspondersPerSatellite);
        if (listed == 0) {
            continue;
        }
        log.add("**  Scanning Transponders ...");
        captions.clear();
        order.clear();
        for (std::size_t p = 0; p < listed; ++p) {
            captions.emplace_back(db.transponder(all[p]));
            captions.back().makeKey();
            order.push_back(static_cast<int>(p));
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return captions[static_cast<std::size_t>(a)].key() < captions[static_cast<std::size_t>(b)].key();
        });
        for (const int p : order) {
            const TransponderCaption& caption = captions[static_cast<std::size_t>(p)];
            const int t = all[static_cast<std::size_t>(p)];
            bool listEmpty = true;
            doomed.clear();
            const int group = groupOf[static_cast<std::size_t>(t)];
            for (int g = groupStart[static_cast<std::size_t>(group)];
                 g < groupStart[static_cast<std::size_t>(group) + 1]; ++g) {
                const int u = byNumber[static_cast<std::size_t>(g)];
                if (holed[static_cast<std::size_t>(u)]) {
                    continue;
                }
                for (int k = first[static_cast<std::size_t>(u)]; k < first[static_cast<std::size_t>(u) + 1]; ++k) {
                    const int i = byTransponder[static_cast<std::size_t>(k)];
                    if (gone[static_cast<std::size_t>(i)]) {
                        continue;
                    }
                    listEmpty = false;
                    if (deletable[static_cast<std::size_t>(i)]) {
                        doomed.push_back(i);
                    }
                }
            }
            if (listEmpty) {
                if (options.cbCleanTP) {
                    logTransponder(log, "    Deleting empty transponder ", caption);
                    holed[static_cast<std::size_t>(t)] = 1;
                    d.transponders.push_back(t);
                }
                continue;
            }
            logTransponder(log, "    Scanning services for transponder ", caption);
            // Only the deleted channels write to the log, so only their order matters: the list's order, by
            // caption, slot order among equal captions.
            if (doomed.size() > 1) {
                parts.clear();
                for (const int i : doomed) {
                    parts.emplace_back(CaptionParts(nameOf(db.service(i)), providerOf(db.service(i))), i);
                }
                std::sort(parts.begin(), parts.end(), [&](const auto& a, const auto& b) {
                    const int c = a.first.ascii && b.first.ascii ? compareCaptionParts(a.first, b.first)
                                                                 : compareNoCase(channelCaption(db.service(a.second)),
                                                                                 channelCaption(db.service(b.second)));
                    return c != 0 ? c < 0 : a.second < b.second;
                });
                for (std::size_t j = 0; j < parts.size(); ++j) {
                    doomed[j] = parts[j].second;
                }
            }
            for (const int i : doomed) {
                gone[static_cast<std::size_t>(i)] = 1;
                d.channels.push_back(i);
                ++result.deletedChannels;
                const core::ServiceRecord& service = db.service(i);
                if (service.transponderIndex() != segmentOf) {
                    segmentOf = service.transponderIndex();
                    transponderSegment(segment, db.transponder(segmentOf), satelliteName);
                }
                logDeletion(log, service, result.deletedChannels, segment);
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
    // A name of blanks and control characters only counts as empty.
    const std::string_view name = nameOf(s);
    if (s.serviceId() == 0 ||
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; })) {
        return true;
    }
    const bool empty = s.videoPid() == 0 && s.audioPid() == 0;
    const int type = s.serviceType();
    return (type == 1 && empty && options.cbCleanTV) || (s.locked() && options.cbCleanLock) ||
           (type == 2 && empty && options.cbCleanRad) || (type == 3 && empty && options.cbCleanData);
}

CleanResult CleanUp::run(core::ChannelDatabase& db, const CleanOptions& options, const Progress& progress,
                         Restore restore) {
    // The before-image makes the run all or nothing.
    std::optional<core::ChannelDatabase> before;
    if (restore == Restore::ByRun) {
        before.emplace(db);
    }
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
        if (before) {
            db = std::move(*before);
        }
        result = CleanResult{};
        result.failure = std::string("Le nettoyage a échoué : ") + e.what() +
                         ". La base n'a pas été modifiée.\r\nThe clean-up failed: " + e.what() +
                         ". The database is unchanged.";
    }
    return result;
}

core::AtomicFile::Status CleanUp::writeLog(const std::filesystem::path& file, const CleanLog& log) {
    const std::string& text = log.text();
    return core::AtomicFile::write(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace orbedit::edit
