#include "edit/ChannelEditor.h"

#include "edit/EntryText.h"
#include "edit/TableOperations.h"
#include "favourites/PopFavRules.h"

namespace orbedit::edit {

namespace {

using favourites::FavouriteRow;
using favourites::FavouriteWorkingLists;

bool isService(const core::ChannelDatabase& db, int slot) {
    return slot >= 0 && slot < db.serviceCount();
}

bool isTransponder(const core::ChannelDatabase& db, int slot) {
    return slot >= 0 && slot < db.transponderCount() &&
           db.transponder(slot).satellite() != core::TransponderRecord::kDeleted;
}

std::vector<int> rowsNaming(const favourites::FavouriteGrid& grid, int slot) {
    std::vector<int> rows;
    for (int r = 0; r < grid.dataRowCount(); ++r) {
        if (grid.rows()[static_cast<std::size_t>(r)].namesMainService() &&
            grid.rows()[static_cast<std::size_t>(r)].slot == slot) {
            rows.push_back(r);
        }
    }
    return rows;
}

std::string listTitle(const FavouriteWorkingLists& lists, int k) {
    return trimEntry(entryText(lists.title(k)));
}

// The boxes of the lists that hold the service: Apply brings every list in line with its box, so a box left
// unticked for a list that holds the service would take it out of that list.
void tickBoxes(const FavouriteWorkingLists& lists, int slot, ChannelPanel& panel) {
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        panel.cFav[static_cast<std::size_t>(k)] = lists.grid(k).findSlot(slot) >= 0;
    }
}

// The boxes of the lists that hold the service, and the highest of them as the origin.
void tickFromLists(const FavouriteWorkingLists& lists, int slot, ChannelPanel& panel) {
    tickBoxes(lists, slot, panel);
    panel.eTag = ChannelPanel::kNoOrigin;
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        if (panel.cFav[static_cast<std::size_t>(k)]) {
            panel.eTag = k + 1;
        }
    }
}

} // namespace

Refusal ChannelEditor::serviceTableFull(const core::ChannelDatabase& db) {
    return Refusal::message("v_019", " (" + std::to_string(db.serviceCapacity()) + ")");
}

Refusal ChannelEditor::noTransponder() {
    return Refusal::message("v_020", {}, Refusal::Kind::Warning);
}

Refusal ChannelEditor::noChannel() {
    return Refusal::message("v_021");
}

void ChannelEditor::ChanListItemClick(const core::ChannelDatabase& db, const FavouriteWorkingLists& lists, int slot,
                                      ChannelPanel& panel) {
    if (!isService(db, slot)) {
        return;
    }
    panel.fillFrom(db, slot);
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        panel.cFav[static_cast<std::size_t>(k)] = lists.grid(k).findSlot(slot) >= 0;
    }
}

std::optional<Refusal> ChannelEditor::openAdd(const core::ChannelDatabase& db, int transponderSlot,
                                              ChannelPanel& panel) {
    if (db.serviceCount() >= db.serviceCapacity()) {
        return serviceTableFull(db);
    }
    if (!isTransponder(db, transponderSlot)) {
        return noTransponder();
    }
    panel.adding = true;
    panel.fromChannelList = true;
    panel.readOnly = false;
    panel.title = "Add Channel";
    panel.resetForAdd(db.serviceCount(), transponderSlot);
    return std::nullopt;
}

std::optional<Refusal> ChannelEditor::openChange(const core::ChannelDatabase& db, const FavouriteWorkingLists& lists,
                                                 int slot, ChannelPanel& panel) {
    panel.adding = false;
    if (!isService(db, slot)) {
        return noChannel();
    }
    panel.readOnly = false;
    panel.fromChannelList = true;
    panel.title = "Change Channel Setting";
    panel.fillFrom(db, slot);
    tickFromLists(lists, slot, panel);
    if (panel.eTag != ChannelPanel::kNoOrigin) {
        panel.eFav = listTitle(lists, panel.eTag - 1);
    }
    return std::nullopt;
}

