#include "app/ViewCommands.h"

#include "app/EditorSession.h"

namespace orbedit::app {

views::ViewMessages viewMessages(const MessageTable& table) {
    views::ViewMessages m;
    const auto take = [&](const char* key, std::string& into) {
        if (table.hasKey(key)) {
            into = table.text(key);
        }
    };
    take("v_008", m.pleaseWait);
    take("v_011", m.grouping);
    take("v_017", m.tvChannels);
    take("v_018", m.radioChannels);
    for (std::string* text :
         {&m.frequencies, &m.languages, &m.allSatellites, &m.allSystems, &m.allProviders, &m.allLanguages}) {
        *text = table.localized(*text);
    }
    return m;
}

views::ViewModel& ViewCommands::views() {
    return m_session.m_views;
}

void ViewCommands::changed() {
    m_session.notify(SessionChange::of(SessionChange::Kind::Selection));
}

void ViewCommands::Fill_All() {
    views::ViewModel& v = views();
    v.setMessages(viewMessages(m_session.messages()));
    v.DisplayInfo(v.messages().pleaseWait, true);
    m_session.rebuildViews();
    v.DisplayInfo(std::string(), false);
    changed();
}

bool ViewCommands::pc1Change(int tab) {
    m_session.setActiveTab(tab);
    switch (tab) {
    case 1:
        if (views().filter().kind != views::KindSlotOrder) {
            run([](views::ViewModel& v) { v.rgSortClick(views::KindSlotOrder); });
        }
        return true;
    case 2:
        if (!m_session.isLoaded()) {
            m_session.ui().showMessage(m_session.messages().text("v_004"), "Warning", MessageKind::Warning);
        }
        return false;
    case 3:
        if (!m_session.updateFile().open) {
            m_session.ui().showMessage(m_session.messages().text("v_010"), "Warning", MessageKind::Warning);
        }
        return true;
    default:
        return false;
    }
}

void ViewCommands::SatListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.SatListItemClick(entry); });
}

void ViewCommands::TpListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.TpListItemClick(entry); });
}

void ViewCommands::ProvListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.ProvListItemClick(entry); });
}

void ViewCommands::CaIDListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.CaIDListItemClick(entry); });
}

void ViewCommands::LgListItemClick(int entry) {
    run([entry](views::ViewModel& v) { v.LgListItemClick(entry); });
}

void ViewCommands::pcByChange(int page) {
    run([page](views::ViewModel& v) { v.pcByChange(page); });
}

void ViewCommands::rgTriClick(int scope) {
    run([scope](views::ViewModel& v) { v.rgTriClick(scope); });
}

void ViewCommands::cbSortSatChange(int entry) {
    run([entry](views::ViewModel& v) { v.cbSortSatChange(entry); });
}

void ViewCommands::rgSortClick(int kind) {
    run([kind](views::ViewModel& v) { v.rgSortClick(kind); });
}

void ViewCommands::ComboBox3Change(int entry) {
    run([entry](views::ViewModel& v) { v.ComboBox3Change(entry); });
}

void ViewCommands::BtnRefreshClick() {
    run([](views::ViewModel& v) { v.BtnRefreshClick(); });
}

bool ViewCommands::TVListRightClickCell(int row, int column) {
    const bool regroup = views().TVListRightClickCell(row, column);
    changed();
    return regroup;
}

void ViewCommands::UnGroupBtnClick() {
    run([](views::ViewModel& v) { v.UnGroupBtnClick(); });
}

} // namespace orbedit::app
