#pragma once

#include "core/ChannelDatabase.h"
#include "core/SlotMap.h"

#include <vector>

namespace orbedit::edit {

// The table operations of the editors and the clean-up. Each gives the result and the order of the step-by-step
// procedure that defines it (remove one service, shift the rest down, start the walk again), but gets there in
// one pass over the tables. None of them renumbers the services: moved services keep their old `index`
// until the caller runs remapFavourites, which maps the stored favourite lists through those old numbers.
// Every one returns which slots moved (an empty map: nothing of that table moved).

// DeleteService: removes the service in `slot`; the services after it move down one slot and the former last
// slot becomes empty. Nothing happens for a slot at or beyond the service count.
core::TableChange DeleteService(core::ChannelDatabase& db, int slot);

// ChanDelete: DeleteService as the clean-up calls it (the channel-list entry it also removes is the view's).
core::TableChange ChanDelete(core::ChannelDatabase& db, int slot);

// Removes every service in `slots` (slots as they are before the call, any order, duplicates and slots beyond
// the count ignored): the table DeleteService leaves when called for each of them, from the highest down.
core::TableChange deleteServices(core::ChannelDatabase& db, const std::vector<int>& slots);

// DeleteServicesOfTransponder: removes the services whose `transponderIndex` is `transponder`. The walk that
// defines it stops at a service numbered 0xFFFF (an empty slot's number); so does this.
core::TableChange DeleteServicesOfTransponder(core::ChannelDatabase& db, int transponder);

// DeleteTransponder: the slot becomes a hole of 0xFF bytes and its services go. The transponder count does not
// change and no transponder moves: the hole stays until the next compaction.
core::TableChange DeleteTransponder(core::ChannelDatabase& db, int slot);

// TpDelete: DeleteTransponder as the clean-up calls it (the transponder-list entry it also removes is the view's).
core::TableChange TpDelete(core::ChannelDatabase& db, int slot);

// DeleteTransponder for each of `slots` in that order, with one pass over the services.
core::TableChange deleteTransponders(core::ChannelDatabase& db, const std::vector<int>& slots);

// CompactAfterSatellite: after satellite `satellite` was emptied, drops the holes of the transponder table, lowers
// the satellite numbers above it by one and points the services at their transponders' new slots (0xFFFF for a
// transponder that is gone).
core::TableChange CompactAfterSatellite(core::ChannelDatabase& db, int satellite);

// ClearTransponders (emptying the database): every transponder becomes deleted and the count 0; services lose
// their transponder (255 for one that named a transponder in use, 0xFFFF for one beyond). The services
// themselves are cleared next by the caller.
core::TableChange ClearTransponders(core::ChannelDatabase& db);

// The slots of all transponders of satellite `satellite`, in table order. Unlike listSatelliteTransponders this
// is not cut at 200: a file may carry more, and deleting a satellite must not leave any behind.
std::vector<int> transpondersOfSatellite(const core::ChannelDatabase& db, int satellite);

} // namespace orbedit::edit
