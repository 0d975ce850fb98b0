#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orbedit::core {

// The receiver model fixes the config block size, the favourite list length and the service capacity.
enum class ReceiverModel : int { None = 0, Model1 = 1, Model2 = 2, Model3 = 3 };

constexpr int kSatelliteSlots = 80;
constexpr int kMaxTransponders = 3500;
constexpr int kMaxTranspondersPerSatellite = 200;
constexpr int kFavouriteListCount = 5;

constexpr std::size_t serviceCapacity(ReceiverModel m) {
    return m == ReceiverModel::Model1 ? 8000 : 5000;
}

constexpr std::size_t favouriteCapacity(ReceiverModel m) {
    return m == ReceiverModel::Model1 ? 500 : 200;
}

constexpr std::size_t configSize(ReceiverModel m) {
    switch (m) {
    case ReceiverModel::Model2:
        return 5876;
    case ReceiverModel::Model3:
        return 7956;
    default:
        return 10956;
    }
}

// Size of the receiver settings after the favourite lists.
constexpr std::size_t settingsTailSize(ReceiverModel m) {
    return m == ReceiverModel::Model2 ? 526 : 2606;
}

// Caption suffix shown after a successful load (" LUMEN/LUMEN E/TQ3S2", ...).
std::string modelCaptionSuffix(ReceiverModel m);

// 1, 2 or 3 as a model; anything else is no model.
std::optional<ReceiverModel> modelFromNumber(int n);

constexpr int modelNumber(ReceiverModel m) {
    return static_cast<int>(m);
}

} // namespace orbedit::core
