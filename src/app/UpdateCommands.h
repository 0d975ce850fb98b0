#pragma once

#include "app/Document.h"
#include "app/LocalizedTexts.h"
#include "app/MessageTable.h"
#include "app/ShellController.h"
#include "app/UserInterface.h"
#include "update/UpdateComparison.h"
#include "update/UpdateMerge.h"

#include <cstdint>
#include <string_view>

namespace orbedit::app {

// The commands of the tab "Gestion Mises à jour": the update satellite list `M_SatList`, the transponder list
// `M_TpList` with its ticks and links, the options `cbUpTV` / `cbUpRad` and the merge `BtnStartUp`.
//
// The comparison always describes the update database against the main database as it is now: the document
// tells it whenever either database changes (an update load, a main load, every step, undo and redo), and it is
// rebuilt keeping the selected update satellite; ticks then go back to their initial state. Only the merge writes
// data, as one step of the history.
class UpdateCommands : public DocumentDependent {
public:
    UpdateCommands(Document& document, UserInterface& ui, const MessageTable& messages, ShellController& shell);
    ~UpdateCommands() override;
    UpdateCommands(const UpdateCommands&) = delete;
    UpdateCommands& operator=(const UpdateCommands&) = delete;

    const update::UpdateComparison& comparison() const { return m_comparison; }
    // Bumped whenever the lists, the grids, the button or the options may show something else.
    std::uint64_t revision() const { return m_revision; }

    // `cbUpTV` " Mettre à jour chaînes TV", `cbUpRad` " Mettre à jour chaînes Radio": which channels a merge
    // copies; both ticked at start.
    bool upTv() const { return m_options.tv; }
    bool upRadio() const { return m_options.radio; }
    void cbUpTVClick(bool on);
    void cbUpRadClick(bool on);

    // Selection in `M_SatList` (an index outside the list is no selection): builds the transponder list and the
    // grids of that update satellite.
    void M_SatListItemClick(int entry);
    // Selection in `M_TpList`: narrows the update grids to that transponder.
    void M_TpListItemClick(int entry);
    // The footer links "SelAll", "UnSelAll" and "OnlyNew".
    void M_TpListAnchorClick(std::string_view anchor);
    // Space (32) flips the selected entry's tick; Up (38) and Down (40) narrow the grids to it.
    void M_TpListKeyDown(int key);
    void M_TpListDblClick();
    // A click in an entry's check box; plain entries have none.
    void setTicked(int entry, bool on);

    // The merge of the selected update satellite, one step of the history named "Merge <satellite>": the browse
    // pages switch to "par Transpondeur", what is ticked is merged, the notices are shown, the views are rebuilt
    // with the main satellite of the merge selected, and the update tab shows the comparison again. Returns the
    // outcome; the last result stays readable.
    update::MergeOutcome BtnStartUpClick();
    const update::MergeResult& lastMerge() const { return m_lastMerge; }

    // M_Fill_All: after an update file was loaded, lists its satellites and selects the first one.
    void M_Fill_All();
    // After either database changed: lists the satellites again and selects the update satellite that was
    // selected.
    void refresh();
    // The update database no longer holds an update file (a model conversion took it for its source): the tab
    // shows nothing to merge.
    void clear();
    // After a language file replaced the texts: the tab's texts follow at once.
    void languageChanged() {
        prepare();
        changed();
    }

    void mainDataChanged() override { refresh(); }
    void updateReplaced() override { M_Fill_All(); }
    void updateHidden() override { clear(); }

private:
    void prepare();
    void changed();

    Document& m_document;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    ShellController& m_shell;
    update::UpdateComparison m_comparison;
    update::MergeOptions m_options;
    update::MergeResult m_lastMerge;
    // The merge rebuilds the comparison itself once it changed the main database; the rebuild of the views that
    // ends its step then need not do it again.
    bool m_comparisonCurrent = false;
    std::uint64_t m_revision = 1;
};

} // namespace orbedit::app
