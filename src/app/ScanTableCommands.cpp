/*
 * Imports DVBv5 scan tables into the channel database as transponders. The menu command needs a
 * loaded file and a selected satellite in use. It opens a file dialog on a tables folder with a
 * table for that satellite's position proposed, and asks before using a table named for another
 * position. importFile reads the file under a size limit, parses it, runs the import as one
 * history step and returns the counts. importFileAsNewSatellite instead takes the position from
 * the file name and targets a new satellite.
 */
#include "app/ScanTableCommands.h"

#include "app/EditSupport.h"
#include "app/EditorSession.h"
#include "core/AtomicFile.h"
#include "edit/EntryText.h"
#include "edit/TransponderEditor.h"

#include <system_error>

namespace orbedit::app {

namespace {

// "19.2E", as the tables' names write a position.
std::string positionText(int position, int direction) {
    // The position is in tenths of a degree: 192 with direction 2 gives "19.2E", and 300 with
    // direction 1 gives "30.0W". Any other direction gives no letter.
    return std::to_string(position / 10) + "." + std::to_string(position % 10) +
           (direction == 1   ? "W"
            : direction == 2 ? "E"
                             : "");
}

// "%1".."%9" of a message-table text replaced in one pass, so that a value holding "%2" stays as it is.
std::string filled(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // '2' after '%' gives n = 1. A '%' that is last in the text, or followed by a digit beyond
        // the values given, gets an n not below values.size() and is copied as it is. A character
        // below '1' wraps around in size_t and gets the same treatment. For example, "%1 of %3"
        // with the values {"A", "B"} gives "A of %3".
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : values.size();
        if (text[i] == '%' && n < values.size()) {
            out += values[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string fileNameOf(const std::filesystem::path& p) {
    return p.filename().string();
}

} // namespace

ScanTableCommands::ScanTableCommands(EditorSession& session)
    : m_document(session.document()), m_ui(session.ui()), m_messages(session.messages()),
      m_dataFolder(session.folders().data) {}

// The system tables folder wins when it exists; otherwise the folder of the last table chosen, and
// failing that the data folder.
std::string ScanTableCommands::dialogFolder() const {
    std::error_code ec;
    if (std::filesystem::is_directory(kDebianTables, ec)) {
        return kDebianTables;
    }
    return m_lastFolder.empty() ? m_dataFolder.string() : m_lastFolder.string();
}

// Returns the name of a regular file whose name gives this position and direction. The largest
// file is preferred, and on equal sizes the name that comes first in byte order. Returns "" when
// none matches or the folder cannot be read.
std::string ScanTableCommands::suggestedTable(const std::filesystem::path& folder, int position, int direction) {
    // A folder of tables holds a few hundred files; a huge one is not looked through.
    constexpr int kMaxEntries = 5000;
    std::string best;
    std::uintmax_t bestSize = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // Every entry counts toward the limit, files or not. An iteration error ends the scan with
    // what was found so far.
    for (int n = 0; !ec && it != std::filesystem::directory_iterator() && n < kMaxEntries; it.increment(ec), ++n) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        const std::string name = fileNameOf(it->path());
        const auto named = edit::ScanTableImport::satelliteFromFileName(name);
        if (!named || named->position != position || named->direction != direction) {
            continue;
        }
        const std::uintmax_t size = it->file_size(entryError);
        // Files whose size cannot be read are passed over. For example, of matches of 2000 and
        // 3500 bytes, the 3500-byte file wins.
        if (!entryError && (best.empty() || size > bestSize || (size == bestSize && name < best))) {
            best = name;
            bestSize = size;
        }
    }
    return best;
}

bool ScanTableCommands::mnuImportScanClick() {
    const MessageTable& messages = m_messages;
    if (!m_document.isLoaded()) {
        message(messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    const views::ListEntry* selected = m_document.views().satList().selected();
    const int satellite = selected != nullptr ? selected->tag : -1;
    // The slot must name a satellite in use; otherwise the transponder editor's no-satellite
    // refusal is shown.
    if (satellite < 0 || !m_document.mainDb().satellite(satellite).inUse()) {
        showRefusal(m_ui, messages, edit::TransponderEditor::noSatellite());
        return false;
    }
    FileDialogRequest request;
    request.title = messages.labelCaption("opd6_2");
    // The label caption plus a pattern matching any file name, in the "caption|pattern" form the
    // other filters use.
    request.filter = messages.labelCaption("opd6_1") + " (*)|*";
    request.initialFolder = dialogFolder();
    const core::SatelliteRecord sat = m_document.mainDb().satellite(satellite);
    request.fileName = suggestedTable(request.initialFolder, sat.position(), sat.direction());
    const std::optional<std::string> chosen = m_ui.chooseOpenFile(request);
    if (!chosen) {
        return false;
    }
    const std::filesystem::path table(*chosen);
    // Remembered as soon as a file is chosen, even if the import is then declined or fails.
    // dialogFolder uses it only when the system folder is absent.
    m_lastFolder = table.parent_path();
    // A table named for another position than the satellite's is most likely the wrong one.
    const auto named = edit::ScanTableImport::satelliteFromFileName(fileNameOf(table));
    // Only a name that gives a position is checked; a name that gives none is imported without
    // asking.
    if (named && (named->position != sat.position() || named->direction != sat.direction())) {
        const std::string question =
            filled(messages.text("scan_other_position"),
                   {fileNameOf(table), positionText(named->position, named->direction),
                    edit::trimEntry(edit::entryText(sat.name())), positionText(sat.position(), sat.direction())});
        if (!m_ui.askYesNo(question, m_messages.text("scan_title"), MessageKind::Confirmation)) {
            return false;
        }
    }
    // Imports into the selected satellite; importFile has already told the user about any failure.
    const std::optional<edit::ScanImportResult> result = importFile(table, edit::ScanImportTarget::existing(satellite));
    if (!result) {
        return false;
    }
    const std::string summary =
        filled(messages.text("scan_result"),
               {std::to_string(result->added()), std::to_string(result->present), std::to_string(result->skipped)});
    // The same counts go to the status bar and to a message box.
    m_ui.showStatus(summary);
    m_ui.showMessage(summary, messages.text("scan_title"), MessageKind::Information);
    return true;
}

// Returns nothing, after telling the user, when the read fails, the table is refused, the import
// is refused, or the step does not run.
std::optional<edit::ScanImportResult> ScanTableCommands::importFile(const std::filesystem::path& table,
                                                                    const edit::ScanImportTarget& target) {
    const std::string name = fileNameOf(table);
    // Only a plain file of a table's size is read: a FIFO would block, a huge file would be read whole.
    const core::AtomicFile::ReadResult file = core::AtomicFile::readChecked(table, edit::ScanTableReader::kMaxFileSize);
    if (!file.ok()) {
        const std::string reason(core::AtomicFile::reason(file.status));
        // The read failure is reported in French and in English in one box, with the reason taken
        // from AtomicFile.
        message("La table " + table.string() + " n'a pas pu être lue (" + reason + ").\r\nCannot read the table " +
                    table.string() + ": " + reason + ".",
                "Erreur", MessageKind::Error);
        return std::nullopt;
    }
    // The bytes are viewed as characters without copying, and file stays in scope while they are
    // parsed.
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    auto read = edit::ScanTableImport::readTable(text, name);
    if (const auto* refused = std::get_if<edit::Refusal>(&read)) {
        showRefusal(m_ui, m_messages, *refused);
        return std::nullopt;
    }
    const edit::ScanTable& scan = std::get<edit::ScanTable>(read);

    edit::ScanImportResult result;
    StepOptions options;
    options.text = "Import transponders";
    // A new satellite is selected, as after adding one by hand; the transponder list then shows what came in.
    options.afterRebuild = [&result](views::ViewModel& v) {
        if (result.satelliteAdded) {
            v.SatListItemClick(v.satList().indexOfTag(result.satellite));
        }
    };
    // Returning nullopt abandons the step. The refusal is shown only after runStep returns,
    // outside the step.
    const bool ran = m_document.runStep(options, [&](Workspace& w) -> std::optional<StepReport> {
        result = edit::ScanTableImport::run(w.main, scan, target);
        if (!result.ok()) {
            return std::nullopt;
        }
        // Records are added after the others; nothing moves, and no service or favourite changes (the
        // transponder table and the config block are compared whole).
        return StepReport::moving({}, 0);
    });
    if (!result.ok()) {
        showRefusal(m_ui, m_messages, *result.refusal);
        return std::nullopt;
    }
    // A step that failed on its own has told the user already.
    return ran ? std::optional(result) : std::nullopt;
}

// When the name gives no position, a refusal naming the file is shown and nothing is read.
std::optional<edit::ScanImportResult> ScanTableCommands::importFileAsNewSatellite(const std::filesystem::path& table) {
    const std::string name = fileNameOf(table);
    const auto named = edit::ScanTableImport::satelliteFromFileName(name);
    if (!named) {
        showRefusal(m_ui, m_messages, edit::ScanTableImport::noPosition(name));
        return std::nullopt;
    }
    return importFile(table, edit::ScanImportTarget::added(*named));
}

} // namespace orbedit::app
