/*
 * Builds the editor session and connects the document's notices to the user interface; it also
 * rebuilds the views when the language changes. The constructor's initialiser list runs in the
 * order the members are declared in the header, not the order written. That order is what keeps it
 * working: m_messages exists before m_document, m_document before m_shell, m_updateCommands before
 * m_files, and m_files and m_cleanCommands before the commands that dereference them. Reordering
 * those members would hand the controllers unconstructed objects.
 */
#include "app/EditorSession.h"

#include "app/CleanCommands.h"
#include "app/ConvertCommands.h"
#include "app/ExchangeCommands.h"
#include "app/FavouriteCommands.h"
#include "app/LocalizedTexts.h"
#include "app/U2cCommands.h"
#include "app/UpdateCommands.h"
#include "app/ViewCommands.h"

namespace orbedit::app {

EditorSession::EditorSession(UserInterface& ui, AppFolders folders)
    : m_ui(ui), m_folders(std::move(folders)), m_document(m_messages), m_shell(m_document, m_messages),
      m_updateCommands(std::make_unique<UpdateCommands>(m_document, m_ui, m_messages, m_shell)),
      m_files(std::make_unique<FileController>(m_document, m_ui, m_messages, m_folders, m_shell, m_transfer,
                                               *m_updateCommands)),
      m_viewCommands(std::make_unique<ViewCommands>(m_document, m_ui, m_messages, m_shell)),
      m_favouriteCommands(std::make_unique<FavouriteCommands>(m_document, m_ui, m_messages)),
      m_cleanCommands(std::make_unique<CleanCommands>(m_document, m_ui, m_messages, m_folders)),
      m_convertCommands(
          std::make_unique<ConvertCommands>(m_document, *m_files, m_shell, m_transfer, m_ui, m_messages, m_folders)),
      m_u2cCommands(std::make_unique<U2cCommands>(m_document, *m_files, m_shell, m_transfer, *m_cleanCommands, m_ui,
                                                  m_messages, m_folders)),
      m_exchangeCommands(std::make_unique<ExchangeCommands>(m_document, *m_files, m_ui, m_messages)) {
    // Both callbacks capture `this`, so they reach m_ui and m_messages only while the session is
    // alive.
    m_document.setWaitNotice([this](const std::string& text, bool show) { m_ui.displayInfo(text, show); });
    m_document.setFailureReport([this](const std::string& text) {
        // The failure text and its title are translated at the moment of the report, so they
        // follow the current language file.
        m_ui.showMessage(m_messages.localized(text), m_messages.localized("Error"), MessageKind::Error);
    });
}

EditorSession::~EditorSession() = default;

bool EditorSession::conversionMode() const {
    return m_convertCommands->conversionMode();
}

void EditorSession::languageChanged() {
    // The lists' headers and the options' entries are built with the texts: build them again, in place.
    const bool loaded = isLoaded();
    // The new texts go into the view model whether or not a file is open; only a loaded document's
    // lists are filled again.
    m_document.changeView(
        [this, loaded](views::ViewModel& v) {
            v.setMessages(viewMessages(m_messages));
            if (loaded) {
                // The state is taken before Fill_All and restored after, so the lists keep what
                // they showed even though their entries are rebuilt.
                const views::ViewState state = v.state();
                v.Fill_All();
                v.restore(state);
            }
        },
        loaded);
    // The update tab keeps texts of its own, so it is told after the views.
    m_updateCommands->languageChanged();
}

} // namespace orbedit::app
