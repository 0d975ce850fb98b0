#pragma once

#include "edit/SatellitePanel.h"

#include <string>

namespace orbedit::app {

class EditorSession;

// The satellite editor: the buttons beside `SatList` (tags 1 add, 2 change, 3 delete), its keys and double click,
// and the Apply and Cancel buttons of the satellite panel `PanEditSat`. Add and change show the panel through
// UserInterface::showPanel; what the user types goes into panel(), and Apply writes it as one step of the history.
class SatelliteCommands {
public:
    static constexpr int kPanelTag = 101;

    explicit SatelliteCommands(EditorSession& session) : m_session(session) {}

    // What the panel shows; the window and the command line write the user's entries here.
    edit::SatellitePanel& panel() { return m_panel; }
    const edit::SatellitePanel& panel() const { return m_panel; }

    // SatSettingClick: 1 add, 2 change, 3 delete the selected satellite. True when the panel was shown (add,
    // change) or the satellite was deleted.
    bool SatSettingClick(int tag);
    // SatListDblClick: as the change button.
    bool SatListDblClick() { return SatSettingClick(2); }
    // SatListKeyDown: Insert adds, Return changes, Delete deletes; Up and Down select again the entry the list moved
    // to. True when the key is one of these.
    bool SatListKeyDown(int key);

    // The panel's radio groups: picking an LNB type or a DiSEqC type updates the controls that depend on it.
    void rgSatLNBClick(const std::string& caption) { m_panel.chooseLnb(caption); }
    void rgDiseqcClick(const std::string& caption) { m_panel.chooseDiseqc(caption); }
    // BtnApplySatClick: an entry that cannot be stored is refused and the panel stays open; otherwise the panel
    // closes and the satellite is written ("Add satellite" selects the new one). True when written.
    bool BtnApplySatClick();
    // BtnCancelSatClick: closes the panel and shows the selected satellite again; nothing is written.
    void BtnCancelSatClick();

private:
    bool add();
    bool change();
    bool remove();
    // Slot of the satellite selected in `SatList`, or -1.
    int selectedSlot() const;

    EditorSession& m_session;
    edit::SatellitePanel m_panel;
};

} // namespace orbedit::app
