#include "app/EditorSession.h"

#include "app/CleanCommands.h"
#include "app/ConvertCommands.h"
#include "app/ExchangeCommands.h"
#include "app/FavouriteCommands.h"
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
    m_document.setWaitNotice([this](const std::string& text, bool show) { m_ui.displayInfo(text, show); });
    m_document.setFailureReport([this](const std::string& text) {
        m_ui.showMessage(m_messages.localized(text), m_messages.localized("Error"), MessageKind::Error);
    });
}

EditorSession::~EditorSession() = default;

bool EditorSession::conversionMode() const {
    return m_convertCommands->conversionMode();
}

void EditorSession::languageChanged() {
    m_updateCommands->languageChanged();
}

} // namespace orbedit::app
