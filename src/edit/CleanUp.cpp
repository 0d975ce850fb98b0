#include "edit/CleanUp.h"

#include "core/Text.h"
#include "edit/EntryText.h"
#include "edit/TableOperations.h"
#include "favourites/FavouriteWorkingLists.h"
#include "favourites/ServiceMerge.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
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

// The texts the scan reads for every channel, seen where they stand instead of copied.
std::string_view nameOf(const core::ServiceRecord& s) {
    return core::fieldView(&s.bytes[core::ServiceRecord::kNameOffset], core::ServiceRecord::kNameSize);
}

std::string_view providerOf(const core::ServiceRecord& s) {
    return core::fieldView(&s.bytes[core::ServiceRecord::kProviderOffset], core::ServiceRecord::kProviderSize);
}

std::string_view satelliteNameOf(const core::SatelliteRecord& sat) {
    return core::fieldView(&sat.bytes[core::SatelliteRecord::kNameOffset], core::SatelliteRecord::kNameSize);
}

// Whether a text is plain ASCII, eight bytes at a time.
bool isAscii(std::string_view text) {
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, text.data() + i, 8);
        high |= w & kHighs;
    }
    // Most texts are short: the rest in at most three steps.
    if (i + 4 <= text.size()) {
        std::uint32_t w = 0;
        std::memcpy(&w, text.data() + i, 4);
        high |= w & 0x80808080u;
        i += 4;
    }
    if (i + 2 <= text.size()) {
        std::uint16_t w = 0;
        std::memcpy(&w, text.data() + i, 2);
        high |= w & 0x8080u;
        i += 2;
    }
    if (i < text.size()) {
        high |= static_cast<unsigned char>(text[i]) & 0x80u;
    }
    return high == 0;
}

// Most record texts are plain ASCII, which needs no conversion.
void appendText(std::string& out, std::string_view raw) {
    if (isAscii(raw)) {
        out += raw;
    } else {
        out += entryText(raw);
    }
}

