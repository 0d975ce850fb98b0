#include "views/DisplayOrder.h"

#include "views/ViewTexts.h"

#include <algorithm>
#include <charconv>

namespace orbedit::views {

namespace {

template <typename T> void addOnce(std::vector<T>& set, const T& value, std::size_t limit) {
    if (set.size() < limit && std::find(set.begin(), set.end(), value) == set.end()) {
        set.push_back(value);
    }
}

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

    for (int slot = 0; slot < count; ++slot) {
        const core::ServiceRecord& s = db.service(slot);
        const ServicePlace place = placeOf(db, s);
        if (place.satellite >= 0) {
            addOnce(catalog.satellites, place.satellite, ViewCatalog::kMaxSatellites);
        }
        if (filter.satellite != ViewFilter::kAllSatellites && place.satellite != filter.satellite) {
            continue;
        }
        const std::string provider = catalogueProvider(s);
        if (!provider.empty()) {
            addOnce(catalog.providers, provider, ViewCatalog::kMaxProviders);
        }
        addOnce(catalog.languages, catalogueLanguage(s), ViewCatalog::kMaxLanguages);
        for (int i = 0; i < 4; ++i) {
            if (s.caSystem(i) != 0) {
                addOnce(catalog.caSystems, static_cast<int>(s.caSystem(i)), ViewCatalog::kMaxCaSystems);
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

} // namespace orbedit::views
