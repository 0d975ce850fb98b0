/*
 * Carries favourite lists between files and exports the channel list as CSV. An application reads
 * a reference, either a CSV or any channel file read into a database of its own, and
 * FavouriteMatcher matches it against the open database. The outcome is kept in m_application,
 * turned into m_report, and written into the favourite grids as one history step. The status bar
 * then gets the totals and the report panel is shown. Export snapshots the current grids, writes
 * the CSV through AtomicFile, and remembers the folder only once the write succeeds.
 */
#include "app/ExchangeCommands.h"

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "exchange/ChannelListCsv.h"

#include <algorithm>
#include <cctype>

namespace orbedit::app {

namespace {

// Upper-cases byte by byte in the C locale sense, so ".csv", ".Csv" and ".CSV" all compare equal
// to ".CSV".
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A file name as the user reads it (names are the file system's bytes; shown as they are when already UTF-8).
std::string shownName(const std::filesystem::path& p) {
    return p.filename().string();
}

} // namespace

// The caption and the per-list lines always come first. An empty table is replaced by the
// allMatched sentence. Otherwise a blank line, the header row and each row follow, with cells
// joined by tabs: a row {"1","4","ABC","Astra","not found"} becomes "1\t4\tABC\tAstra\tnot found".
std::string FavouriteReport::text() const {
    std::string out = caption + "\n";
    for (const std::string& line : lists) {
        out += line + "\n";
    }
    if (rows.empty()) {
        out += allMatched + "\n";
        return out;
    }
    // Tab-separated, so that it pastes into a spreadsheet as a table.
    const auto line = [&out](const Row& row) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            out += (c == 0 ? "" : "\t") + row[c];
        }
        out += "\n";
    };
    out += "\n";
    line(headers);
    for (const Row& row : rows) {
        line(row);
    }
    return out;
}

