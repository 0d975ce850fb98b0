#pragma once

#include "core/SlotMap.h"

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace orbedit::app {

// What a step reports it changed, so that the history records just that: how the service and transponder slots
// moved, which service slots it wrote in place or added, which favourites grids it touched. What a report leaves
// out is taken as changed: the default report covers the whole main database and every grid. The transponder
// table and the config block are small and always compared whole.
struct StepReport {
    static constexpr std::uint8_t kAllGrids = 0x3F; // favourites lists 1..5 and the bin

    core::TableChange moved;
    // Service slots written in place or added, [firstService, lastService] (empty when first > last). Slots a
    // removal moves and slots beyond a changed count need not be named.
    int firstService = 0;
    int lastService = std::numeric_limits<int>::max();
    // Bit k: favourites grid k (0..4 the lists, 5 the bin) may have changed.
    std::uint8_t grids = kAllGrids;
    // A deleted satellite: favourites rows of that satellite number left and the later numbers went down.
    int deletedSatellite = -1;
    // The transponder table may have changed (written in place, holes made, slots moved). A step that leaves it
    // alone says so and the table is not compared.
    bool transponders = true;

    bool touchesServices() const { return firstService <= lastService; }

    // A step that rearranged favourites grids only.
    static StepReport favouritesOnly(std::initializer_list<int> touched) {
        StepReport r;
        r.firstService = std::numeric_limits<int>::max();
        r.lastService = -1;
        r.grids = 0;
        r.transponders = false;
        for (int k : touched) {
            r.grids = static_cast<std::uint8_t>(r.grids | (1u << k));
        }
        return r;
    }
    // A step that moved slots as `moved` says and wrote no service in place.
    static StepReport moving(core::TableChange moved, std::uint8_t grids = kAllGrids) {
        StepReport r;
        r.moved = std::move(moved);
        r.firstService = std::numeric_limits<int>::max();
        r.lastService = -1;
        r.grids = grids;
        return r;
    }
    // Everything may have changed.
    static StepReport whole(core::TableChange moved = {}) {
        StepReport r;
        r.moved = std::move(moved);
        return r;
    }
    StepReport& withServices(int first, int last) {
        firstService = first;
        lastService = last;
        return *this;
    }
    StepReport& withoutTransponders() {
        transponders = false;
        return *this;
    }
};

} // namespace orbedit::app
