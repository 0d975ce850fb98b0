#pragma once

#include "edit/TransponderPanel.h"

namespace orbedit::app {

class EditorSession;

// The transponder editor: the buttons beside `TpList` (tags 1 add, 2 change, 3 delete), its keys and double
// click, and the Apply and Cancel buttons of the transponder panel `PanEditTsl`. A transponder is added to the
// satellite selected in `SatList`; change and delete act on the entry selected in `TpList`.
class TransponderCommands {
public:
    static constexpr int kPanelTag = 102;

    explicit TransponderCommands(EditorSession& session) : m_session(session) {}

    edit::TransponderPanel& panel() { return m_panel; }
    const edit::TransponderPanel& panel() const { return m_panel; }

    // TpSettingClick: 1 add, 2 change, 3 delete. True when the panel was shown or the transponder deleted.
    bool TpSettingClick(int tag);
    // TpListDblClick: as the change button.
    bool TpListDblClick() { return TpSettingClick(2); }
    // TpListKeyDown: Insert adds, Return changes, Delete deletes; Up and Down select again the entry the list moved
    // to. True when the key is one of these.
    bool TpListKeyDown(int key);
    // BtnApplyTslClick: an entry that cannot be stored is refused and the panel stays open; otherwise the panel
    // closes and the transponder is written ("Add transponder" selects the new one). True when written.
    bool BtnApplyTslClick();
    // BtnCancelTslClick: closes the panel and shows the selected transponder again; nothing is written.
    void BtnCancelTslClick();

private:
    bool add();
    bool change();
    bool remove();

    EditorSession& m_session;
    edit::TransponderPanel m_panel;
};

} // namespace orbedit::app
