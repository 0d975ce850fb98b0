#pragma once

#include "edit/ChannelPanel.h"
#include "favourites/FavouriteWorkingLists.h"

namespace orbedit::app {

class EditorSession;

// The channel editor: the buttons beside `ChanList` (tags 1 add, 2 change, 3 delete), its keys and double click,
// double clicks in the favourites grids and the general TV and radio grids (ChanEditClick) and in the update
// favourites grids (m_ChanEditClick, read-only for rows marked "(*)"), and the buttons of the channel panel
// `PanEditChan`. Applying writes the service and brings the five favourites lists in line with the panel's boxes,
// as one step of the history.
class ChannelCommands {
public:
    static constexpr int kPanelTag = 103;

    explicit ChannelCommands(EditorSession& session) : m_session(session) {}

    edit::ChannelPanel& panel() { return m_panel; }
    const edit::ChannelPanel& panel() const { return m_panel; }

    // ChanListItemClick: entry `entry` of the channel list becomes the selection the commands act on, and the panel
    // shows that channel with the boxes of the lists that hold it. -1 clears the selection.
    void ChanListItemClick(int entry);
    // ChanSettingClick: 1 add to the selected transponder, 2 change, 3 delete the selected channel. True when the
    // panel was shown or the channel deleted.
    bool ChanSettingClick(int tag);
    // ChanListItemDblClick: as the change button.
    bool ChanListItemDblClick() { return ChanSettingClick(2); }
    // ChanListKeyDown: Insert adds, Return changes, Delete deletes; Up and Down select again the entry the list
    // moved to. True when the key is one of these.
    bool ChanListKeyDown(int key);
    // A double click on a grid row (grid ids as in favourites::grid). True when the panel was shown.
    bool ChanEditClick(int grid, const favourites::FavouriteRow& row);
    bool m_ChanEditClick(int grid, const favourites::FavouriteRow& row) { return ChanEditClick(grid, row); }

    // BtnApplyChanClick: nothing in read-only mode; an entry that cannot be stored is refused and the panel stays
    // open; otherwise the panel closes and the channel is written. True when written.
    bool BtnApplyChanClick();
    // BtnCancelChanClick (also "Close - Fermer" in read-only mode): closes the panel; nothing is written.
    void BtnCancelChanClick();

private:
    bool add();
    bool change();
    bool remove();
    // The channel list's selection as the service's slot (services are numbered by slot), or -1.
    int selectedChannel() const;

    EditorSession& m_session;
    edit::ChannelPanel m_panel;
};

} // namespace orbedit::app
