#pragma once

#include "core/ChannelDatabase.h"
#include "update/UpdateComparison.h"
#include "update/UpdateMerge.h"

#include <string>
#include <vector>

namespace orbedit::update {

// The comparison and the merge without a window, for the command line: the same lists the update tab shows,
// read satellite by satellite.

struct TransponderComparison {
    int slot = -1;   // update transponder slot
    std::string key; // TransponderKey: "11778 V 27500"
    std::string fec; // "3/4"
    EntryState state = EntryState::Plain;
};

struct SatelliteComparison {
    int slot = -1;                                   // update satellite slot
    std::string name;                                // the list's caption: the name without outer blanks, UTF-8
    std::string position;                            // PositionText: "19.2  E"
    bool isNew = false;                              // no main satellite has its position
    int mainSlot = -1;                               // the main twin, -1 for a new satellite
    std::vector<TransponderComparison> transponders; // in update table order
    std::vector<int> tv;                             // update service slots the TV grid lists
    std::vector<int> radio;                          // update service slots the radio grid lists
};

// Every update satellite in use, in slot order, compared with the main database as the update tab shows it when
// the satellite is selected (the only-new switch off).
std::vector<SatelliteComparison> compareUpdate(const core::ChannelDatabase& main, const core::ChannelDatabase& update);

} // namespace orbedit::update