std::optional<Refusal> ChannelEditor::ChanEditClick(const core::ChannelDatabase& main,
                                                    const core::ChannelDatabase& update,
                                                    const FavouriteWorkingLists& mainLists,
                                                    const FavouriteWorkingLists& updateLists, int gridTag,
                                                    std::string_view rowName, int slot, ChannelPanel& panel) {
    namespace grid = favourites::grid;
    const bool readOnly = rowName.substr(0, 3) == "(*)";
    const core::ChannelDatabase& source = readOnly ? update : main;
    if (!isService(source, slot)) {
        return Refusal::silent("No channel in this row.");
    }
    panel.adding = false;
    panel.fromChannelList = false;
    panel.readOnly = readOnly;
    panel.cFav.fill(false);
    if (grid::isMainList(gridTag) || (readOnly && grid::isUpdateList(gridTag))) {
        // The list the row was opened from is the origin (its title is the one `eFav` shows and Apply may
        // rename); the boxes are those of every list that holds the service, so that Apply keeps it in each.
        const int k = grid::isMainList(gridTag) ? gridTag - grid::kFavList1 : gridTag - grid::kUpdateFavList1;
        panel.eTag = k + 1;
        panel.eFav = listTitle(readOnly ? updateLists : mainLists, k);
        if (!readOnly) {
            tickBoxes(mainLists, slot, panel);
        }
        panel.cFav[static_cast<std::size_t>(k)] = true;
    } else if (grid::isUpdateList(gridTag)) {
        // A row of an update list that shows its main twin: the main service opens as from the channel list, so
        // that Apply neither renames nor fills a main list because of where the update list stands.
        tickFromLists(mainLists, slot, panel);
        if (panel.eTag != ChannelPanel::kNoOrigin) {
            panel.eFav = listTitle(mainLists, panel.eTag - 1);
        }
    } else if (grid::isGeneral(gridTag)) {
        panel.eTag = gridTag;
        tickBoxes(mainLists, slot, panel);
    } else {
        return Refusal::silent("Unknown grid.");
    }
    panel.fillFrom(source, slot);
    panel.title = "Change Channel Setting";
    return std::nullopt;
}

EditResult ChannelEditor::apply(core::ChannelDatabase& db, FavouriteWorkingLists& lists, ChannelPanel& panel) {
    if (panel.readOnly) {
        return EditResult::refused(Refusal::silent("A channel of the update file cannot be changed here."));
    }
    if (auto refused = panel.validate()) {
        return EditResult::refused(*refused);
    }
    EditResult result = apply(db, lists, panel.edit());
    if (result.ok()) {
        panel.adding = false;
        panel.fromChannelList = false;
        panel.aIndex = result.slot;
    }
    return result;
}

void ChannelEditor::store(const ChannelEdit& e, core::ServiceRecord& record) {
    record.setServiceName(e.name);
    record.setProviderName(e.provider);
    if (e.kind) {
        record.setServiceType(static_cast<std::uint8_t>(*e.kind));
    }
    record.setServiceId(e.serviceId);
    record.setVideoPid(e.videoPid.value_or(record.videoPid()));
    record.setAudioPid(e.audioPid.value_or(record.audioPid()));
    record.setPcrPid(e.pcrPid.value_or(record.pcrPid()));
    record.setScrambled(e.scrambled);
    record.setLocked(e.locked);
}

EditResult ChannelEditor::apply(core::ChannelDatabase& db, FavouriteWorkingLists& lists, const ChannelEdit& edit) {
    EditResult result;
    core::ServiceRecord record;
    const int count = db.serviceCount();
    if (edit.adding) {
        if (count >= static_cast<int>(db.serviceCapacity())) {
            return EditResult::refused(serviceTableFull(db));
        }
        if (!isTransponder(db, edit.transponder)) {
            return EditResult::refused(noTransponder());
        }
        record.setIndex(static_cast<std::uint16_t>(count));
        record.setTransponderIndex(static_cast<std::uint16_t>(edit.transponder));
        result.slot = count;
        result.added = true;
    } else {
        if (!isService(db, edit.slot)) {
            return EditResult::refused(noChannel());
        }
        result.slot = edit.slot;
        record = db.service(edit.slot);
    }
    store(edit, record);
    db.putService(result.slot, record);
    if (result.added) {
        db.setServiceCount(static_cast<std::uint16_t>(count + 1));
    }

    const std::uint16_t number = record.index();
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        favourites::FavouriteGrid& grid = lists.grid(k);
        const std::vector<int> rows = rowsNaming(grid, result.slot);
        const bool ticked = edit.favourites[static_cast<std::size_t>(k)];
        if (!rows.empty() && !ticked) {
            // A list may hold a service more than once: unticking takes every row and entry of it.
            grid.removeRows(rows);
            while (db.isFavourite(number, k)) {
                db.removeFavourite(number, k);
            }
        } else if (rows.empty() && ticked && db.appendFavourite(number, k)) {
            grid.addServiceRow(FavouriteRow::forService(db, result.slot));
        }
        if (!result.added && edit.originList == k) {
            // A title the user left as the panel showed it stays as stored (blanks and all): Apply with nothing
            // changed changes nothing.
            const std::string& typed = edit.originTitle;
            const std::string title =
                typed == fieldText(listTitle(lists, k), core::FavouriteList::kTitleSize) ? lists.title(k) : typed;
            db.favourites(k).setTitle(title);
            lists.setTitleShown(k, title);
        }
    }
    // Rows that stay show the new name.
    lists.serviceChanged(db, result.slot);

    result.renumberedFrom = db.remapFavourites();
    return result;
}

void ChannelEditor::cancel(ChannelPanel& panel) {
    panel.fromChannelList = false;
    panel.readOnly = false;
}

EditResult ChannelEditor::deleteChannel(core::ChannelDatabase& db, int slot) {
    if (!isService(db, slot)) {
        return EditResult::refused(noChannel());
    }
    EditResult result;
    result.change = DeleteService(db, slot);
    result.renumberedFrom = db.remapFavourites();
    return result;
}

} // namespace orbedit::edit
