/*
 * Carries out the file commands on top of the document: opening a main or update channel file,
 * saving, and emptying the main database. Every load follows the same chain: extension check, the
 * fileAccess probe, AtomicFile::read, then ChannelFileReader into the spare m_staging. Only a full
 * success hands m_staging to the document and tells the shell. Saves go through writeDatabase,
 * which builds the bytes in memory with the configured compressor and then writes them through
 * AtomicFile, with or without a backup. Status and message texts pass through the message table's
 * localization before they reach the user interface.
 */
#include "app/FileController.h"

#include "app/UpdateCommands.h"
#include "core/AtomicFile.h"
#include "core/Records.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

namespace orbedit::app {

namespace {

// Upper-cases byte by byte so the extension checks ignore case: ".zcn" and ".Zcn" both become
// ".ZCN". The cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Forwards the reader's status texts and model dialog to the user, and notes whether a status was shown.
class ReaderBridge : public core::LoadListener {
public:
    explicit ReaderBridge(UserInterface& ui) : m_ui(ui) {}
    void status(const std::string& text) override {
        // Remembered so loadInto can tell whether the reader already put a status on the bar
        // before it failed.
        m_statusShown = true;
        m_ui.showStatus(text);
    }
    int chooseModel() override { return m_ui.chooseModel(); }
    bool statusShown() const { return m_statusShown; }

private:
    UserInterface& m_ui;
    bool m_statusShown = false;
};

// The folder part of a path with a trailing '/': "/data/a.zcn" gives "/data/". A bare file name
// has an empty parent, which stays empty with no separator added.
std::string folderWithSeparator(const std::filesystem::path& p) {
    std::string s = p.parent_path().string();
    if (!s.empty() && s.back() != '/') {
        s += '/';
    }
    return s;
}

enum class Access { None, TooLarge, ReadOnly, ReadWrite };

// Only plain files of a channel file's size are opened, and that is found out without opening anything else: a
// FIFO or a device would block the open or never end.
Access fileAccess(const std::filesystem::path& path) {
    // ReadFailed does not stop here; the fopen probes below then decide whether the file opens at
    // all. Any status other than Ok, ReadFailed and TooLarge means no access.
    switch (core::AtomicFile::check(path)) {
    case core::AtomicFile::ReadStatus::Ok:
    case core::AtomicFile::ReadStatus::ReadFailed:
        break;
    case core::AtomicFile::ReadStatus::TooLarge:
        return Access::TooLarge;
    default:
        return Access::None;
    }
    // Opening for update without writing tells whether the file is writable. A read-only open is
    // tried only when that fails, so a writable file is never reported as ReadOnly.
    if (std::FILE* f = std::fopen(path.c_str(), "r+b")) {
        std::fclose(f);
        return Access::ReadWrite;
    }
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return Access::ReadOnly;
    }
    return Access::None;
}

// Describes a file as the document keeps it: the path, its folder with a separator, the extension
// as written (not upper-cased) and the internal flag.
LoadedFile fileOf(const std::filesystem::path& path, bool internal = false) {
    return LoadedFile{path, folderWithSeparator(path), path.extension().string(), internal};
}

} // namespace

FileController::FileController(Document& document, UserInterface& ui, const MessageTable& messages,
                               const AppFolders& folders, ShellController& shell, TransferController& transfer,
                               const UpdateCommands& update)
    : m_document(document), m_ui(ui), m_messages(messages), m_folders(folders), m_shell(shell), m_transfer(transfer),
      m_update(update), m_updateFolder(folders.data) {}

// Save returns SaveClick's own result, so a cancelled save dialog or a failed write also stops the
// caller. The trailing false covers a choice value outside the three cases.
bool FileController::maybeSave(const std::string& why) {
    if (!m_document.isModified()) {
        return true;
    }
    switch (m_ui.askSaveDiscardCancel(why + "\n\n" + m_messages.text("unsaved_question"),
                                      m_messages.text("unsaved_title"))) {
    case SaveChoice::Save:
        return SaveClick();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        return false;
    }
    return false;
}

bool FileController::confirmReplaceMain() {
    if (!m_document.isLoaded()) {
        return true;
    }
    // Unsaved changes get Save / Discard / Cancel; a file without changes the usual question.
    if (m_document.isModified()) {
        return maybeSave(m_messages.text("unsaved_open"));
    }
    // Loaded and unmodified: a plain yes/no warning, with no save offered.
    return m_ui.askYesNo(m_messages.text("v_001"), "Warning", MessageKind::Warning);
}

