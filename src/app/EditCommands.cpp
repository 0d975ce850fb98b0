/*
 * Builds the session's three editors and, while the object lives, gives FavouriteCommands two
 * callbacks that pass a grid and row to the channel editor's ChanEditClick and m_ChanEditClick.
 * The destructor clears them again. The select methods drive the view commands as a user would,
 * each building on the one above it: a channel selects its transponder, a transponder selects its
 * satellite, and then each clicks its own list entry found by tag.
 */
#include "app/EditCommands.h"

#include "app/EditSupport.h"
#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
#include "app/ViewCommands.h"

#include <algorithm>

namespace orbedit::app {

EditCommands::EditCommands(EditorSession& session)
    : m_session(session), m_satellites(session), m_transponders(session), m_channels(session) {
    m_session.favouriteCommands().setChannelPanels(
        [this](int grid, const favourites::FavouriteRow& row) { m_channels.ChanEditClick(grid, row); },
        [this](int grid, const favourites::FavouriteRow& row) { m_channels.m_ChanEditClick(grid, row); });
}

EditCommands::~EditCommands() {
    // The lambdas capture `this`, so they are cleared here; left set, FavouriteCommands could call
    // into a destroyed object.
    m_session.favouriteCommands().setChannelPanels({}, {});
}

bool EditCommands::selectSatellite(int slot) {
    ViewCommands& commands = m_session.viewCommands();
    if (m_session.views().page() != views::PageTransponder) {
        commands.pcByChange(views::PageTransponder);
    }
    const int entry = m_session.views().satList().indexOfTag(slot);
    if (entry < 0) {
        return false;
    }
    commands.SatListItemClick(entry);
    return true;
}

bool EditCommands::selectTransponder(int slot) {
    const core::ChannelDatabase& db = m_session.mainDb();
    // The range check must come first because it guards the db.transponder(slot) call; the
    // satellite is selected before its TpList entry is looked up.
    if (slot < 0 || slot >= db.transponderCount() || !selectSatellite(db.transponder(slot).satellite())) {
        return false;
    }
    // `TpList` entries carry their position in the satellite's transponder list.
    const std::vector<std::uint16_t> slots = db.listSatelliteTransponders(db.transponder(slot).satellite());
    const auto it = std::find(slots.begin(), slots.end(), slot);
    // Example: if the satellite's transponders are slots {4, 9, 12} and slot is 9, the tag looked
    // up is 1. A slot missing from that list gives -1.
    const int entry =
        it == slots.end() ? -1 : m_session.views().tpList().indexOfTag(static_cast<int>(it - slots.begin()));
    if (entry < 0) {
        return false;
    }
    m_session.viewCommands().TpListItemClick(entry);
    // The click counts as success only if it left this slot as the selected transponder, as
    // checked through page, lists and satellite.
    return selectedTransponder(m_session) == slot;
}

bool EditCommands::selectChannel(int slot) {
    const core::ChannelDatabase& db = m_session.mainDb();
    if (slot < 0 || slot >= db.serviceCount() || !selectTransponder(db.service(slot).transponderIndex())) {
        return false;
    }
    // ChanList entries are tagged with the service's index(), not with its slot.
    const int entry = m_session.views().chanList().indexOfTag(db.service(slot).index());
    if (entry < 0) {
        return false;
    }
    m_channels.ChanListItemClick(entry);
    return true;
}

} // namespace orbedit::app
