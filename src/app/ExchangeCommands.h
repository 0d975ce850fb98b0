#pragma once

#include "app/Document.h"
#include "app/FileController.h"
#include "app/MessageTable.h"
#include "app/UserInterface.h"
#include "favourites/FavouriteMatcher.h"
#include "favourites/FavouriteReference.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orbedit::app {

// What the report of an application of favourites says, in the language of the message table: one line per list,
// then the entries that were not found or only by their name, each as list, position, name, satellite and what
// became of it.
struct FavouriteReport {
    static constexpr std::size_t kColumns = 5;
    using Row = std::array<std::string, kColumns>;

    std::string caption;
    std::vector<std::string> lists;
    Row headers;
    std::vector<Row> rows;
    // Said instead of an empty table.
    std::string allMatched;
    // What the table holds, for screen readers.
    std::string tableName;

    // The report as plain text, for the clipboard.
    std::string text() const;
};

// Carrying an arrangement over between files: the favourite lists of another file (a channel file of any model, or
// a channel list this program exported) applied to the open database, and the channel list exported as CSV.
class ExchangeCommands {
public:
    // The report panel's key in the host window.
    static constexpr int kReportPanelTag = 204;

    ExchangeCommands(Document& document, FileController& files, UserInterface& ui, const MessageTable& messages)
        : m_document(document), m_files(files), m_ui(ui), m_messages(messages) {}

    // "Apply favourites from another file...": asks for the file, then applyFavouritesFrom.
    bool mnuApplyFavClick();
    // Reads the reference (a ".csv" as an exported channel list, anything else as the open command reads a channel
    // file, model question included), then applyReference. A file that cannot be read is reported and changes
    // nothing.
    bool applyFavouritesFrom(const std::filesystem::path& reference);
    // The five lists of the open database become the reference's lists as FavouriteMatcher finds them, with the
    // reference's titles when it has any: one step of the history. The status bar says how many entries were
    // found, and the report panel shows the rest. `source` names the reference in the step and the report.
    bool applyReference(const favourites::FavouriteReference& reference, const std::string& source);

    // The outcome of the last application, kept for the report panel.
    const favourites::FavouriteApplication& lastApplication() const { return m_application; }
    // Its report, as it was made when the lists were applied.
    const FavouriteReport& report() const { return m_report; }
    // The report panel's "Close".
    void closeReport();
    // Called with each new report, before the panel is shown: the panel takes its texts and size from it.
    void setReportListener(std::function<void()> listener) { m_reportListener = std::move(listener); }
    // The status text once the report is on the clipboard.
    std::string copiedText() const { return text("fx_copied"); }

    // "Export channel list...": asks for the file name, then exportTo.
    bool mnuExportClick();
    // Writes channelListCsv() to `target` (replaced whole, or not at all); a failure is reported.
    bool exportTo(const std::filesystem::path& target);
    // The channel list as the export writes it: the open database with the favourite lists as arranged now.
    std::string channelListCsv() const;

private:
    std::string text(const std::string& key, const std::vector<std::string>& args = {}) const;
    FavouriteReport makeReport(const std::string& source) const;
    // The program's fixed texts go out in the language of the message table.
    void status(const std::string& t) { m_ui.showStatus(m_messages.localized(t)); }
    void message(const std::string& t, const std::string& title, MessageKind kind = MessageKind::Error) {
        m_ui.showMessage(m_messages.localized(t), m_messages.localized(title), kind);
    }

    Document& m_document;
    FileController& m_files;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    favourites::FavouriteApplication m_application;
    FavouriteReport m_report;
    std::function<void()> m_reportListener;
    std::filesystem::path m_exportFolder; // the export dialog starts where the last export went
};

} // namespace orbedit::app
