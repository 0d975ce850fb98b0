#include "views/DisplayOrder.h"

#include "core/SlotMap.h"
#include "views/ViewTexts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace orbedit::views {

namespace {

constexpr std::string_view kOthers = "Autres";
constexpr std::string_view kUndefinedLanguage = "aud";

// A record's text field (at most 24 bytes, no zero byte inside) packed into words: compared and hashed as
// numbers, without copying or calling memcmp for every service.
struct PackedText {
    std::array<std::uint64_t, 3> words{};
    static constexpr std::size_t kBytes = sizeof(words);

    static PackedText of(std::string_view text) {
        PackedText p;
        std::memcpy(p.words.data(), text.data(), std::min(text.size(), kBytes));
        return p;
    }
    // Word by word: the library's array comparison calls memcmp, which costs more than the words.
    friend bool operator==(const PackedText& a, const PackedText& b) {
        return ((a.words[0] ^ b.words[0]) | (a.words[1] ^ b.words[1]) | (a.words[2] ^ b.words[2])) == 0;
    }
};

// A text field of a record, read as whole words straight from the record: the text is what comes before the
// first zero byte, the bytes after it are masked off. `Words` words are read from the field's start, which
// must lie within the record (they may run past the field; those bytes are cleared).
template <std::size_t Size, std::size_t Words> struct RecordField {
    static_assert(Size <= Words * 8 && Words <= 3);
    std::string_view text;
    PackedText packed;

    explicit RecordField(const std::uint8_t* field) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        std::size_t length = Size;
        for (std::size_t i = 0; i < Words; ++i) {
            std::uint64_t w = 0;
            std::memcpy(&w, field + 8 * i, 8);
            packed.words[i] = w;
            // The lowest byte flagged is the first zero byte of the word (little-endian words).
            const std::uint64_t zeros = (w - kOnes) & ~w & kHighs;
            if (zeros != 0) {
                length = std::min(length, 8 * i + static_cast<std::size_t>(std::countr_zero(zeros)) / 8);
                break;
            }
        }
        for (std::size_t i = 0; i < Words; ++i) {
            const std::size_t from = 8 * i;
            if (length <= from) {
                packed.words[i] = 0;
            } else if (length < from + 8) {
                packed.words[i] &= (std::uint64_t{1} << (8 * (length - from))) - 1;
            }
        }
        text = {reinterpret_cast<const char*>(field), length};
    }
};
using ProviderField = RecordField<core::ServiceRecord::kProviderSize, 3>;
using LanguageField = RecordField<core::ServiceRecord::kLanguageSize, 1>;
static_assert(core::ServiceRecord::kProviderOffset + 24 <= core::ServiceRecord::kSize);
static_assert(core::ServiceRecord::kLanguageOffset + 8 <= core::ServiceRecord::kSize);
static_assert(std::endian::native == std::endian::little);

// Multiplicative hashing: the three words mixed in parallel, the table indexed by the top bits.
std::uint64_t hashOf(const PackedText& p) {
    return p.words[0] * 0x9E3779B97F4A7C15ULL + p.words[1] * 0xBF58476D1CE4E5B9ULL +
           (p.words[2] ^ (p.words[0] >> 29)) * 0x94D049BB133111EBULL;
}

