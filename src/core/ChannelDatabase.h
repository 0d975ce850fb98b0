#pragma once

#include "core/ConfigBlock.h"
#include "core/ReceiverModel.h"
#include "core/Records.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orbedit::core {

// One channel database: the config block, the transponder table and the service table of one receiver model.
// The editor keeps two of them, the main database and the update database.
class ChannelDatabase {
public:
    explicit ChannelDatabase(ReceiverModel model = ReceiverModel::Model1);

    ReceiverModel model() const { return m_model; }
    // Switches to another model: the config block and the service table take the new model's sizes and are
    // emptied; the transponder table is emptied too.
    void setModel(ReceiverModel model);
    // Prepares the database to receive a file's tables for `model` without clearing what the load overwrites
    // anyway; the reader then fills the tables and calls finishServiceLoad.
    void beginLoad(ReceiverModel model, ConfigBlock config);
    // Service slots from `count` on become empty slots; serviceCount := count.
    void finishServiceLoad(std::uint16_t count);

    ConfigBlock& config() { return m_config; }
    const ConfigBlock& configOf() const { return m_config; }

    // Transponders.
    std::uint16_t transponderCount() const { return m_transponderCount; }
    void setTransponderCount(std::uint16_t n) { m_transponderCount = n; }
    TransponderRecord& transponder(int slot) { return m_transponders[slot]; }
    const TransponderRecord& transponder(int slot) const { return m_transponders[slot]; }
    std::span<TransponderRecord> transponderTable() { return m_transponders; }
    std::span<const TransponderRecord> transponderTable() const { return m_transponders; }

    // Services.
    std::uint16_t serviceCount() const { return m_serviceCount; }
    void setServiceCount(std::uint16_t n) { m_serviceCount = n; }
    std::size_t serviceCapacity() const { return m_services.size(); }
    ServiceRecord serviceAt(int slot) const { return m_services[slot]; }
    void putService(int slot, const ServiceRecord& record) { m_services[slot] = record; }
    ServiceRecord& service(int slot) { return m_services[slot]; }
    const ServiceRecord& service(int slot) const { return m_services[slot]; }
    std::span<ServiceRecord> serviceTable() { return m_services; }
    std::span<const ServiceRecord> serviceTable() const { return m_services; }
    void clearServices();

    // Satellites.
    SatelliteRecord satellite(int slot) const { return m_config.satellite(slot); }
    void setSatellite(int slot, const SatelliteRecord& record) { m_config.setSatellite(slot, record); }
    // Counts the in-use bits of all 80 slots and keeps the result as satelliteCount.
    std::uint8_t countSatellites();
    std::uint8_t satelliteCount() const { return m_satelliteCount; }
    void clearSatellites();

    // Per-satellite transponder list: the slots of the satellite's transponders in table order, at most 200.
    std::vector<std::uint16_t> listSatelliteTransponders(int satelliteSlot) const;

    // Index maintenance.
    void compactTransponders();
    // Both return the first service slot whose number changed, or -1 when the services were numbered by slot.
    int remapFavourites();
    void compactFavourites();
    int renumberServices();
    // Load-time normalisation: compaction, then favourites remap (with compaction and renumbering).
    void normalise();

    // Favourite list primitives, list k = 0..4.
    FavouriteList favourites(int list) { return m_config.favourites(list); }
    const FavouriteList favourites(int list) const { return m_config.favourites(list); }
    void clearFavouriteList(int list) { favourites(list).clear(); }
    bool appendFavourite(std::uint16_t service, int list) { return favourites(list).append(service); }
    bool removeFavourite(std::uint16_t service, int list) { return favourites(list).remove(service); }
    bool isFavourite(std::uint16_t service, int list) const { return favourites(list).contains(service); }

private:
    ReceiverModel m_model;
    ConfigBlock m_config;
    std::uint16_t m_transponderCount = 0;
    std::vector<TransponderRecord> m_transponders;
    std::uint16_t m_serviceCount = 0;
    std::vector<ServiceRecord> m_services;
    std::uint8_t m_satelliteCount = 0;
};

} // namespace orbedit::core