// Reads the whole file, then parses it into m_staging. The reader's messages are shown even when
// the load succeeds. A failed read shows the reader's role-specific failure text, so main and
// update loads word it differently.
bool FileController::loadInto(const std::filesystem::path& path, core::DatabaseRole role) {
    ReaderBridge bridge(m_ui);
    const auto bytes = core::AtomicFile::read(path);
    if (!bytes) {
        const core::MessageText t = core::ChannelFileReader::readFailure(role);
        status("File not loaded");
        message(t.text, t.title);
        return false;
    }
    core::ChannelFileReader reader(role, bridge);
    const core::LoadResult result = reader.read(*bytes, m_staging);
    if (!result.ok && !bridge.statusShown()) {
        // The checks before the config block write no status: the bar must not keep the last load's "OK".
        status("File not loaded");
    }
    for (const core::MessageText& m : result.messages) {
        message(m.text, m.title);
    }
    return result.ok;
}

bool FileController::readMain(const std::filesystem::path& path, bool* readOnly) {
    // The checks run cheapest first: extension, then the file type and size probe, then the full
    // read. A wrong extension therefore never touches the file.
    if (upper(path.extension().string()) != ".ZCN") {
        status("File not loaded");
        message("Erreur[0] : Mauvais format de fichier. ", "Erreur Fichier");
        return false;
    }
    const Access access = fileAccess(path);
    if (access == Access::None) {
        status("File not loaded");
        message("Erreur[1] : Ne peut ouvrir le fichier ZCN.\n", "Erreur fichier");
        return false;
    }
    if (access == Access::TooLarge) {
        const core::MessageText t = core::ChannelFileReader::readFailure(core::DatabaseRole::Main);
        status("File too large");
        message(t.text, t.title);
        return false;
    }
    if (!loadInto(path, core::DatabaseRole::Main)) {
        return false;
    }
    // readOnly is written only after a successful parse; on any failure the caller's value stays
    // as it was.
    if (readOnly != nullptr) {
        *readOnly = access == Access::ReadOnly;
    }
    return true;
}

bool FileController::readChannelFile(const std::filesystem::path& path, core::ChannelDatabase& target) {
    if (!readMain(path, nullptr)) {
        return false;
    }
    // Swapping rather than copying leaves the target's previous contents in m_staging, where the
    // next load reuses them as its spare.
    std::swap(target, m_staging);
    return true;
}

bool FileController::OpenClick(Sender sender) {
    FileDialogRequest request;
    request.filter = m_messages.labelCaption("opd1_1") + " (*.zcn)|*.ZCN";
    request.title = m_messages.labelCaption("opd1_2");
    request.initialFolder = m_folders.data.string();
    const std::optional<std::string> chosen = m_ui.chooseOpenFile(request);
    if (!chosen) {
        return false;
    }
    // The braced LoadRequest keeps confirm true, so a loaded main file is asked about before it is
    // replaced.
    return loadMain({*chosen, sender});
}

bool FileController::loadMain(const LoadRequest& request) {
    if (request.confirm && !confirmReplaceMain()) {
        return false;
    }
    // Whatever fails from here on, the database on screen stays as it is.
    const std::filesystem::path& path = request.path;
    bool readOnly = false;
    if (!readMain(path, &readOnly)) {
        return false;
    }
    // Set only after the read succeeded, so a failed load keeps the previous suggestion. Opening
    // "sat.zcn" suggests "ZUX_sat.zcn" in the data folder; SaveClick uses only the file name.
    m_saveFileName = m_folders.data / ("ZUX_" + path.filename().string());
    m_document.replaceMain(m_staging, fileOf(path, request.internal));
    // Only loads started from the menu entry keep the model warning; any other sender skips it.
    m_transfer.setSkipModelWarning(request.sender != Sender::MenuEntry);
    m_shell.mainLoaded(path);
    if (readOnly) {
        status("Read-only file: save it under another name");
    }
    return true;
}