// The texts of one catalogue set, each added the first time it is met. The texts met are kept in a small open
// addressing table (indices into the set, linear probing) sized for the set's limit: the base pass looks up
// nearly every service, so a lookup must not chase nodes.
class TextSet {
public:
    TextSet(std::vector<std::string>& set, std::size_t limit) : m_set(set), m_limit(limit) {
        std::size_t size = 16;
        m_shift = 60;
        while (size < 2 * limit) {
            size *= 2;
            --m_shift;
        }
        m_table.assign(size, kEmpty);
        m_packed.reserve(limit);
    }
    // `packed` is PackedText::of(value). Returns whether the value is new to the set.
    bool add(std::string_view value, const PackedText& packed) {
        if (m_set.size() >= m_limit) {
            return false;
        }
        if (value.size() > PackedText::kBytes) {
            // Longer than any record field: compared as text.
            if (std::find(m_set.begin(), m_set.end(), value) == m_set.end()) {
                m_set.emplace_back(value);
                return true;
            }
            return false;
        }
        const std::size_t mask = m_table.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hashOf(packed) >> m_shift);; i = (i + 1) & mask) {
            const std::uint32_t at = m_table[i];
            if (at == kEmpty) {
                insert(i, value, packed);
                return true;
            }
            if (m_packed[at] == packed) {
                return false;
            }
        }
    }

private:
    // Out of the lookup's way: a set takes a few hundred texts while the pass looks up thousands.
    [[gnu::noinline]] void insert(std::size_t at, std::string_view value, const PackedText& packed) {
        m_table[at] = static_cast<std::uint32_t>(m_packed.size());
        m_packed.push_back(packed);
        m_set.emplace_back(value);
    }

    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    std::vector<std::string>& m_set;
    std::size_t m_limit;
    std::vector<std::uint32_t> m_table; // index into m_packed, or kEmpty
    int m_shift = 60;                   // 64 less the bits of a table index
    std::vector<PackedText> m_packed;
};

bool hasCaSystem(const core::ServiceRecord& s, int code) {
    for (int i = 0; i < 4; ++i) {
        if (s.caSystem(i) == code) {
            return true;
        }
    }
    return false;
}

} // namespace

void ViewCatalog::clear() {
    satellites.clear();
    providers.clear();
    languages.clear();
    caSystems.clear();
    satelliteFirst.clear();
    providerFirst.clear();
    languageFirst.clear();
    caSystemFirst.clear();
}

std::string catalogueProvider(const core::ServiceRecord& service) {
    const std::string name = service.providerName();
    if (name.empty()) {
        return {};
    }
    return startsWithLetter(name) ? name : std::string("Autres");
}

std::string catalogueLanguage(const core::ServiceRecord& service) {
    const std::string code = service.language();
    return startsWithLetter(code) ? code : std::string("aud");
}

