#include "app/ViewCommands.h"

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
    return m;
}

void Fill_All(EditorSession& session, bool cleanupRunning) {
    views::ViewModel& views = session.views();
    views.setMessages(viewMessages(session.messages()));
    views.DisplayInfo(views.messages().pleaseWait, true);
    views.Fill_All();
    if (!cleanupRunning) {
        session.favourites().fill(session.mainDb());
        if (session.updateFile().open) {
            session.updateFavourites().fillUpdate(session.updateDb(), session.mainDb());
        }
    }
    views.DisplayInfo(std::string(), false);
}

bool pc1Change(EditorSession& session, int tab) {
    views::ViewModel& views = session.views();
    switch (tab) {
    case 1:
        if (views.filter().kind != views::KindSlotOrder) {
            views.rgSortClick(views::KindSlotOrder);
        }
        return true;
    case 2:
        if (!session.isLoaded()) {
            session.ui().showMessage(session.messages().text("v_004"), "Warning", MessageKind::Warning);
        }
        return false;
    case 3:
        if (!session.updateFile().open) {
            session.ui().showMessage(session.messages().text("v_010"), "Warning", MessageKind::Warning);
        }
        return true;
    default:
        return false;
    }
}

} // namespace orbedit::app
