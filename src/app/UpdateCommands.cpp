#include "app/UpdateCommands.h"

#include "app/EditorSession.h"

namespace orbedit::app {

update::UpdateMessages updateMessages(const MessageTable& table) {
    update::UpdateMessages m;
    const auto take = [&](const char* key, std::string& into) {
        if (table.hasKey(key)) {
            into = table.text(key);
        }
    };
    take("v_008", m.pleaseWait);
    take("v_009", m.loadingUpdate);
    take("v_017", m.tvChannels);
    take("v_018", m.radioChannels);
    take("v_024", m.startUpdateFor);
    take("v_025", m.updateCompleted);
    m.frequencies = table.localized(m.frequencies);
    m.ofWhich = table.localized(m.ofWhich);
    m.transponders = table.localized(m.transponders);
    return m;
}

UpdateCommands::UpdateCommands(EditorSession& session)
    : m_session(session), m_comparison(session.m_main, session.m_update) {}

void UpdateCommands::prepare() {
    // A language file may have replaced the texts since the last command.
    m_comparison.setMessages(updateMessages(m_session.messages()));
    m_comparison.setDisplayInfo([this](const std::string& text, bool show) { m_session.ui().displayInfo(text, show); });
}

void UpdateCommands::changed() {
    ++m_revision;
    m_session.notify(SessionChange::of(SessionChange::Kind::Selection, SessionChange::Database::Update));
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
    if (m_comparison.satList().count() > 0) {
        m_comparison.M_SatListItemClick(0);
    }
    m_comparison.DisplayInfo(std::string(), false);
    changed();
}

void UpdateCommands::refresh() {
    if (!m_session.updateFile().open) {
        return;
    }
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
    m_lastMerge = update::MergeResult{};
    if (!m_session.isLoaded() || !m_session.updateFile().open) {
        return m_lastMerge.outcome;
    }
    prepare();
    // The merged satellite is shown by transponder, whatever the merge does.
    views::ViewModel& views = m_session.m_views;
    if (views.page() != views::PageTransponder) {
        views.pcByChange(views::PageTransponder);
        m_session.notify(SessionChange::of(SessionChange::Kind::Selection));
    }
    const views::ListEntry* satellite = m_comparison.satList().selected();
    if (satellite == nullptr) {
        return m_lastMerge.outcome;
    }

    StepOptions options;
    options.text = "Merge " + satellite->caption;
    options.afterRebuild = [this](views::ViewModel& v) {
        const int entry = v.satList().indexOfTag(m_lastMerge.mainSatellite);
        if (entry >= 0) {
            v.SatListItemClick(entry);
        }
    };
    const bool ran = m_session.runStep(options, [this](Workspace& w) -> std::optional<core::TableChange> {
        update::UpdateMerge merge(w.main, m_comparison, m_options);
        m_lastMerge = merge.BtnStartUpClick();
        m_comparisonCurrent = m_lastMerge.mainChanged();
        // A merge only appends: no slot moves. Nothing merged is an empty step, which is not recorded.
        return m_lastMerge.change;
    });
    m_comparisonCurrent = false;
    if (!ran) {
        // The main database went back to what it was; so must the lists that describe it.
        m_lastMerge.outcome = update::MergeOutcome::NothingMerged;
        refresh();
        return m_lastMerge.outcome;
    }
    for (const update::MergeNotice& n : m_lastMerge.notices) {
        m_session.message(n.text, n.title, n.warning ? MessageKind::Warning : MessageKind::Information);
    }
    if (m_lastMerge.mainChanged() && m_comparison.satList().count() > 0) {
        m_session.setActiveTab(3);
        m_session.notify(SessionChange::of(SessionChange::Kind::Shell));
    }
    changed();
    return m_lastMerge.outcome;
}

} // namespace orbedit::app
