/*
 * Applies an accepted edit to the favourites working lists: first the service slot map, then any
 * deleted satellite. A refused edit changes nothing.
 */
#include "edit/EditResult.h"

#include "favourites/FavouriteWorkingLists.h"

namespace orbedit::edit {

void EditResult::applyTo(favourites::FavouriteWorkingLists& lists) const {
    if (!ok()) {
        return;
    }
    if (!change.services.empty()) {
        lists.applySlotMap(change.services.newSlotOf());
    }
    if (deletedSatellite >= 0) {
        lists.satelliteDeleted(deletedSatellite);
    }
}

} // namespace orbedit::edit