void appendNumber(std::string& out, unsigned value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

const char* fecName(int fec) {
    static const char* const kNames[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8", "Auto", "Auto"};
    return kNames[fec & 7];
}

// The first 24 bytes of a caption in upper case, as three big-endian words: comparing the words compares the
// bytes in order, and the zeros after a shorter caption put it first, as the lists do (captions hold no zero
// byte). Captions that differ within their first 24 bytes are ordered by their keys alone.
struct SortKey {
    std::array<std::uint64_t, 3> words{};

    // `head` holds the caption's first bytes followed by zeros.
    static SortKey of(const std::array<char, 24>& head) {
        SortKey k;
        for (std::size_t w = 0; w < 3; ++w) {
            std::uint64_t v = 0;
            std::memcpy(&v, head.data() + 8 * w, 8);
            k.words[w] = __builtin_bswap64(upper(v));
        }
        return k;
    }

private:
    // The letters a-z of eight bytes in upper case, all bytes at once.
    static std::uint64_t upper(std::uint64_t v) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        const std::uint64_t low = v & ~kHighs;
        const std::uint64_t fromA = low + kOnes * (0x80 - 'a');
        const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
        const std::uint64_t lower = fromA & ~pastZ & ~v & kHighs;
        return v - (lower >> 2);
    }

public:
    // -1, 0 or 1, word by word.
    static int compare(const SortKey& a, const SortKey& b) {
        for (std::size_t w = 0; w < 3; ++w) {
            if (a.words[w] != b.words[w]) {
                return a.words[w] < b.words[w] ? -1 : 1;
            }
        }
        return 0;
    }
    friend bool operator<(const SortKey& a, const SortKey& b) { return compare(a, b) < 0; }
};

// The transponder list's caption, "11778 V 27500 3/4", without a heap allocation per transponder.
class TransponderCaption {
public:
    explicit TransponderCaption(const core::TransponderRecord& tp) {
        // At most 7 + 3 + 6 + 1 + 4 characters: the caption always ends within its key.
        char* p = std::to_chars(m_text.data(), m_text.data() + 7, tp.frequency() / 1000).ptr;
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
    // The caption in upper case, whose plain byte order is the list's order (the captions are ASCII and shorter
    // than a key).
    SortKey key() const { return SortKey::of(m_text); }

private:
    std::array<char, 24> m_text{};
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

// A channel's caption as its three pieces: the trimmed name, the provider, and whether both are ASCII, in which
// case the caption needs no conversion and is compared where it stands.
struct CaptionParts {
    std::string_view name;
    std::string_view provider;
    bool ascii;
    SortKey key; // of ASCII captions

    CaptionParts(std::string_view rawName, std::string_view rawProvider) : name(rawName), provider(rawProvider) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (!name.empty() && blank(name.front())) {
            name.remove_prefix(1);
        }
        while (!name.empty() && blank(name.back())) {
            name.remove_suffix(1);
        }
        ascii = isAscii(name) && isAscii(provider);
        if (ascii) {
            // name + " (" + provider + ")", as far as the key reaches.
            std::array<char, 24> head{};
            std::size_t n = std::min(name.size(), head.size());
            std::memcpy(head.data(), name.data(), n);
            for (const char c : {' ', '('}) {
                if (n < head.size()) {
                    head[n++] = c;
                }
            }
            const std::size_t p = std::min(provider.size(), head.size() - n);
            std::memcpy(head.data() + n, provider.data(), p);
            n += p;
            if (n < head.size()) {
                head[n] = ')';
            }
            key = SortKey::of(head);
        }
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
// transponder shares: the transponder's caption and the name of its satellite, ready for the log.
void transponderSegment(std::string& out, std::string_view caption, std::string_view satellite) {
    out.clear();
    out += "] - Tp ";
    out += caption;
    out += " (";
    out += satellite;
    out += " - Prov: ";
}

// "    " + D + " - Deleting channel [" + name + segment + provider + ") - sID: " + index + " - tID: " + transponder.
// A duplicate's line goes on with its keeper: " - duplicate of slot " + the keeper's slot (its sID) + " [" + its
// name + "]". A full run writes thousands of these, each put together in one piece.
void logDeletion(CleanLog& log, const core::ServiceRecord& s, int deleted, std::string_view segment,
                 const core::ServiceRecord* keeper = nullptr, int keeperSlot = -1) {
    // Record texts as the log shows them: most are plain ASCII and are copied where they stand.
    std::array<std::string, 3> converted;
    const auto shown = [&converted](std::string_view raw, std::size_t k) -> std::string_view {
        if (isAscii(raw)) {
            return raw;
        }
        converted[k] = entryText(raw);
        return converted[k];
    };
    const std::string_view name = shown(nameOf(s), 0);
    const std::string_view provider = shown(providerOf(s), 1);
    const std::string_view keeperName = keeper != nullptr ? shown(nameOf(*keeper), 2) : std::string_view();
    constexpr std::string_view kDeleting = " - Deleting channel [";
    constexpr std::string_view kSid = ") - sID: ";
    constexpr std::string_view kTid = " - tID: ";
    constexpr std::string_view kDuplicate = " - duplicate of slot ";
    constexpr std::size_t kDigits = 10; // of an unsigned number
    std::size_t longest = 4 + kDigits + kDeleting.size() + name.size() + segment.size() + provider.size() +
                          kSid.size() + kDigits + kTid.size() + kDigits;
    if (keeper != nullptr) {
        longest += kDuplicate.size() + kDigits + 2 + keeperName.size() + 1;
    }
    const auto write = [&](char* p) {
        const auto put = [](char* to, std::string_view text) { return std::copy(text.begin(), text.end(), to); };
        const auto number = [](char* to, unsigned value) { return std::to_chars(to, to + kDigits, value).ptr; };
        p = put(p, "    ");
        p = number(p, static_cast<unsigned>(deleted));
        p = put(p, kDeleting);
        p = put(p, name);
        p = put(p, segment);
        p = put(p, provider);
        p = put(p, kSid);
        p = number(p, s.index());
        p = put(p, kTid);
        p = number(p, s.transponderIndex());
        if (keeper != nullptr) {
            p = put(p, kDuplicate);
            p = number(p, static_cast<unsigned>(keeperSlot));
            p = put(p, " [");
            p = put(p, keeperName);
            *p++ = ']';
        }
        return p;
    };
    // Put together on the stack and appended once; a longer line than the buffer holds is written in place.
    std::string& line = log.beginLine();
    std::array<char, 512> buffer;
    if (longest <= buffer.size()) {
        line.append(buffer.data(), static_cast<std::size_t>(write(buffer.data()) - buffer.data()));
    } else {
        const std::size_t at = line.size();
        line.resize(at + longest);
        line.resize(static_cast<std::size_t>(write(line.data() + at) - line.data()));
    }
    log.endLine();
}

struct Decisions {
    std::vector<int> channels;     // service slots to delete
    std::vector<int> transponders; // empty transponders to delete, in scan order
    std::vector<int> keeperOf;     // by service slot: the keeper of a duplicate, -1 otherwise; empty without any
};

// How `deletable` marks a service: kept, deleted by the option rules, deleted as a duplicate.
constexpr char kKept = 0;
constexpr char kDoomed = 1;
constexpr char kDuplicate = 2;

// The duplicates among the services the scan reaches (a transponder of a scanned satellite whose list shows
// it, or another of the same number) and the option rules keep, each with its keeper; they are marked in
// `deletable`. `identity` holds each service's ID and type class. Returns the keepers by slot, or nothing when
// there is no duplicate.
std::vector<int> findDuplicates(const core::ChannelDatabase& db, int satellites,
                                const std::vector<std::vector<int>>& ofSatellite, const std::vector<int>& groupOf,
                                std::size_t groups, const std::vector<std::uint16_t>& transponderOf,
                                const std::vector<std::uint32_t>& identity, std::vector<char>& deletable) {
    const int transponders = db.transponderCount();
    std::vector<char> listed(groups, 0);
    for (int s = 0; s < satellites; ++s) {
        const std::vector<int>& all = ofSatellite[static_cast<std::size_t>(s)];
        const std::size_t n = std::min<std::size_t>(all.size(), core::kMaxTranspondersPerSatellite);
        for (std::size_t p = 0; p < n; ++p) {
            listed[static_cast<std::size_t>(groupOf[static_cast<std::size_t>(all[p])])] = 1;
        }
    }
    // Position and direction of each satellite slot, read once.
    std::array<std::uint32_t, core::kSatelliteSlots> place{};
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        const core::SatelliteRecord sat = db.satellite(s);
        place[static_cast<std::size_t>(s)] =
            static_cast<std::uint32_t>(sat.position()) << 2 | static_cast<std::uint32_t>(sat.direction());
    }
    // Everything but the frequency makes a key; each key has a chain of its keepers in slot order, found through
    // an open-addressed table (a sort of the candidates costs more than the whole scan of them).
    std::size_t capacity = 16;
    while (capacity < 2 * deletable.size()) {
        capacity <<= 1;
    }
    int shift = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) {
        --shift;
    }
    struct Chain {
        std::uint64_t key = 0;
        int head = -1; // first keeper of the key
        int tail = -1; // last keeper of the key
    };
    std::vector<Chain> chains(capacity);
    struct Keeper {
        std::uint32_t khz;
        int slot;
        int next;
    };
    std::vector<Keeper> keepers;
    keepers.reserve(deletable.size());
    std::vector<int> keeperOf;
    for (std::size_t i = 0; i < deletable.size(); ++i) {
        const int tp = transponderOf[i];
        if (deletable[i] != kKept || tp >= transponders) {
            continue;
        }
        const core::TransponderRecord& t = db.transponder(tp);
        if (t.satellite() >= core::kSatelliteSlots || !listed[static_cast<std::size_t>(groupOf[tp])]) {
            continue;
        }
        const std::uint64_t key = static_cast<std::uint64_t>(identity[i]) |
                                  static_cast<std::uint64_t>(place[t.satellite()]) << 18 |
                                  static_cast<std::uint64_t>(t.polarization()) << 36;
        std::size_t h = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift);
        while (chains[h].head >= 0 && chains[h].key != key) {
            h = (h + 1) & (capacity - 1);
        }
        Chain& chain = chains[h];
        const std::uint32_t khz = t.frequency();
        // "Within 1 MHz" is no equivalence: the earliest keeper near enough wins, whatever lies between.
        int near = chain.head;
        while (near >= 0) {
            const Keeper& k = keepers[static_cast<std::size_t>(near)];
            if ((k.khz > khz ? k.khz - khz : khz - k.khz) <= 1000) {
                break;
            }
            near = k.next;
        }
        if (near >= 0) {
            if (keeperOf.empty()) {
                keeperOf.assign(deletable.size(), -1);
            }
            keeperOf[i] = keepers[static_cast<std::size_t>(near)].slot;
            deletable[i] = kDuplicate;
            continue;
        }
        const int added = static_cast<int>(keepers.size());
        keepers.push_back({khz, static_cast<int>(i), -1});
        if (chain.head < 0) {
            chain.key = key;
            chain.head = added;
        } else {
            keepers[static_cast<std::size_t>(chain.tail)].next = added;
        }
        chain.tail = added;
    }
    return keeperOf;
}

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
    // What the duplicates are told apart by besides their transponder: the service ID and the type (TV, radio,
    // anything else as data), taken while the record is at hand.
    std::vector<std::uint32_t> identity(options.cbCleanDup ? static_cast<std::size_t>(services) : 0);
    std::size_t deletableCount = 0;
    for (int i = 0; i < services; ++i) {
        const core::ServiceRecord& record = db.service(i);
        const int tp = record.transponderIndex();
        transponderOf[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(tp);
        if (tp < transponders) {
            ++first[static_cast<std::size_t>(tp) + 1];
            const bool doomed = CleanUp::shouldDelete(record, options);
            deletable[static_cast<std::size_t>(i)] = doomed ? kDoomed : kKept;
            deletableCount += doomed ? 1 : 0;
            if (!identity.empty()) {
                const int type = record.serviceType() == 1 || record.serviceType() == 2 ? record.serviceType() : 3;
                identity[static_cast<std::size_t>(i)] =
                    static_cast<std::uint32_t>(record.serviceId()) << 2 | static_cast<std::uint32_t>(type);
            }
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
    {
        std::array<std::size_t, core::kSatelliteSlots> sizes{};
        for (int t = 0; t < transponders; ++t) {
            if (const int sat = db.transponder(t).satellite(); sat < core::kSatelliteSlots) {
                ++sizes[static_cast<std::size_t>(sat)];
            }
        }
        for (std::size_t sat = 0; sat < sizes.size(); ++sat) {
            ofSatellite[sat].reserve(sizes[sat]);
        }
    }
    std::vector<int> byNumber;
    byNumber.reserve(static_cast<std::size_t>(transponders));
    std::vector<std::uint32_t> keys(static_cast<std::size_t>(transponders));
    for (int t = 0; t < transponders; ++t) {
        const core::TransponderRecord& r = db.transponder(t);
        if (r.satellite() < core::kSatelliteSlots) {
            ofSatellite[r.satellite()].push_back(t);
            keys[static_cast<std::size_t>(t)] = static_cast<std::uint32_t>(r.satellite()) << 16 | r.index();
        }
    }
    const auto key = [&](int t) { return keys[static_cast<std::size_t>(t)]; };
    // Ordered by satellite and number, table order among equals: each satellite's transponders in turn, sorted
    // by number where they are not in that order already (a satellite's transponders nearly always are).
    const auto byKey = [&](int a, int b) { return key(a) < key(b); };
    for (const std::vector<int>& ofOne : ofSatellite) {
        const auto from = static_cast<std::ptrdiff_t>(byNumber.size());
        byNumber.insert(byNumber.end(), ofOne.begin(), ofOne.end());
        if (!std::is_sorted(byNumber.begin() + from, byNumber.end(), byKey)) {
            std::stable_sort(byNumber.begin() + from, byNumber.end(), byKey);
        }
    }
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
    if (options.cbCleanDup) {
        d.keeperOf = findDuplicates(db, satellites, ofSatellite, groupOf, groupStart.size() - 1, transponderOf,
                                    identity, deletable);
        const std::size_t duplicates =
            static_cast<std::size_t>(std::count(deletable.begin(), deletable.end(), kDuplicate));
        deletableCount += duplicates;
        result.log.reserve(result.log.text().capacity() + duplicates * 160,
                           deletableCount + static_cast<std::size_t>(transponders) + 2 * result.satelliteCount + 1);
    }
    d.channels.reserve(deletableCount);
    std::vector<char> gone(static_cast<std::size_t>(services), 0);
    std::vector<char> holed(static_cast<std::size_t>(transponders), 0);
    std::vector<TransponderCaption> captions;
    std::vector<std::pair<SortKey, int>> keyed;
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
        keyed.clear();
        for (std::size_t p = 0; p < listed; ++p) {
            captions.emplace_back(db.transponder(all[p]));
            keyed.emplace_back(captions.back().key(), static_cast<int>(p));
        }
        // A transponder caption is shorter than a key: equal keys are equal captions, kept in table order.
        std::sort(keyed.begin(), keyed.end());
        // The texts of the channels one transponder ahead are asked for early: the scan reads the records in list
        // order, far apart in the table.
        const auto prefetch = [&](std::size_t j) {
            if (j >= keyed.size()) {
                return;
            }
            const int u = all[static_cast<std::size_t>(keyed[j].second)];
            for (int k = first[static_cast<std::size_t>(u)]; k < first[static_cast<std::size_t>(u) + 1]; ++k) {
                const int i = byTransponder[static_cast<std::size_t>(k)];
                if (deletable[static_cast<std::size_t>(i)]) {
                    const std::uint8_t* bytes = db.service(i).bytes.data();
                    __builtin_prefetch(bytes + core::ServiceRecord::kProviderOffset);
                    __builtin_prefetch(bytes + core::ServiceRecord::kNameOffset);
                    __builtin_prefetch(bytes + core::ServiceRecord::kNameOffset + core::ServiceRecord::kNameSize - 1);
                }
            }
        };
        prefetch(0);
        for (std::size_t j = 0; j < keyed.size(); ++j) {
            prefetch(j + 1);
            const int p = keyed[j].second;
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
                    const bool ascii = a.first.ascii && b.first.ascii;
                    if (ascii) {
                        if (const int k = SortKey::compare(a.first.key, b.first.key); k != 0) {
                            return k < 0;
                        }
                    }
                    const int c = ascii ? compareCaptionParts(a.first, b.first)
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
                    // Nearly always the listed transponder; else another of its number.
                    segmentOf = service.transponderIndex();
                    transponderSegment(
                        segment, segmentOf == t ? caption.view() : TransponderCaption(db.transponder(segmentOf)).view(),
                        satelliteName);
                }
                if (deletable[static_cast<std::size_t>(i)] == kDuplicate) {
                    const int keeper = d.keeperOf[static_cast<std::size_t>(i)];
                    logDeletion(log, service, result.deletedChannels, segment, &db.service(keeper), keeper);
                } else {
                    logDeletion(log, service, result.deletedChannels, segment);
                }
            }
        }
    }
    return d;
}