std::optional<std::string> FileController::chooseUpdateFile() {
    // Reset on every call, so the update dialog always opens in the data folder, even though
    // readUpdate records the folder of the last update file.
    m_updateFolder = m_folders.data;
    FileDialogRequest request;
    request.filter = m_messages.labelCaption("opd2_1") + " (*.zcn)|*.ZCN";
    request.title = m_messages.labelCaption("opd2_2");
    request.initialFolder = m_updateFolder.string();
    return m_ui.chooseOpenFile(request);
}

bool FileController::M_OpenClick(Sender sender) {
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    const std::optional<std::string> chosen = chooseUpdateFile();
    if (!chosen) {
        return false;
    }
    return loadUpdate({*chosen, sender});
}

bool FileController::readUpdate(const std::filesystem::path& path) {
    // Recorded before any check, so even a rejected file changes m_updateFolder.
    m_updateFolder = path.parent_path();
    if (upper(path.extension().string()) != ".ZCN") {
        status("File not loaded");
        message("Erreur[0] : Mauvais format de fichier M.A.J", "Erreur Fichier");
        return false;
    }
    const Access access = fileAccess(path);
    if (access == Access::None) {
        status("File not loaded");
        message("Erreur[1] : Ne peut ouvrir le fichier. (déjà ouvert  ?"
                "?).\n",
                "Erreur Fichier M.A.J");
        return false;
    }
    if (access == Access::TooLarge) {
        const core::MessageText t = core::ChannelFileReader::readFailure(core::DatabaseRole::Update);
        status("File too large");
        message(t.text, t.title);
        return false;
    }
    return loadInto(path, core::DatabaseRole::Update);
}

bool FileController::loadUpdate(const LoadRequest& request) {
    // Checked again here because loadUpdate can be called without going through M_OpenClick; an
    // update file needs a loaded main file.
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    const std::filesystem::path& path = request.path;
    if (!readUpdate(path)) {
        return false;
    }
    m_document.replaceUpdate(m_staging, fileOf(path));
    // The satellite list is read after replaceUpdate, so its count reflects the comparison for the
    // new update file.
    m_shell.updateLoaded(path, m_document.updateDb().model(), m_update.comparison().satList().count() > 0);
    return true;
}

// Unlike loadUpdate, this needs no loaded main file. `source` is written only on success, so on
// cancel or failure the caller's path is unchanged.
bool FileController::openConversionSource(std::filesystem::path& source) {
    const std::optional<std::string> chosen = chooseUpdateFile();
    if (!chosen) {
        return false;
    }
    const std::filesystem::path path(*chosen);
    if (!readUpdate(path)) {
        return false;
    }
    // No label, no normalisation, no update views; the update file shown before is gone.
    m_document.replaceUpdateUnshown(m_staging);
    m_shell.hideMergeLabel();
    source = path;
    return true;
}

void FileController::mnuSave1Click() {
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return;
    }
    // The result is dropped: SaveClick has already reported any failure on the status bar or in a
    // message.
    SaveClick();
}

bool FileController::SaveClick() {
    FileDialogRequest request;
    request.filter = m_messages.text("v_012");
    request.title = "PEXA+ 2.03 - Save File...";
    // The folder of the file shown: after a save, where it went; after a conversion, the data folder.
    request.initialFolder = m_document.mainFile().folder.string();
    // Only the file name of m_saveFileName is suggested; the folder comes from the document, so
    // the two can point to different places.
    request.fileName = m_saveFileName.filename().string();
    request.defaultSuffix = "zcn";
    const std::optional<std::string> chosen = m_ui.chooseSaveFile(request);
    if (!chosen) {
        status("Idle");
        return false;
    }
    // Stored before the write, so even after a failed save the next dialog offers the chosen name.
    m_saveFileName = *chosen;
    status("Sauvegarde....");

    // An existing target is replaced only once the new file is complete; a target that is not a plain file
    // (a folder, say) cannot be replaced at all.
    std::error_code ec;
    // The error_code overloads throw nothing. If exists() itself fails it returns false, and the
    // write below then reports any problem.
    if (std::filesystem::exists(m_saveFileName, ec) && !std::filesystem::is_regular_file(m_saveFileName, ec)) {
        status("Erreur de création de fichier.");
        message("Niveau[8] : Ne peut créer le nouveau fichier ZCN.", "Erreur");
        return false;
    }
    core::AtomicFile::BackupStatus backup = core::AtomicFile::BackupStatus::NotAsked;
    // A backup is requested only when m_keepBackup is on. Otherwise backup stays NotAsked and the
    // final status is "Idle".
    if (!Create_NewFile(m_saveFileName, true, m_keepBackup ? &backup : nullptr)) {
        return false; // the status shows why
    }
    // From now on the window shows the file written: its name, its folder, and changes counted from it.
    m_document.mainSaved(fileOf(m_saveFileName));
    m_shell.mainSaved(m_saveFileName);
    status(backup == core::AtomicFile::BackupStatus::Failed ? "Saved; the previous version could not be kept as .bak"
                                                            : "Idle");
    return true;
}

