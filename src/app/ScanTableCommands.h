#pragma once

#include "app/MessageTable.h"
#include "app/UserInterface.h"
#include "edit/ScanTableImport.h"

#include <filesystem>
#include <optional>
#include <string>

namespace orbedit::app {

class Document;
class EditorSession;

// "Import transponders from scan table...", in the satellite list's context menu and the Extras menu: a scan
// table chosen in a file dialog, its transponders added to the selected satellite as one step of the history
// ("Import transponders"), and a message saying what was added. The command line imports through importFile.
class ScanTableCommands {
public:
    // Where Debian's satellite tables are; the file dialog starts there when the folder exists.
    static constexpr const char* kDebianTables = "/usr/share/dvb/dvb-s";

    explicit ScanTableCommands(EditorSession& session);

    // The menu entry: a loaded file and a selected satellite are needed; the table is asked for, and when its
    // name gives another position than the satellite's, whether to go on. True when the import went through.
    bool mnuImportScanClick();

    // Reads the table (a regular file of at most ScanTableReader::kMaxFileSize bytes) and imports it as one step.
    // The user is told of any refusal; nullopt then, and nothing changed.
    std::optional<edit::ScanImportResult> importFile(const std::filesystem::path& table,
                                                     const edit::ScanImportTarget& target);
    // importFile into a new satellite named and placed from the table's file name (refused when the name gives
    // no position).
    std::optional<edit::ScanImportResult> importFileAsNewSatellite(const std::filesystem::path& table);

    // The folder the file dialog starts in: Debian's tables when they are there, else the folder of the last
    // table, else the data folder.
    std::string dialogFolder() const;
    // The table the dialog offers first: of the files in `folder` whose names give this position and direction,
    // the largest (the one with the most transponders, as a rule); "" when none does.
    static std::string suggestedTable(const std::filesystem::path& folder, int position, int direction);

private:
    void message(const std::string& text, const std::string& title, MessageKind kind) {
        m_ui.showMessage(m_messages.localized(text), m_messages.localized(title), kind);
    }

    Document& m_document;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    std::filesystem::path m_dataFolder;
    std::filesystem::path m_lastFolder;
};

} // namespace orbedit::app
