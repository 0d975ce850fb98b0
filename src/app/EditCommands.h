#pragma once

#include "app/ChannelCommands.h"
#include "app/SatelliteCommands.h"
#include "app/TransponderCommands.h"

namespace orbedit::app {

class EditorSession;

// The three editors of a session. While it lives, a double click in a favourites grid, a general grid or an
// update favourites grid opens the channel panel (it connects FavouriteCommands::setChannelPanels). The window
// and the command line each make one.
class EditCommands {
public:
    explicit EditCommands(EditorSession& session);
    ~EditCommands();
    EditCommands(const EditCommands&) = delete;
    EditCommands& operator=(const EditCommands&) = delete;

    SatelliteCommands& satellites() { return m_satellites; }
    TransponderCommands& transponders() { return m_transponders; }
    ChannelCommands& channels() { return m_channels; }

    // Selecting a record as a user does before a command, on the transponder page: the satellite's entry in
    // `SatList`; for a transponder its satellite, then its `TpList` entry; for a service its satellite,
    // transponder and `ChanList` entry. False (and the lists as far as they got) when the record has no entry.
    bool selectSatellite(int slot);
    bool selectTransponder(int slot);
    bool selectChannel(int slot);

private:
    EditorSession& m_session;
    SatelliteCommands m_satellites;
    TransponderCommands m_transponders;
    ChannelCommands m_channels;
};

} // namespace orbedit::app