void RebuildDisplayOrder(const core::ChannelDatabase& db, const ViewFilter& filter, DisplayOrder& order,
                         ViewCatalog& catalog) {
    std::vector<int>& slots = order.mutableSlots();
    slots.clear();
    catalog.clear();
    const int capacity = static_cast<int>(db.serviceCapacity());
    const int count = std::min<int>(db.serviceCount(), capacity);
    slots.reserve(count);

    // The base pass runs over every service after each option change: it reads the text fields in place
    // and remembers the last set entry it met, since neighbouring services mostly share provider and language.
    std::array<bool, core::kSatelliteSlots> satelliteMet{};
    std::array<bool, 256> caMet{};
    TextSet providers(catalog.providers, ViewCatalog::kMaxProviders);
    TextSet languages(catalog.languages, ViewCatalog::kMaxLanguages);
    // Neighbouring services mostly share provider and language: the last ones met are not looked up again.
    std::optional<PackedText> lastProvider;
    std::optional<PackedText> lastLanguage;
    const PackedText others = PackedText::of(kOthers);
    const PackedText undefinedLanguage = PackedText::of(kUndefinedLanguage);
    for (int slot = 0; slot < count; ++slot) {
        const core::ServiceRecord& s = db.service(slot);
        const ServicePlace place = placeOf(db, s);
        if (place.satellite >= 0 && !satelliteMet[place.satellite] &&
            catalog.satellites.size() < ViewCatalog::kMaxSatellites) {
            satelliteMet[place.satellite] = true;
            catalog.satellites.push_back(place.satellite);
            catalog.satelliteFirst.push_back(slot);
        }
        if (filter.satellite != ViewFilter::kAllSatellites && place.satellite != filter.satellite) {
            continue;
        }
        const ProviderField provider(&s.bytes[core::ServiceRecord::kProviderOffset]);
        if (!provider.text.empty()) {
            const bool letter = startsWithLetter(provider.text);
            const PackedText& packed = letter ? provider.packed : others;
            if (packed != lastProvider) {
                if (providers.add(letter ? provider.text : kOthers, packed)) {
                    catalog.providerFirst.push_back(slot);
                }
                lastProvider = packed;
            }
        }
        const LanguageField language(&s.bytes[core::ServiceRecord::kLanguageOffset]);
        const bool letter = startsWithLetter(language.text);
        const PackedText& packed = letter ? language.packed : undefinedLanguage;
        if (packed != lastLanguage) {
            if (languages.add(letter ? language.text : kUndefinedLanguage, packed)) {
                catalog.languageFirst.push_back(slot);
            }
            lastLanguage = packed;
        }
        for (int i = 0; i < 4; ++i) {
            const int code = s.caSystem(i);
            if (code != 0 && !caMet[code] && catalog.caSystems.size() < ViewCatalog::kMaxCaSystems) {
                caMet[code] = true;
                catalog.caSystems.push_back(code);
                catalog.caSystemFirst.push_back(slot);
            }
        }
        slots.push_back(slot);
    }

    const auto keep = [&](auto pred) {
        slots.erase(std::remove_if(slots.begin(), slots.end(), [&](int slot) { return !pred(db.service(slot)); }),
                    slots.end());
    };
    switch (filter.kind) {
    case KindNameAsc:
    case KindNameDesc: {
        std::vector<std::pair<std::string, int>> keyed;
        keyed.reserve(slots.size());
        for (int slot : slots) {
            keyed.emplace_back(upperAscii(db.service(slot).serviceName()), slot);
        }
        const bool asc = filter.kind == KindNameAsc;
        std::stable_sort(keyed.begin(), keyed.end(),
                         [asc](const auto& a, const auto& b) { return asc ? a.first < b.first : b.first < a.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            slots[i] = keyed[i].second;
        }
        break;
    }
    case KindFreeToAir:
        keep([](const core::ServiceRecord& s) { return !s.scrambled(); });
        break;
    case KindScrambled:
        keep([](const core::ServiceRecord& s) { return s.scrambled(); });
        break;
    case KindCaSystem: {
        keep([](const core::ServiceRecord& s) { return s.scrambled(); });
        if (!filter.text.empty()) {
            int code = -1;
            std::from_chars(filter.text.data(), filter.text.data() + filter.text.size(), code);
            keep([code](const core::ServiceRecord& s) { return hasCaSystem(s, code); });
        }
        break;
    }
    case KindProvider:
        if (!filter.text.empty()) {
            keep([&](const core::ServiceRecord& s) {
                const std::string name = s.providerName();
                return (name.empty() ? std::string("Autres") : name) == filter.text;
            });
        }
        break;
    case KindLanguage:
        if (!filter.text.empty()) {
            const std::string wanted = filter.text.substr(0, 3);
            keep([&](const core::ServiceRecord& s) {
                const std::string code = s.language();
                return (code.empty() ? std::string("???") : code).substr(0, 3) == wanted;
            });
        }
        break;
    case KindLocked:
        keep([](const core::ServiceRecord& s) { return s.locked(); });
        break;
    default:
        break;
    }
}

namespace {

// One set of the catalogue with its first meetings: the entries whose first meeting left are looked for again.
// `Key` is how the look compares an entry with what a service carries: the entry itself, or its text packed.
template <typename Value, typename Key> struct CatalogueSet {
    CatalogueSet(std::vector<Value>& e, std::vector<int>& f, std::size_t l, const Key* s = nullptr)
        : entries(e), firsts(f), limit(l), standIn(s) {}

    std::vector<Value>& entries;
    std::vector<int>& firsts;
    std::size_t limit;
    // Texts: the entry that stands for every text not starting with a letter ("Autres"), if the set has one.
    const Key* standIn;
    std::size_t looked = 0; // entries still looked for
    // Texts: the indices and keys of the entries looked for, and what a field's first word must hold under a mask
    // to spell each. Numbers (satellite slots, CA codes, all below 256): by number, the index of the entry looked
    // for, or -1.
    std::vector<std::size_t> lost;
    std::vector<Key> lostKeys;
    std::vector<std::uint64_t> lostMasks;
    std::vector<int> lostAt;

    void lose(std::size_t j, Key key) {
        firsts[j] = -1;
        ++looked;
        if constexpr (std::is_same_v<Key, int>) {
            lostAt.resize(256, -1);
            lostAt[static_cast<std::size_t>(key) & 0xFF] = static_cast<int>(j);
        } else {
            // A text shorter than a word is spelt by its bytes and the zero after them; a longer one by its first
            // eight bytes. The stand-in may come from any text: its mask lets every word through.
            const std::size_t length = entries[j].size();
            std::uint64_t mask = length >= 7 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (length + 1))) - 1;
            if (standIn != nullptr && key == *standIn) {
                mask = 0;
            }
            lost.push_back(j);
            lostKeys.push_back(key);
            lostMasks.push_back(mask);
        }
    }
    bool looking() const { return looked != 0; }
    // Texts: whether a field whose first eight bytes are `head` may hold an entry still looked for. When it says
    // no, the field need not be read further.
    bool mayMeet(std::uint64_t head) const {
        for (std::size_t j = 0; j < lost.size(); ++j) {
            if ((head & lostMasks[j]) == (lostKeys[j].words[0] & lostMasks[j])) {
                return true;
            }
        }
        return false;
    }
    // The entry `key` stands for, when it is one still looked for: it is first met at `slot`.
    void meet(const Key& key, int slot) {
        if constexpr (std::is_same_v<Key, int>) {
            const auto at = static_cast<std::size_t>(key);
            if (at < lostAt.size() && lostAt[at] >= 0) {
                firsts[static_cast<std::size_t>(lostAt[at])] = slot;
                lostAt[at] = -1;
                --looked;
            }
        } else {
            for (std::size_t j = 0; j < lost.size(); ++j) {
                if (lostKeys[j] == key) {
                    firsts[lost[j]] = slot;
                    lost[j] = lost.back();
                    lost.pop_back();
                    lostKeys[j] = lostKeys.back();
                    lostKeys.pop_back();
                    lostMasks[j] = lostMasks.back();
                    lostMasks.pop_back();
                    --looked;
                    return;
                }
            }
        }
    }
    // Entries that were not met again leave; the others take their place in the order of first meeting.
    // `within` orders entries first met at the same slot (CA systems of one service).
    template <typename Within> void settle(const Within& within) {
        std::vector<std::size_t> order;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            if (firsts[j] >= 0) {
                order.push_back(j);
            }
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return firsts[a] != firsts[b] ? firsts[a] < firsts[b]
                                          : within(entries[a], firsts[a]) < within(entries[b], firsts[b]);
        });
        std::vector<Value> e;
        std::vector<int> f;
        e.reserve(order.size());
        f.reserve(order.size());
        for (const std::size_t j : order) {
            e.push_back(std::move(entries[j]));
            f.push_back(firsts[j]);
        }
        entries = std::move(e);
        firsts = std::move(f);
    }
};

} // namespace

