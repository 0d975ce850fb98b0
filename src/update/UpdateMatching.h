#pragma once

#include "core/ChannelDatabase.h"
#include "core/Records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbedit::update {

// How the update database is matched against the main one. Everything is compared by the text keys the lists
// show (views::PositionText, views::TransponderKey and ChannelKey below), never field by field.

// Degrees, a point, tenths and the hemisphere letter without a blank, " - ", service ID, audio PID, video PID:
// "19.2E - 1001 201 101". `sat` is the satellite of the service's transponder.
std::string ChannelKey(const core::SatelliteRecord& sat, const core::ServiceRecord& service);

// The keys as numbers for the look-up sets: two keys are equal exactly when their texts are, since every part
// of a text key is a decimal number or a letter standing for a bit.
//
// TransponderKey with the frequency moved by `deltaMHz` (-1, 0 or +1 for the near keys of a main transponder).
// A frequency below 0 MHz gives a value no transponder has.
std::uint64_t transponderKeyValue(const core::TransponderRecord& tp, int deltaMHz = 0);
// ChannelKey without its satellite part, for comparing channels of two satellites with the same PositionText
// (whose ChannelKeys then start alike): service ID, audio PID and video PID.
std::uint64_t channelKeyValue(const core::ServiceRecord& service);

// The main satellite list in the order the list shows it (sorted by caption): satellite slots.
std::vector<int> mainSatelliteListOrder(const core::ChannelDatabase& main);

// The main satellite whose PositionText equals `positionText`: the first in list order when several share it;
// -1 when none does.
int findMainTwin(const core::ChannelDatabase& main, const std::string& positionText);

// A main transponder within 1 MHz of `updateTp` and of the same polarisation. The polarisation is part of the
// match so that 11778 H and 11778 V on one satellite are never taken for each other: channels must not land on
// the transponder of the other polarisation.
bool isNearTransponder(const core::TransponderRecord& mainTp, const core::TransponderRecord& updateTp);

// Among `listed` (transponder slots of one main satellite), the near transponder that the satellite's transponder
// list shows first: the least caption, then the first listed. -1 when none is near.
int findNearTransponder(const core::ChannelDatabase& main, const std::vector<std::uint16_t>& listed,
                        const core::TransponderRecord& updateTp);

} // namespace orbedit::update
