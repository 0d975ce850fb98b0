#pragma once

#include "core/ChannelDatabase.h"
#include "core/Records.h"

#include <optional>
#include <string>
#include <vector>

namespace orbedit::update {

// How the update database is matched against the main one. Everything is compared by the text keys the lists
// show (views::PositionText, views::TransponderKey and ChannelKey below), never field by field.

// Degrees, a point, tenths and the hemisphere letter without a blank, " - ", service ID, audio PID, video PID:
// "19.2E - 1001 201 101". `sat` is the satellite of the service's transponder.
std::string ChannelKey(const core::SatelliteRecord& sat, const core::ServiceRecord& service);

// TransponderKey with the frequency moved by `deltaMHz` (-1, 0 or +1 for the near keys of a main transponder);
// nothing when the frequency would drop below 0 MHz, which no transponder key can equal.
std::optional<std::string> shiftedTransponderKey(const core::TransponderRecord& tp, int deltaMHz);

// The main satellite list in the order the list shows it (sorted by caption): satellite slots.
std::vector<int> mainSatelliteListOrder(const core::ChannelDatabase& main);

// The main satellite whose PositionText equals `positionText`: the first in list order when several share it;
// -1 when none does.
int findMainTwin(const core::ChannelDatabase& main, const std::string& positionText);

// The transponder slots of main satellite `sat` in the order its transponder list shows them (by caption).
std::vector<int> mainTransponderListOrder(const core::ChannelDatabase& main, int sat);

// The first transponder of `order` (main slots) within 1 MHz of `updateTp` and of the same polarisation, or -1.
// The polarisation is part of the match so that 11778 H and 11778 V on one satellite are never taken for each
// other: channels must not land on the transponder of the other polarisation.
int findNearTransponder(const core::ChannelDatabase& main, const std::vector<int>& order,
                        const core::TransponderRecord& updateTp);

} // namespace orbedit::update