bool FileController::writeDatabase(const core::ChannelDatabase& db, const std::filesystem::path& target,
                                   core::AtomicFile::BackupStatus* backup) {
    // The bytes are built completely in memory first, so a compression failure stops before the
    // target is touched.
    const core::WriteResult built = core::ChannelFileWriter::build(db, m_compressor);
    if (!built.ok) {
        status("Erreur de compression des données!");
        message("Level[10] : Erreur[8] : Ne peut compresser le fichier...!", "Erreur Compression");
        return false;
    }
    // The previous version is kept only once the target is known to be replaceable.
    const core::AtomicFile::Status written = backup != nullptr
                                                 ? core::AtomicFile::writeKeepingBackup(target, built.bytes, *backup)
                                                 : core::AtomicFile::write(target, built.bytes);
    if (written != core::AtomicFile::Status::Ok) {
        status("Erreur de création de fichier.");
        std::string text = m_messages.localized("Niveau[9] : Ne peut créer le nouveau fichier ZCN.");
        // Only the untrusted-link case appends the path and AtomicFile's reason; every other write
        // failure shows the generic text alone.
        if (written == core::AtomicFile::Status::UntrustedLink) {
            text += "\n" + target.string() + ": " + std::string(core::AtomicFile::reason(written));
        }
        message(text, "Erreur");
        return false;
    }
    return true;
}

bool FileController::Create_NewFile(const std::filesystem::path& target, bool showResult,
                                    core::AtomicFile::BackupStatus* backup) {
    const bool ok = writeDatabase(m_document.databaseToSave(), target, backup);
    // The success message names only the file, followed by the table's text. A failure has already
    // been reported inside writeDatabase.
    if (ok && showResult) {
        status("Le nouveau fichier a été créé avec succès.");
        message(target.filename().string() + ": " + m_messages.text("v_028"), "Information", MessageKind::Information);
    }
    return ok;
}

void FileController::Vider1Click() {
    // maybeSave runs first, so Cancel or a failed save leaves the database untouched and records
    // no history step.
    if (!m_document.isLoaded() || !maybeSave(m_messages.text("unsaved_empty"))) {
        return;
    }
    StepOptions options;
    options.text = "Empty database";
    // The slot maps are built from the counts before anything is removed, so they describe the
    // whole emptying as one change for the history.
    m_document.runStep(options, [](Workspace& w) -> std::optional<StepReport> {
        core::ChannelDatabase& db = w.main;
        core::TableChange change;
        // One index vector serves both tables. With 3 services and 2 transponders it holds {0,1,2}
        // for the service map, then is resized to 2 and refilled as {0,1}.
        std::vector<int> all(db.serviceCount());
        for (int s = 0; s < db.serviceCount(); ++s) {
            all[static_cast<std::size_t>(s)] = s;
        }
        change.services = core::SlotMap::removing(all, db.serviceCount());
        all.resize(db.transponderCount());
        for (int t = 0; t < db.transponderCount(); ++t) {
            all[static_cast<std::size_t>(t)] = t;
        }
        change.transponders = core::SlotMap::removing(all, db.transponderCount());

        db.clearSatellites();
        // Drop every transponder; the services' references follow through the compaction.
        for (int t = 0; t < db.transponderCount(); ++t) {
            // Every transponder gets the kDeleted mark before the single compactTransponders call.
            db.transponder(t).setSatellite(core::TransponderRecord::kDeleted);
        }
        db.compactTransponders();
        db.clearServices();
        // All kFavouriteListCount lists are cleared. The satellites are then recounted and the
        // working lists refilled from the now empty database, so the grids match it.
        for (int k = 0; k < core::kFavouriteListCount; ++k) {
            db.clearFavouriteList(k);
        }
        db.countSatellites();
        w.favourites.fill(db);
        return StepReport::whole(std::move(change));
    });
}

} // namespace orbedit::app