// The duplicates and their keepers into the result, and the stored favourite lists walked: entries of a
// duplicate go to its keeper or are dropped. The lists are numbered by slot since the preparation.
void mergeDuplicates(core::ChannelDatabase& db, const std::vector<int>& keeperOf, CleanResult& result) {
    for (std::size_t i = 0; i < keeperOf.size(); ++i) {
        if (keeperOf[i] >= 0) {
            result.duplicates.push_back({static_cast<int>(i), keeperOf[i]});
        }
    }
    result.deletedDuplicates = static_cast<int>(result.duplicates.size());
    const favourites::ServiceMerge merge(keeperOf);
    std::vector<int> entries;
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        core::FavouriteList list = db.favourites(k);
        const std::size_t n = std::min<std::size_t>(list.count(), list.length());
        entries.assign(n, -1);
        for (std::size_t e = 0; e < n; ++e) {
            const std::uint16_t v = list.entry(e);
            entries[e] = v == core::FavouriteList::kNoEntry ? -1 : v;
        }
        const std::vector<int> merged = merge.walk(entries);
        for (std::size_t e = 0; e < n; ++e) {
            if (merged[e] != entries[e]) {
                list.setEntry(e, merged[e] < 0 ? core::FavouriteList::kNoEntry : static_cast<std::uint16_t>(merged[e]));
            }
        }
    }
}

} // namespace

