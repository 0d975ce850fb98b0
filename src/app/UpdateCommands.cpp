/*
 * Wraps an update::UpdateComparison of the document's main and update databases. It registers
 * itself as the document's dependent, so the document's notices arrive through the overrides at
 * refresh, M_Fill_All or clear. Each user command forwards to the comparison and then calls
 * changed, which bumps the revision and announces a selection change for the update database.
 * prepare reloads the localized texts and the wait-notice callback before commands that rebuild
 * lists. The merge runs inside a document step and uses m_comparisonCurrent to tell the refresh
 * that ends the step that the comparison is already current.
 */
#include "app/UpdateCommands.h"

namespace orbedit::app {

UpdateCommands::UpdateCommands(Document& document, UserInterface& ui, const MessageTable& messages,
                               ShellController& shell)
    : m_document(document), m_ui(ui), m_messages(messages), m_shell(shell),
      m_comparison(document.mainDb(), document.updateDb()) {
    // The destructor resets this registration to nullptr, so the two calls stay paired.
    m_document.setDependent(this);
}

UpdateCommands::~UpdateCommands() {
    m_document.setDependent(nullptr);
}

void UpdateCommands::prepare() {
    // A language file may have replaced the texts since the last command.
    m_comparison.setMessages(updateMessages(m_messages));
    // refresh replaces this callback with an empty one, so every prepare restores it before
    // commands that show the wait notice.
    m_comparison.setDisplayInfo([this](const std::string& text, bool show) { m_ui.displayInfo(text, show); });
}

void UpdateCommands::changed() {
    // The revision only grows from 1, so any value other than the one last seen means the tab may
    // show something else.
    ++m_revision;
    m_document.announce(SessionChange::of(SessionChange::Kind::Selection, SessionChange::Database::Update));
}

void UpdateCommands::cbUpTVClick(bool on) {
    m_options.tv = on;
    changed();
}

void UpdateCommands::cbUpRadClick(bool on) {
    m_options.radio = on;
    changed();
}

void UpdateCommands::M_SatListItemClick(int entry) {
    prepare();
    m_comparison.M_SatListItemClick(entry);
    changed();
}

void UpdateCommands::M_TpListItemClick(int entry) {
    m_comparison.M_TpListItemClick(entry);
    changed();
}

void UpdateCommands::M_TpListAnchorClick(std::string_view anchor) {
    prepare();
    m_comparison.M_TpListAnchorClick(anchor);
    changed();
}

void UpdateCommands::M_TpListKeyDown(int key) {
    m_comparison.M_TpListKeyDown(key);
    changed();
}

void UpdateCommands::M_TpListDblClick() {
    m_comparison.M_TpListDblClick();
    changed();
}

void UpdateCommands::setTicked(int entry, bool on) {
    m_comparison.setTicked(entry, on);
    changed();
}

void UpdateCommands::M_Fill_All() {
    prepare();
    m_comparison.DisplayInfo(m_comparison.messages().loadingUpdate, true);
    m_comparison.FillUpdateSatList();
    // Only a non-empty list gets its first satellite selected.
    if (m_comparison.satList().count() > 0) {
        m_comparison.M_SatListItemClick(0);
    }
    m_comparison.DisplayInfo(std::string(), false);
    changed();
}

void UpdateCommands::refresh() {
    // With no update file there is nothing to compare, and changed is not called either.
    if (!m_document.hasUpdateFile()) {
        return;
    }
    // When the merge already rebuilt the comparison, the refresh that ends its step only consumes
    // the flag, so the next change rebuilds again.
    if (m_comparisonCurrent) {
        m_comparisonCurrent = false;
        changed();
        return;
    }
    prepare();
    // Every step rebuilds the comparison: without its wait notice, so that an edit does not flash one.
    m_comparison.setDisplayInfo({});
    m_comparison.refresh();
    changed();
}

void UpdateCommands::clear() {
    m_comparison.clear();
    changed();
}

update::MergeOutcome UpdateCommands::BtnStartUpClick() {
    // The result is reset first, so every early return reports the default outcome and lastMerge
    // holds nothing stale.
    m_lastMerge = update::MergeResult{};
    if (!m_document.isLoaded() || !m_document.hasUpdateFile()) {
        return m_lastMerge.outcome;
    }
    prepare();
    // The merged satellite is shown by transponder, whatever the merge does.
    if (m_document.views().page() != views::PageTransponder) {
        m_document.changeView([](views::ViewModel& v) { v.pcByChange(views::PageTransponder); });
    }
    // The satellite selected in the comparison's update list names the step. With none selected no
    // merge runs, though the page switch above has already happened.
    const views::ListEntry* satellite = m_comparison.satList().selected();
    if (satellite == nullptr) {
        return m_lastMerge.outcome;
    }

    StepOptions options;
    options.text = "Merge " + satellite->caption;
    // Runs after the document rebuilds the views: it looks up the main satellite written by the
    // merge by its tag and selects it if it is still listed.
    options.afterRebuild = [this](views::ViewModel& v) {
        const int entry = v.satList().indexOfTag(m_lastMerge.mainSatellite);
        if (entry >= 0) {
            v.SatListItemClick(entry);
        }
    };
    const bool ran = m_document.runStep(options, [this](Workspace& w) -> std::optional<StepReport> {
        update::UpdateMerge merge(w.main, m_comparison, m_options);
        m_lastMerge = merge.BtnStartUpClick(m_comparison.mergeSelection(m_options.conversionMode));
        m_comparisonCurrent = m_lastMerge.mainChanged();
        // A merge only appends: no slot moves. Nothing merged is an empty step, which is not recorded.
        return StepReport::moving(m_lastMerge.change, 0);
    });
    // Reset whether or not the step's rebuild consumed the flag, so the flag never outlives this
    // call.
    m_comparisonCurrent = false;
    if (!ran) {
        // The main database went back to what it was; so must the lists that describe it.
        m_lastMerge.outcome = update::MergeOutcome::NothingMerged;
        refresh();
        return m_lastMerge.outcome;
    }
    for (const update::MergeNotice& n : m_lastMerge.notices) {
        m_ui.showMessage(m_messages.localized(n.text), m_messages.localized(n.title),
                         n.warning ? MessageKind::Warning : MessageKind::Information);
    }
    // Tab 3, the one pc1Change ties to the update file, is shown only when the main database
    // changed and update satellites remain to compare.
    if (m_lastMerge.mainChanged() && m_comparison.satList().count() > 0) {
        m_shell.showTab(3);
    }
    changed();
    return m_lastMerge.outcome;
}

} // namespace orbedit::app