std::string ExchangeCommands::text(const std::string& key, const std::vector<std::string>& args) const {
    // Texts are looked up untranslated by key here; the placeholders are substituted below.
    const std::string t = m_messages.text(key);
    // %1 .. %9 in one pass: a file name or a line of a file put in for one of them is not read again.
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // For "%1" with args {"x"}, t[i+1]-'1' is 0, so "x" is written and the digit is skipped.
        // For "%0" the subtraction wraps to a huge size_t, and a trailing '%' or an index beyond
        // args gives args.size(). All three fail the test below and are copied literally.
        const std::size_t n = i + 1 < t.size() && t[i] == '%' ? static_cast<std::size_t>(t[i + 1] - '1') : args.size();
        if (n < args.size()) {
            out += args[n];
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

bool ExchangeCommands::mnuApplyFavClick() {
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    FileDialogRequest request;
    request.filter = text("fx_ref_filter");
    request.title = text("fx_ref_title");
    request.initialFolder = m_document.mainFile().folder.string();
    const std::optional<std::string> chosen = m_ui.chooseOpenFile(request);
    if (!chosen) {
        return false;
    }
    return applyFavouritesFrom(*chosen);
}

bool ExchangeCommands::applyFavouritesFrom(const std::filesystem::path& path) {
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    favourites::FavouriteReference reference;
    // The extension decides the reader, not the contents: only ".csv" in any case is parsed as an
    // exported channel list.
    if (upper(path.extension().string()) == ".CSV") {
        // The read is capped at the CSV format's maximum size; a failed or oversized read is
        // reported with AtomicFile's reason and changes nothing.
        const core::AtomicFile::ReadResult read =
            core::AtomicFile::readChecked(path, exchange::ChannelListCsv::kMaxFileSize);
        if (!read.ok()) {
            status("File not loaded");
            message(text("fx_read_failed", {shownName(path), std::string(core::AtomicFile::reason(read.status))}),
                    "Erreur Fichier");
            return false;
        }
        // The bytes are viewed as text without a copy; `read` must outlive `csv`, which it does
        // within this block.
        const std::string_view csv(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        exchange::ChannelListCsv::ReadResult parsed = exchange::ChannelListCsv::readReference(csv);
        if (!parsed.reference) {
            status("File not loaded");
            message(text("fx_bad_csv", {shownName(path), parsed.error}), "Erreur Fichier");
            return false;
        }
        reference = std::move(*parsed.reference);
    } else {
        // Read as the open command reads a file, into a database of its own: the open one is not touched.
        core::ChannelDatabase other;
        // A false result returns at once without a message of its own here; the open database is
        // never touched because the file goes into `other`.
        if (!m_files.readChannelFile(path, other)) {
            return false;
        }
        other.normalise();
        reference = favourites::FavouriteReference::fromDatabase(other);
    }
    return applyReference(reference, shownName(path));
}

bool ExchangeCommands::applyReference(const favourites::FavouriteReference& reference, const std::string& source) {
    if (!m_document.isLoaded()) {
        return false;
    }
    // m_application and m_report are replaced before the step runs, so report() and
    // lastApplication() hold this attempt even if the step is not taken.
    m_application = favourites::FavouriteMatcher::apply(m_document.mainDb(), reference);
    m_report = makeReport(source);
    const favourites::FavouriteApplication& a = m_application;
    StepOptions options;
    options.text = "Apply favourites from " + source;
    // The lambda reads the outcome through `a`, a reference to the member, so nothing large is
    // copied into it. Each list is assigned its matched slots, and an empty slot vector clears
    // that list.
    const bool ok = m_document.runStep(options, [&a](Workspace& w) -> std::optional<StepReport> {
        bool anyEntries = false;
        for (int k = 0; k < core::kFavouriteListCount; ++k) {
            const auto& slots = a.entrySlots[static_cast<std::size_t>(k)];
            w.favourites.grid(k).assignServices(w.main, slots);
            anyEntries = anyEntries || !slots.empty();
        }
        if (a.titles) {
            // As a load shows them: every caption carries its title once any list has entries.
            for (int k = 0; k < core::kFavouriteListCount; ++k) {
                w.favourites.setTitle(k, (*a.titles)[static_cast<std::size_t>(k)]);
                // A list's title is shown only if at least one list got entries; with all lists
                // empty every title flag is cleared.
                w.favourites.setTitleShownFlag(k, anyEntries);
            }
        }
        // Titles are always compared; the database is not touched.
        return StepReport::favouritesOnly({0, 1, 2, 3, 4});
    });
    if (!ok) {
        return false;
    }
    // Totals over all lists: lists matching 3 of 4 and 2 of 2 give "%1" = 5 and "%2" = 6 in the
    // status text.
    int matched = 0;
    int entries = 0;
    for (const favourites::ListOutcome& l : a.lists) {
        matched += l.matched;
        entries += l.entries;
    }
    std::string status = text("fx_status", {std::to_string(matched), std::to_string(entries)});
    // When any list was cut to the model's capacity, the status adds that capacity, so the user
    // knows entries were dropped.
    if (a.anyCut()) {
        status += " " + text("fx_status_cut", {std::to_string(a.capacity)});
    }
    m_ui.showStatus(status);
    if (m_reportListener) {
        m_reportListener();
    }
    m_ui.showPanel(kReportPanelTag);
    return true;
}

FavouriteReport ExchangeCommands::makeReport(const std::string& source) const {
    const favourites::FavouriteApplication& a = m_application;
    const core::ChannelDatabase& db = m_document.mainDb();
    FavouriteReport r;
    r.caption = text("fx_report_caption", {source});
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        // List numbers are shown 1-based; the byNameAlone and cut notes are added only when they
        // apply.
        const favourites::ListOutcome& l = a.lists[static_cast<std::size_t>(k)];
        std::string line =
            text("fx_list_line", {std::to_string(k + 1), std::to_string(l.matched), std::to_string(l.entries)});
        if (l.byNameAlone > 0) {
            line += " " + text("fx_list_by_name", {std::to_string(l.byNameAlone)});
        }
        if (l.cut()) {
            line += " " + text("fx_list_cut", {std::to_string(l.kept)});
        }
        r.lists.push_back(std::move(line));
    }
    r.headers = {text("fx_col_list"), text("fx_col_position"), text("fx_col_name"), text("fx_col_satellite"),
                 text("fx_col_result")};
    r.allMatched = text("fx_all_matched");
    r.tableName = text("fx_table");
    // The satellite cell is the entry's name converted from CP1252, followed by its compact
    // orbital position when there is one; either part may be missing.
    const auto satelliteText = [](const favourites::ReferenceEntry& e) {
        std::string t = core::cp1252ToUtf8(e.satelliteName);
        if (e.position) {
            t += (t.empty() ? "" : " ") + favourites::compactPositionText(*e.position);
        }
        return t;
    };
    // List and position are kept as ints beside the row because the row's strings would sort "10"
    // before "2".
    struct Entry {
        int list;
        int position;
        FavouriteReport::Row row;
    };
    std::vector<Entry> entries;
    for (const favourites::UnmatchedEntry& u : a.unmatched) {
        entries.push_back({u.list,
                           u.position,
                           {std::to_string(u.list + 1), std::to_string(u.position), core::cp1252ToUtf8(u.entry.name),
                            satelliteText(u.entry), text("fx_not_found")}});
    }
    for (const favourites::NameOnlyMatch& m : a.foundByName) {
        // Where the service it was taken for is received, so that the user sees whether it is the same one.
        std::string found = satelliteText(favourites::FavouriteReference::entryFor(db, m.slot));
        entries.push_back({m.list,
                           m.position,
                           {std::to_string(m.list + 1), std::to_string(m.position), core::cp1252ToUtf8(m.entry.name),
                            satelliteText(m.entry), text("fx_by_name", {found.empty() ? "-" : found})}});
    }
    // Ordered by list, then by position. The stable sort keeps unmatched entries ahead of
    // name-only ones on a tie, because they were pushed first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        return x.list != y.list ? x.list < y.list : x.position < y.position;
    });
    for (Entry& e : entries) {
        r.rows.push_back(std::move(e.row));
    }
    return r;
}

