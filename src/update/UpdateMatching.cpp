/*
 * Builds the text and numeric keys by which update records are matched against main records, and
 * finds the main counterpart the user would see first in the lists. A satellite twin is found by
 * walking the in-use main slots in caption order and comparing position texts. A transponder
 * counts as near when it lies within one whole MHz and has the same polarisation; among several
 * near ones, the least list caption wins.
 */
#include "update/UpdateMatching.h"

#include "views/ListModel.h"
#include "views/ViewTexts.h"

#include <algorithm>

namespace orbedit::update {

std::string ChannelKey(const core::SatelliteRecord& sat, const core::ServiceRecord& service) {
    // Tenths are split by integer division, so position 192 gives "19" and "2", followed by the
    // direction letter.
    return std::to_string(sat.position() / 10) + "." + std::to_string(sat.position() % 10) +
           views::directionLetter(sat) + " - " + std::to_string(service.serviceId()) + " " +
           std::to_string(service.audioPid()) + " " + std::to_string(service.videoPid());
}

std::uint64_t transponderKeyValue(const core::TransponderRecord& tp, int deltaMHz) {
    // MHz (offset by one so that "-1" has a value of its own), polarisation bit, symbol rate.
    const std::uint64_t mhz = static_cast<std::uint64_t>(static_cast<long long>(tp.frequency() / 1000) + deltaMHz + 1);
    // Layout: symbol rate in the low 16 bits, polarisation in bit 16, MHz from bit 17 upward.
    return mhz << 17 | static_cast<std::uint64_t>(tp.polarization()) << 16 | tp.symbolRate();
}

std::uint64_t channelKeyValue(const core::ServiceRecord& service) {
    // Service ID from bit 32, audio PID in bits 16 to 31, video PID in bits 0 to 15.
    return static_cast<std::uint64_t>(service.serviceId()) << 32 |
           static_cast<std::uint64_t>(service.audioPid()) << 16 | service.videoPid();
}

std::vector<int> mainSatelliteListOrder(const core::ChannelDatabase& main) {
    // Sorted by the list's own rule, so that "the first twin" is the one the user sees first.
    std::vector<int> order;
    // Indexed by slot; only the in-use slots get a caption.
    std::vector<std::string> captions(core::kSatelliteSlots);
    for (int i = 0; i < core::kSatelliteSlots; ++i) {
        if (main.satellite(i).inUse()) {
            order.push_back(i);
            captions[static_cast<std::size_t>(i)] = views::satelliteListCaption(main, i);
        }
    }
    // Stable, so among equal captions the lower slot stays first and becomes the twin.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return views::compareCaptions(captions[static_cast<std::size_t>(a)], captions[static_cast<std::size_t>(b)]) < 0;
    });
    return order;
}

int findMainTwin(const core::ChannelDatabase& main, const std::string& positionText) {
    // The order is rebuilt on every call, so a satellite added since the last call is seen.
    for (int slot : mainSatelliteListOrder(main)) {
        if (views::PositionText(main.satellite(slot)) == positionText) {
            return slot;
        }
    }
    return -1;
}

bool isNearTransponder(const core::TransponderRecord& mainTp, const core::TransponderRecord& updateTp) {
    const long long f = updateTp.frequency() / 1000;
    const long long g = mainTp.frequency() / 1000;
    // Compares truncated MHz: main 11778900 and update 11777100 give 11778 and 11777, which are
    // near.
    return (g == f || g - 1 == f || g + 1 == f) && mainTp.polarization() == updateTp.polarization();
}

int findNearTransponder(const core::ChannelDatabase& main, const std::vector<std::uint16_t>& listed,
                        const core::TransponderRecord& updateTp) {
    // Usually one transponder is near; only between several do the captions decide.
    int best = -1;
    std::string bestCaption;
    for (std::uint16_t t : listed) {
        if (!isNearTransponder(main.transponder(t), updateTp)) {
            continue;
        }
        // The first near transponder is taken without building a caption; captions cost work only
        // when a second one turns up.
        if (best < 0) {
            best = t;
            continue;
        }
        if (bestCaption.empty()) {
            bestCaption = views::transponderListCaption(main.transponder(best));
        }
        std::string caption = views::transponderListCaption(main.transponder(t));
        // A strict comparison, so an equal caption keeps the transponder listed earlier.
        if (views::compareCaptions(caption, bestCaption) < 0) {
            best = t;
            bestCaption = std::move(caption);
        }
    }
    return best;
}

} // namespace orbedit::update
