#include "core/ModelConversion.h"

#include "core/TemplateDatabase.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace orbedit::core {

namespace {

// 138 zero bytes, then only the fields the receivers of every model understand alike.
ServiceRecord convertedService(const ServiceRecord& s) {
    ServiceRecord r;
    r.setIndex(s.index());
    r.setTransponderIndex(s.transponderIndex());
    r.setServiceId(s.serviceId());
    r.setVideoPid(s.videoPid());
    r.setAudioPid(s.audioPid());
    r.setPcrPid(s.pcrPid());
    r.setServiceType(s.serviceType());
    // The CA codes up to the first free one; what follows a zero is not a code.
    for (int j = 0; j < 4; ++j) {
        r.setCaSystem(j, s.caSystem(j));
        if (s.caSystem(j) == 0) {
            break;
        }
    }
    // The texts are copied as the fields hold them, up to their first zero byte.
    constexpr std::size_t kProvider = ServiceRecord::kProviderOffset;
    constexpr std::size_t kName = ServiceRecord::kNameOffset;
    constexpr std::size_t kLanguage = ServiceRecord::kLanguageOffset;
    writeField(&r.bytes[kProvider], ServiceRecord::kProviderSize,
               readField(&s.bytes[kProvider], ServiceRecord::kProviderSize));
    writeField(&r.bytes[kName], ServiceRecord::kNameSize, readField(&s.bytes[kName], ServiceRecord::kNameSize));
    writeField(&r.bytes[kLanguage], ServiceRecord::kLanguageSize,
               readField(&s.bytes[kLanguage], ServiceRecord::kLanguageSize));
    // Each audio entry loses its fourth byte.
    for (int e = 0; e < ServiceRecord::kAudioEntries; ++e) {
        const std::size_t at =
            ServiceRecord::kAudioOffset + ServiceRecord::kAudioEntrySize * static_cast<std::size_t>(e);
        std::memcpy(&r.bytes[at], &s.bytes[at], 3);
    }
    r.setFlags(s.flags() & 0x03);
    return r;
}

int countInUse(const ChannelDatabase& db) {
    int n = 0;
    for (int s = 0; s < kSatelliteSlots; ++s) {
        n += db.satellite(s).inUse() ? 1 : 0;
    }
    return n;
}

// Whether compaction, favourites remap and renumbering would leave the tables the conversion reads as they are.
bool isNormalised(const ChannelDatabase& db) {
    for (int t = 0; t < db.transponderCount(); ++t) {
        if (db.transponder(t).satellite() == TransponderRecord::kDeleted) {
            return false;
        }
    }
    // Compaction maps every reference below 3500 through its slot map, so one past the table would change.
    for (int s = 0; s < db.serviceCount(); ++s) {
        const ServiceRecord& r = db.service(s);
        if (r.index() != s ||
            (r.transponderIndex() >= db.transponderCount() && r.transponderIndex() < kMaxTransponders)) {
            return false;
        }
    }
    for (int k = 0; k < kFavouriteListCount; ++k) {
        const FavouriteList list = db.favourites(k);
        if (list.count() > list.length()) {
            return false;
        }
        for (std::size_t i = 0; i < list.count(); ++i) {
            if (list.entry(i) >= db.serviceCount()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

ConversionPanel ConversionPanel::forSource(ReceiverModel source) {
    ConversionPanel p;
    p.options = {Option{"rgC1", "Model LUMEN/ LUMEN E", ReceiverModel::Model1},
                 Option{"rgC2", "Model TQ3/TQ2/VX9", ReceiverModel::Model2},
                 Option{"rgC3", "Model TQ2S PLUS", ReceiverModel::Model3}};
    for (Option& o : p.options) {
        o.visible = o.model != source;
    }
    return p;
}

std::optional<ReceiverModel> ModelConversion::resolveTarget(std::optional<ReceiverModel> choice,
                                                            ReceiverModel previous) {
    if (choice && *choice != ReceiverModel::None) {
        return choice;
    }
    if (previous != ReceiverModel::None) {
        return previous;
    }
    return std::nullopt;
}

Notice ModelConversion::outputRefused() {
    return {NoticeKind::Error, "Niveau[9] : Ne peut créer le nouveau fichier ZCN.", "Erreur",
            "Erreur de création de fichier."};
}

ModelConversionResult ModelConversion::convert(const ChannelDatabase& source, ReceiverModel target) {
    ModelConversionResult result;
    static_cast<ModelConversionReport&>(result) = convertInto(result.database, source, target);
    return result;
}

ModelConversionReport ModelConversion::convertInto(ChannelDatabase& dst, const ChannelDatabase& source,
                                                   ReceiverModel target, const ConversionProgress& progress) {
    // Told every so many records: often enough for a bar, rarely enough to cost nothing.
    constexpr std::size_t kProgressEvery = 256;
    const auto report = [&progress](ConversionTable table, std::size_t done, std::size_t total) {
        if (progress) {
            progress(table, static_cast<int>(done), static_cast<int>(total));
        }
    };
    // The source is used as it is when its load-time normalisation has nothing to change; a copy is normalised
    // otherwise.
    std::optional<ChannelDatabase> normalised;
    if (!isNormalised(source)) {
        normalised.emplace(source);
        normalised->normalise();
    }
    const ChannelDatabase& src = normalised ? *normalised : source;
    const int satelliteCount = countInUse(src);
    ModelConversionReport result;
    TemplateDatabase::loadInto(target, DatabaseRole::Main, dst);

    const std::size_t capacity = serviceCapacity(target);
    dst.clearServices();
    const std::size_t services = std::min<std::size_t>(src.serviceCount(), capacity);
    for (std::size_t i = 0; i < services; ++i) {
        dst.putService(static_cast<int>(i), convertedService(src.service(static_cast<int>(i))));
        if (i % kProgressEvery == 0) {
            report(ConversionTable::Services, i, services);
        }
    }
    dst.setServiceCount(static_cast<std::uint16_t>(services));
    report(ConversionTable::Services, services, services);
    result.droppedServices = src.serviceCount() - services;

    // Transponders keep their slots, so the services' references stay valid. Bits 6-7 of the tuning byte and the
    // reserved bytes are the target slot's own.
    for (int t = 0; t < src.transponderCount(); ++t) {
        const TransponderRecord& s = src.transponder(t);
        TransponderRecord& d = dst.transponder(t);
        d.setFrequency(s.frequency());
        d.setSymbolRate(s.symbolRate());
        d.setSatellite(s.satellite());
        d.setIndex(s.index());
        d.setTuning(static_cast<std::uint8_t>((d.tuning() & 0xC0) | (s.tuning() & 0x3F)));
        if (t % static_cast<int>(kProgressEvery) == 0) {
            report(ConversionTable::Transponders, static_cast<std::size_t>(t),
                   static_cast<std::size_t>(src.transponderCount()));
        }
    }
    dst.setTransponderCount(src.transponderCount());
    dst.compactTransponders();
    report(ConversionTable::Transponders, static_cast<std::size_t>(dst.transponderCount()),
           static_cast<std::size_t>(dst.transponderCount()));

    // Satellites: bytes 26-27 and 37-39 stay as the target's empty file has them (placeholders of models 2 and 3).
    for (int i = 0; i < satelliteCount; ++i) {
        const SatelliteRecord s = src.satellite(i);
        SatelliteRecord d = dst.satellite(i);
        d.setInUse(true);
        d.setDirection(1);
        d.setIndex(s.index());
        d.setPosition(s.position());
        d.setLnbLowFreq(s.lnbLowFreq());
        d.setLnbHighFreq(s.lnbHighFreq());
        std::memcpy(&d.bytes[28], &s.bytes[28], 6);
        d.setFlags(static_cast<std::uint8_t>(0x01 | (s.flags() & 0xFE)));
        d.setDish(s.dish());
        d.setName(s.name());
        dst.setSatellite(i, d);
    }
    dst.compactTransponders();
    report(ConversionTable::Satellites, static_cast<std::size_t>(satelliteCount),
           static_cast<std::size_t>(satelliteCount));

    // The lists still name the source's service numbers; the remap turns them into slots and drops the entries of
    // services the target could not take.
    std::size_t entriesCopied = 0;
    for (int k = 0; k < kFavouriteListCount; ++k) {
        const FavouriteList from = src.favourites(k);
        if (from.count() == 0) {
            continue;
        }
        FavouriteList to = dst.favourites(k);
        const std::size_t n = std::min<std::size_t>(from.count(), to.length());
        for (std::size_t i = 0; i < n; ++i) {
            to.setEntry(i, from.entry(i));
        }
        to.setTitle(from.title());
        to.setCount(static_cast<std::uint16_t>(n));
        result.droppedFavourites += from.count() - n;
        entriesCopied += n;
    }
    dst.remapFavourites();
    dst.countSatellites();
    std::size_t entriesKept = 0;
    for (int k = 0; k < kFavouriteListCount; ++k) {
        if (src.favourites(k).count() != 0) {
            entriesKept += dst.favourites(k).count();
        }
    }
    result.droppedFavourites += entriesCopied - entriesKept;
    return result;
}

} // namespace orbedit::core