void ExchangeCommands::closeReport() {
    m_ui.closePanel();
}

bool ExchangeCommands::mnuExportClick() {
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    FileDialogRequest request;
    request.filter = text("fx_csv_filter");
    request.title = text("fx_export_title");
    // The first export starts in the open file's folder; later ones start in the folder of the
    // last successful export.
    request.initialFolder = m_exportFolder.empty() ? m_document.mainFile().folder.string() : m_exportFolder.string();
    // The suggested name is the open file's stem with ".csv", so "chan.dat" suggests "chan.csv".
    request.fileName = m_document.mainFile().path.stem().string() + ".csv";
    request.defaultSuffix = "csv";
    const std::optional<std::string> chosen = m_ui.chooseSaveFile(request);
    if (!chosen) {
        return false;
    }
    return exportTo(*chosen);
}

std::string ExchangeCommands::channelListCsv() const {
    exchange::ChannelListCsv::ListSlots lists;
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        // Takes the grids as they are now, including unsaved edits, not the lists stored in the
        // file.
        lists[static_cast<std::size_t>(k)] = m_document.favourites().grid(k).entrySlots();
    }
    return exchange::ChannelListCsv::write(m_document.mainDb(), lists);
}

bool ExchangeCommands::exportTo(const std::filesystem::path& target) {
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    const std::string csv = channelListCsv();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(csv.data());
    // AtomicFile either replaces the target whole or leaves it, so a failed export does not leave
    // half a file.
    const core::AtomicFile::Status written = core::AtomicFile::write(target, {bytes, csv.size()});
    if (written != core::AtomicFile::Status::Ok) {
        status("Erreur de création de fichier.");
        message(text("fx_export_failed", {target.string(), std::string(core::AtomicFile::reason(written))}), "Erreur");
        return false;
    }
    // Remembered only after a successful write, so a failed target does not become the next
    // dialog's start.
    m_exportFolder = target.parent_path();
    // The count is the database's service count, not the number of favourite entries.
    m_ui.showStatus(text("fx_exported", {target.string(), std::to_string(m_document.mainDb().serviceCount())}));
    return true;
}

} // namespace orbedit::app
