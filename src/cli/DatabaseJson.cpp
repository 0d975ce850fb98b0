/*
 * Renders a ChannelDatabase as a QJsonObject and as a plain-text summary. Names, providers,
 * languages and favourite titles are held as CP-1252 bytes and are turned into UTF-8 first. The
 * JSON records each entry's slot number and lists satellites, transponders, services and favourite
 * lists in slot order.
 */
#include "cli/DatabaseJson.h"

#include "core/Text.h"

#include <QJsonArray>

#include <sstream>

namespace orbedit::cli {

namespace {

QString text(const std::string& raw) {
    return QString::fromStdString(core::cp1252ToUtf8(raw));
}

} // namespace

QJsonObject databaseToJson(const core::ChannelDatabase& db) {
    QJsonArray satellites;
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        const core::SatelliteRecord r = db.satellite(s);
        // Unused satellite slots are skipped, so the slot numbers in the array may have gaps.
        if (!r.inUse()) {
            continue;
        }
        satellites.append(QJsonObject{{"slot", s},
                                      {"name", text(r.name())},
                                      {"position", r.position()},
                                      {"direction", r.direction()},
                                      {"lnbType", r.lnbType()},
                                      {"lnbLowFreq", r.lnbLowFreq()},
                                      {"lnbHighFreq", r.lnbHighFreq()},
                                      {"diseqcType", r.diseqcType()},
                                      {"diseqcPort", r.diseqcPort()},
                                      {"index", r.index()},
                                      {"flags", r.flags()},
                                      {"dish", r.dish()}});
    }
    QJsonArray transponders;
    // Every transponder and service slot below its count is written.
    for (int t = 0; t < db.transponderCount(); ++t) {
        const core::TransponderRecord& r = db.transponder(t);
        transponders.append(QJsonObject{{"slot", t},
                                        {"satellite", r.satellite()},
                                        {"index", r.index()},
                                        {"frequency", static_cast<qint64>(r.frequency())},
                                        {"symbolRate", r.symbolRate()},
                                        {"fec", r.fec()},
                                        {"polarization", r.polarization()},
                                        {"tuning", r.tuning()}});
    }
    QJsonArray services;
    for (int s = 0; s < db.serviceCount(); ++s) {
        const core::ServiceRecord& r = db.service(s);
        QJsonArray ca;
        // Four CA systems are written for each service, whatever their values.
        for (int i = 0; i < 4; ++i) {
            ca.append(r.caSystem(i));
        }
        services.append(QJsonObject{{"slot", s},
                                    {"index", r.index()},
                                    {"name", text(r.serviceName())},
                                    {"provider", text(r.providerName())},
                                    {"language", text(r.language())},
                                    {"type", r.serviceType()},
                                    {"transponder", r.transponderIndex()},
                                    {"serviceId", r.serviceId()},
                                    {"videoPid", r.videoPid()},
                                    {"audioPid", r.audioPid()},
                                    {"pcrPid", r.pcrPid()},
                                    {"locked", r.locked()},
                                    {"scrambled", r.scrambled()},
                                    {"caSystems", ca},
                                    {"flags", r.flags()}});
    }
    QJsonArray favourites;
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        const core::FavouriteList list = db.favourites(k);
        QJsonArray entries;
        // Stops at whichever is smaller: a count of 5 with a length of 3 writes 3 entries.
        for (std::size_t i = 0; i < list.count() && i < list.length(); ++i) {
            entries.append(list.entry(i));
        }
        // Each list appears even when empty, so the array always holds kFavouriteListCount
        // objects.
        favourites.append(QJsonObject{{"title", text(list.title())}, {"entries", entries}});
    }
    // The model is written as its number, through modelNumber.
    return QJsonObject{{"model", core::modelNumber(db.model())},
                       {"satellites", satellites},
                       {"transponders", transponders},
                       {"services", services},
                       {"favourites", favourites}};
}

std::string databaseSummary(const core::ChannelDatabase& db) {
    std::ostringstream out;
    int tv = 0;
    int radio = 0;
    int data = 0;
    // Type 1 counts as TV, 2 as radio and 3 as data; any other type appears only in the total.
    for (int s = 0; s < db.serviceCount(); ++s) {
        const int type = db.service(s).serviceType();
        tv += type == 1;
        radio += type == 2;
        data += type == 3;
    }
    // substr(1) drops the first character of the caption suffix.
    out << "Model:        " << core::modelNumber(db.model()) << " (" << core::modelCaptionSuffix(db.model()).substr(1)
        << ")\n";
    // int() makes the count print as a number even if satelliteCount returns a character-sized
    // type.
    out << "Satellites:   " << int(db.satelliteCount()) << '\n';
    out << "Transponders: " << db.transponderCount() << '\n';
    out << "Services:     " << db.serviceCount() << " (" << tv << " TV, " << radio << " radio, " << data << " data)\n";
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        const core::SatelliteRecord r = db.satellite(s);
        if (r.inUse()) {
            // The position is in tenths of a degree: 192 prints as 19.2, followed by W when
            // direction is 1 and E otherwise.
            out << "  [" << s << "] " << core::cp1252ToUtf8(r.name()) << "  " << r.position() / 10 << '.'
                << r.position() % 10 << (r.direction() == 1 ? " W" : " E") << '\n';
        }
    }
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        const core::FavouriteList list = db.favourites(k);
        // The count is printed as stored, not limited by the list's length as it is in the JSON.
        out << "Favourites " << k + 1 << ": " << core::cp1252ToUtf8(list.title()) << " (" << list.count()
            << " entries)\n";
    }
    return out.str();
}

} // namespace orbedit::cli