CatalogueFollow catalogueFollowsMoves(const core::ChannelDatabase& db, const std::vector<int>& moved, int oldCount,
                                      ViewCatalog& catalog, int deletedSatellite) {
    // An added service may bring a new entry or an earlier first meeting: each is looked up among the entries,
    // which is worth it for a few services only.
    const int count = std::min<int>(db.serviceCount(), static_cast<int>(db.serviceCapacity()));
    if (count - oldCount > kMostAddedFollowed) {
        // At least this many came, whatever stayed.
        return CatalogueFollow::Rebuild;
    }
    const auto newSlot = [&](int old) { return old < static_cast<int>(moved.size()) ? moved[old] : old; };
    std::vector<char> kept(static_cast<std::size_t>(std::max(count, 0)), 0);
    int lastNew = -1;
    for (int o = 0; o < oldCount; ++o) {
        const int n = newSlot(o);
        if (n == core::SlotMap::kRemoved) {
            continue;
        }
        // The services that stayed must keep their order among themselves.
        if (n <= lastNew || n >= count) {
            return CatalogueFollow::Rebuild;
        }
        lastNew = n;
        kept[static_cast<std::size_t>(n)] = 1;
    }
    std::vector<int> added;
    for (int n = 0; n < count; ++n) {
        if (!kept[static_cast<std::size_t>(n)]) {
            if (static_cast<int>(added.size()) == kMostAddedFollowed) {
                return CatalogueFollow::Rebuild;
            }
            added.push_back(n);
        }
    }
    ViewCatalog next = catalog;
    bool mended = false;
    if (deletedSatellite >= 0) {
        // The deleted satellite's services left with it: its entry goes, the satellites after it are one lower.
        for (std::size_t j = 0; j < next.satellites.size();) {
            int& sat = next.satellites[j];
            mended = mended || sat >= deletedSatellite;
            if (sat == deletedSatellite) {
                next.satellites.erase(next.satellites.begin() + static_cast<std::ptrdiff_t>(j));
                next.satelliteFirst.erase(next.satelliteFirst.begin() + static_cast<std::ptrdiff_t>(j));
                continue;
            }
            if (sat > deletedSatellite) {
                --sat;
            }
            ++j;
        }
    }
    // Every satellite slot fits in the set: none is ever left out.
    static_assert(ViewCatalog::kMaxSatellites >= static_cast<std::size_t>(core::kSatelliteSlots));
    CatalogueSet<int, int> satellites{next.satellites, next.satelliteFirst, std::numeric_limits<std::size_t>::max()};
    const PackedText others = PackedText::of(kOthers);
    const PackedText undefinedLanguage = PackedText::of(kUndefinedLanguage);
    CatalogueSet<std::string, PackedText> providers{next.providers, next.providerFirst, ViewCatalog::kMaxProviders,
                                                    &others};
    CatalogueSet<std::string, PackedText> languages{next.languages, next.languageFirst, ViewCatalog::kMaxLanguages,
                                                    &undefinedLanguage};
    CatalogueSet<int, int> caSystems{next.caSystems, next.caSystemFirst, ViewCatalog::kMaxCaSystems};
    // The earliest first meeting that left: the lost entries are looked for again from the first service that
    // stayed after it (those before it stayed and did not carry them, or came and are looked at as well).
    int firstLost = oldCount;
    const auto follow = [&](auto& set, const auto& keyOf) {
        for (std::size_t j = 0; j < set.firsts.size(); ++j) {
            const int old = set.firsts[j];
            const int n = old < oldCount ? newSlot(old) : core::SlotMap::kRemoved;
            if (n >= 0) {
                set.firsts[j] = n;
            } else {
                // The first meeting left: the entry is met again further on, or leaves.
                set.lose(j, keyOf(set.entries[j]));
                firstLost = std::min(firstLost, std::max(old, 0));
            }
        }
        // A full set left out entries the rebuild may now take in.
        return !set.looking() || set.entries.size() < set.limit;
    };
    const auto itself = [](int v) { return v; };
    const auto packed = [](const std::string& text) { return PackedText::of(text); };
    if (!follow(satellites, itself) || !follow(providers, packed) || !follow(languages, packed) ||
        !follow(caSystems, itself)) {
        return CatalogueFollow::Rebuild;
    }
    mended = mended || satellites.looking() || providers.looking() || languages.looking() || caSystems.looking();
    int lookFrom = count;
    for (int o = firstLost; o < oldCount; ++o) {
        if (newSlot(o) >= 0) {
            lookFrom = newSlot(o);
            break;
        }
    }
    if (!added.empty()) {
        lookFrom = std::min(lookFrom, added.front());
    }
    // Read as the base pass reads them, and only what is still looked for.
    for (int slot = lookFrom; slot < count; ++slot) {
        const bool sats = satellites.looking();
        const bool provs = providers.looking();
        const bool langs = languages.looking();
        const bool cas = caSystems.looking();
        if (!sats && !provs && !langs && !cas) {
            break;
        }
        const core::ServiceRecord& s = db.service(slot);
        if (sats) {
            if (const int sat = placeOf(db, s).satellite; sat >= 0) {
                satellites.meet(sat, slot);
            }
        }
        if (provs) {
            // Most services carry none of the providers looked for, which their first word tells.
            const std::uint8_t* field = &s.bytes[core::ServiceRecord::kProviderOffset];
            std::uint64_t head = 0;
            std::memcpy(&head, field, sizeof head);
            if (providers.mayMeet(head)) {
                const ProviderField p(field);
                if (!p.text.empty()) {
                    providers.meet(startsWithLetter(p.text) ? p.packed : others, slot);
                }
            }
        }
        if (langs) {
            const LanguageField l(&s.bytes[core::ServiceRecord::kLanguageOffset]);
            languages.meet(startsWithLetter(l.text) ? l.packed : undefinedLanguage, slot);
        }
        if (cas) {
            // The four codes are one byte each: a free-to-air service has none.
            std::uint32_t codes = 0;
            std::memcpy(&codes, &s.bytes[core::ServiceRecord::kCaSystemsOffset], sizeof codes);
            for (int i = 0; codes != 0 && i < 4; ++i) {
                if (const int code = s.caSystem(i); code != 0) {
                    caSystems.meet(code, slot);
                }
            }
        }
    }
    const auto noTie = [](const auto&, int) { return 0; };
    satellites.settle(noTie);
    providers.settle(noTie);
    languages.settle(noTie);
    // CA systems first met in one service are listed in the order the service names them.
    caSystems.settle([&db](int code, int slot) {
        const core::ServiceRecord& s = db.service(slot);
        int i = 0;
        while (i < 4 && s.caSystem(i) != code) {
            ++i;
        }
        return i;
    });
    // An added service is harmless when every entry it would be gathered under is met before it, or at it when
    // the look above found it there.
    const auto metBefore = [](const auto& entries, const std::vector<int>& firsts, const auto& value, int slot) {
        const auto it = std::find(entries.begin(), entries.end(), value);
        return it != entries.end() && firsts[static_cast<std::size_t>(it - entries.begin())] <= slot;
    };
    for (const int slot : added) {
        const core::ServiceRecord& s = db.service(slot);
        const ServicePlace place = placeOf(db, s);
        if (place.satellite >= 0 && !metBefore(next.satellites, next.satelliteFirst, place.satellite, slot)) {
            return CatalogueFollow::Rebuild;
        }
        const std::string provider = catalogueProvider(s);
        if (!provider.empty() && !metBefore(next.providers, next.providerFirst, provider, slot)) {
            return CatalogueFollow::Rebuild;
        }
        if (!metBefore(next.languages, next.languageFirst, catalogueLanguage(s), slot)) {
            return CatalogueFollow::Rebuild;
        }
        for (int i = 0; i < 4; ++i) {
            const int code = s.caSystem(i);
            if (code != 0 && !metBefore(next.caSystems, next.caSystemFirst, code, slot)) {
                return CatalogueFollow::Rebuild;
            }
        }
    }
    catalog = std::move(next);
    return mended ? CatalogueFollow::Mended : CatalogueFollow::Kept;
}

} // namespace orbedit::views
