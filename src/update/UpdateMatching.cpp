#include "update/UpdateMatching.h"

#include "views/ListModel.h"
#include "views/ViewTexts.h"

namespace orbedit::update {

std::string ChannelKey(const core::SatelliteRecord& sat, const core::ServiceRecord& service) {
    return std::to_string(sat.position() / 10) + "." + std::to_string(sat.position() % 10) +
           views::directionLetter(sat) + " - " + std::to_string(service.serviceId()) + " " +
           std::to_string(service.audioPid()) + " " + std::to_string(service.videoPid());
}

std::optional<std::string> shiftedTransponderKey(const core::TransponderRecord& tp, int deltaMHz) {
    const long long kHz = static_cast<long long>(tp.frequency()) + 1000LL * deltaMHz;
    if (kHz < 0 || kHz > 0xFFFFFFFFLL) {
        return std::nullopt;
    }
    core::TransponderRecord shifted = tp;
    shifted.setFrequency(static_cast<std::uint32_t>(kHz));
    return views::TransponderKey(shifted);
}

std::vector<int> mainSatelliteListOrder(const core::ChannelDatabase& main) {
    // Sorted by the list's own rule, so that "the first twin" is the one the user sees first.
    views::ListModel list;
    for (int i = 0; i < core::kSatelliteSlots; ++i) {
        if (main.satellite(i).inUse()) {
            views::ListEntry e;
            e.caption = views::satelliteListCaption(main, i);
            e.tag = i;
            list.add(std::move(e));
        }
    }
    list.sortByCaption();
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(list.count()));
    for (const views::ListEntry& e : list.entries()) {
        order.push_back(e.tag);
    }
    return order;
}

int findMainTwin(const core::ChannelDatabase& main, const std::string& positionText) {
    for (int slot : mainSatelliteListOrder(main)) {
        if (views::PositionText(main.satellite(slot)) == positionText) {
            return slot;
        }
    }
    return -1;
}

std::vector<int> mainTransponderListOrder(const core::ChannelDatabase& main, int sat) {
    views::ListModel list;
    const std::vector<std::uint16_t> slots = main.listSatelliteTransponders(sat);
    for (std::uint16_t t : slots) {
        views::ListEntry e;
        e.caption = views::transponderListCaption(main.transponder(t));
        e.tag = t;
        list.add(std::move(e));
    }
    list.sortByCaption();
    std::vector<int> order;
    order.reserve(slots.size());
    for (const views::ListEntry& e : list.entries()) {
        order.push_back(e.tag);
    }
    return order;
}

int findNearTransponder(const core::ChannelDatabase& main, const std::vector<int>& order,
                        const core::TransponderRecord& updateTp) {
    const long long f = updateTp.frequency() / 1000;
    for (int t : order) {
        const core::TransponderRecord& tp = main.transponder(t);
        const long long g = tp.frequency() / 1000;
        if ((g == f || g - 1 == f || g + 1 == f) && tp.polarization() == updateTp.polarization()) {
            return t;
        }
    }
    return -1;
}

} // namespace orbedit::update