void CleanResult::applyTo(favourites::FavouriteWorkingLists& lists, const core::ChannelDatabase& db) const {
    if (!ok) {
        return;
    }
    if (!duplicates.empty()) {
        std::vector<int> keeperOf(static_cast<std::size_t>(duplicates.back().slot) + 1, -1);
        for (const DuplicateChannel& dup : duplicates) {
            keeperOf[static_cast<std::size_t>(dup.slot)] = dup.keeper;
        }
        // A keeper's row as the grids show it, read where the keeper is now; it keeps the scan's slot until the map
        // below moves it with the others.
        lists.mergeServices(favourites::ServiceMerge(std::move(keeperOf)), [&](int keeper) {
            favourites::FavouriteRow row = favourites::FavouriteRow::forService(db, change.services(keeper));
            row.slot = keeper;
            return row;
        });
    }
    if (!change.services.empty()) {
        lists.applySlotMap(change.services.newSlotOf());
    }
}

std::string CleanUp::duplicatesLine(int count) {
    return "*** Duplicate channels deleted: " + std::to_string(count);
}

bool CleanUp::shouldDelete(const core::ServiceRecord& s, const CleanOptions& options) {
    // A name of blanks and control characters only counts as empty. Read up to its first other character: the
    // name's end need not be found for that.
    const auto emptyName = [&s] {
        const std::uint8_t* name = &s.bytes[core::ServiceRecord::kNameOffset];
        for (std::size_t i = 0; i < core::ServiceRecord::kNameSize && name[i] != 0; ++i) {
            if (name[i] > 0x20) {
                return false;
            }
        }
        return true;
    };
    if (s.serviceId() == 0 || emptyName()) {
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
        if (!d.keeperOf.empty()) {
            mergeDuplicates(db, d.keeperOf, result);
        }
        if (options.cbCleanDup) {
            result.log.add(duplicatesLine(result.deletedDuplicates));
        }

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
