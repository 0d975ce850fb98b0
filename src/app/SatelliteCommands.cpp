/*
 * Handles the satellite list's buttons, keys and double click, and the Apply and Cancel buttons of
 * the satellite panel. Add and change fill the shared panel from the main database and show it.
 * Apply validates the panel and writes it through runPanelEdit as one recorded step. Remove asks
 * twice, then deletes the satellite together with its favourites entries as a deletion step. Each
 * command reads the selected entry's tag afresh as the satellite's slot in the main database.
 */
#include "app/SatelliteCommands.h"

#include "app/EditSupport.h"
#include "app/EditorSession.h"
#include "app/ViewCommands.h"
#include "edit/EntryText.h"
#include "edit/SatelliteEditor.h"
#include "edit/TableOperations.h"

namespace orbedit::app {

// An entry's tag is the satellite slot. With no selection the result is -1, which add tolerates
// and change and remove refuse.
int SatelliteCommands::selectedSlot() const {
    const views::ListEntry* e = m_session.views().satList().selected();
    return e != nullptr ? e->tag : -1;
}

// Any other tag does nothing and returns false.
bool SatelliteCommands::SatSettingClick(int tag) {
    switch (tag) {
    case 1:
        return add();
    case 2:
        return change();
    case 3:
        return remove();
    default:
        return false;
    }
}

bool SatelliteCommands::SatListKeyDown(int key) {
    switch (key) {
    case listkey::kUp:
    case listkey::kDown:
        // The list has already moved its selection. Running the item click for the new index makes
        // the panel and the dependent lists follow it.
        m_session.viewCommands().SatListItemClick(m_session.views().satList().selectedIndex());
        return true;
    case listkey::kInsert:
        add();
        return true;
    case listkey::kReturn:
        change();
        return true;
    case listkey::kDelete:
        remove();
        return true;
    default:
        return false;
    }
}

bool SatelliteCommands::add() {
    // The panel holds the selected satellite, as a selection leaves it: the frequency fields keep its pair.
    if (const int slot = selectedSlot(); slot >= 0) {
        edit::SatelliteEditor::SatListItemClick(m_session.mainDb(), slot, m_panel);
    }
    // openAdd returns a refusal when adding is not possible; the refusal is shown and the panel
    // stays hidden.
    if (auto refused = edit::SatelliteEditor::openAdd(m_session.mainDb(), m_panel)) {
        showRefusal(m_session.ui(), m_session.messages(), *refused);
        return false;
    }
    m_session.ui().showPanel(kPanelTag);
    m_panel.adding = false;
    return true;
}

bool SatelliteCommands::change() {
    const int slot = selectedSlot();
    // A truthy result from openChange means the panel was not filled, so it is not shown.
    if (slot < 0 || edit::SatelliteEditor::openChange(m_session.mainDb(), slot, m_panel)) {
        return false;
    }
    m_session.ui().showPanel(kPanelTag);
    m_panel.adding = false;
    return true;
}

bool SatelliteCommands::BtnApplySatClick() {
    // A refused entry leaves the panel open with the user's values so they can be corrected.
    if (auto refused = m_panel.validate()) {
        showRefusal(m_session.ui(), m_session.messages(), *refused);
        return false;
    }
    m_session.ui().closePanel();
    // Read before the step and captured by value, because m_panel.adding is reset once the step
    // has run.
    const bool adding = m_panel.adding;
    edit::EditResult result;
    StepOptions options;
    options.text = adding ? "Add satellite" : "Change satellite";
    // result is captured by reference and filled during the step, so result.slot already holds the
    // new satellite's slot when the list is rebuilt.
    options.afterRebuild = [&result, adding](views::ViewModel& v) {
        if (adding) {
            v.SatListItemClick(v.satList().indexOfTag(result.slot));
        }
    };
    // The panel's fields and picks as values; the step stores them.
    const edit::SatelliteEdit change = m_panel.edit();
    const bool done = runPanelEdit(
        m_session, options, result,
        [&](Workspace& w) {
            edit::EditResult r = edit::SatelliteEditor::apply(w.main, change);
            if (r.ok()) {
                // The panel follows the slot that was written, so a later change or cancel shows
                // the stored satellite.
                m_panel.slot = r.slot;
            }
            return r;
        },
        EditScope::Record);
    m_panel.adding = false;
    return done;
}

void SatelliteCommands::BtnCancelSatClick() {
    m_session.ui().closePanel();
    m_panel.adding = false;
    // The panel shows the selected satellite again, as a selection would.
    const int slot = selectedSlot();
    if (slot >= 0) {
        edit::SatelliteEditor::SatListItemClick(m_session.mainDb(), slot, m_panel);
    }
}

bool SatelliteCommands::remove() {
    const views::ViewModel& views = m_session.views();
    // Deleting is allowed only from the transponder page. Otherwise the user is told, moved to
    // that page, and must select the satellite and try again.
    if (views.page() != views::PageTransponder) {
        showRefusal(m_session.ui(), m_session.messages(), edit::Refusal::transponderPageNeeded());
        showTransponderPage(m_session);
        return false;
    }
    const int slot = selectedSlot();
    if (slot < 0) {
        return false;
    }
    const MessageTable& messages = m_session.messages();
    const std::string name = edit::trimEntry(edit::entryText(m_session.mainDb().satellite(slot).name()));
    // The first confirmation names the satellite; the second puts v_015 before v_013. Declining
    // either stops with nothing changed.
    if (!m_session.ui().askYesNo(edit::trimEntry(messages.text("v_013")) + " " + name + " ?", "Confirmation",
                                 MessageKind::Confirmation)) {
        return false;
    }
    if (!m_session.ui().askYesNo(edit::trimEntry(messages.text("v_015")) + " " + messages.text("v_013"), "Confirmation",
                                 MessageKind::Confirmation)) {
        return false;
    }
    const auto transponders = edit::transpondersOfSatellite(m_session.mainDb(), slot);
    // The transponder count that goes with the satellite is shown while the step runs. It is
    // cleared afterwards whether or not the step succeeded.
    m_session.ui().displayInfo(edit::trimEntry(messages.text("v_023")) + " " + std::to_string(transponders.size()),
                               true);
    edit::EditResult result;
    StepOptions options;
    options.text = "Delete satellite";
    // The satellite list is filled again, which selects its first entry (the views mostly show it already).
    options.afterRebuild = [](views::ViewModel& v) {
        if (!v.showsFirstSatellite()) {
            v.SatListItemClick(0);
        }
    };
    const bool done = m_session.document().runEdit(
        options, result,
        [&](Workspace& w) {
            edit::EditResult r = edit::SatelliteEditor::deleteSatellite(w.main, slot);
            if (r.ok()) {
                // The favourites lists are updated in the same step, and only on success, so one
                // undo restores the database and the favourites together.
                r.applyTo(w.favourites);
            }
            return r;
        },
        EditScope::Deletion);
    m_session.ui().displayInfo(std::string(), false);
    // A refusal is shown only after the info text is cleared.
    if (!result.ok()) {
        showRefusal(m_session.ui(), m_session.messages(), *result.refusal);
    }
    return done;
}

} // namespace orbedit::app
