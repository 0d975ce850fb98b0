#pragma once

#include "app/Document.h"
#include "app/LocalizedTexts.h"
#include "app/MessageTable.h"
#include "app/ShellController.h"
#include "app/UserInterface.h"
#include "views/ViewModel.h"

namespace orbedit::app {

// The commands of the browsing lists, the options panel and the general grids: they change what the views show,
// never the data. Each tells the views that the selection changed.
class ViewCommands {
public:
    ViewCommands(Document& document, UserInterface& ui, const MessageTable& messages, ShellController& shell)
        : m_document(document), m_ui(ui), m_messages(messages), m_shell(shell) {}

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
    template <typename F> void run(F f) { m_document.changeView(f); }

    Document& m_document;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    ShellController& m_shell;
};

} // namespace orbedit::app
