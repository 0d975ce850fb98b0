#pragma once

#include "app/MessageTable.h"
#include "views/ViewModel.h"

namespace orbedit::app {

class EditorSession;

// The view texts in the language of the message table.
views::ViewMessages viewMessages(const MessageTable& table);

// The commands of the browsing lists, the options panel and the general grids: they change what the views show,
// never the data. Each tells the views that the selection changed.
class ViewCommands {
public:
    explicit ViewCommands(EditorSession& session) : m_session(session) {}

    // Rebuilds every view of the main database: lists, options and grids. The favourites working lists keep
    // whatever the user arranged since the last load.
    void Fill_All();
    // Tab change of `pc1` (tabs 1..3). Returns true when a shown filter options window must be hidden.
    bool pc1Change(int tab);

    void SatListItemClick(int entry);
    void TpListItemClick(int entry);
    void ProvListItemClick(int entry);
    void CaIDListItemClick(int entry);
    void LgListItemClick(int entry);
    void pcByChange(int page);
    void rgTriClick(int scope);

    void cbSortSatChange(int entry);
    void rgSortClick(int kind);
    void ComboBox3Change(int entry);
    void BtnRefreshClick();

    // Grouping of the general grids; see views::ViewModel.
    bool TVListRightClickCell(int row, int column);
    void UnGroupBtnClick();

private:
    views::ViewModel& views();
    void changed();
    template <typename F> void run(F f) {
        f(views());
        changed();
    }

    EditorSession& m_session;
};

} // namespace orbedit::app
