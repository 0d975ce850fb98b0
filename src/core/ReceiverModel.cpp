/*
 * Maps each receiver model to its caption suffix and the numbers 1 to 3 to models; None gives an
 * empty suffix and other numbers give no model.
 */
#include "core/ReceiverModel.h"

namespace orbedit::core {

std::string modelCaptionSuffix(ReceiverModel m) {
    switch (m) {
    case ReceiverModel::Model1:
        return " LUMEN/LUMEN E/TQ3S2";
    case ReceiverModel::Model2:
        return " TQ3S/TQ2S/VX9/VX9New";
    case ReceiverModel::Model3:
        return " TQ2S PLUS";
    default:
        return {};
    }
}

std::optional<ReceiverModel> modelFromNumber(int n) {
    if (n >= 1 && n <= 3) {
        return static_cast<ReceiverModel>(n);
    }
    return std::nullopt;
}

} // namespace orbedit::core
