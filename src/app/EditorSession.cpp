#include "app/EditorSession.h"

#include "app/CleanCommands.h"
#include "app/ConvertCommands.h"
#include "app/DocumentDelta.h"
#include "app/ExchangeCommands.h"
#include "app/FavouriteCommands.h"
#include "app/RecordedChange.h"
#include "app/UpdateCommands.h"
#include "app/U2cCommands.h"
#include "app/ViewCommands.h"

#include "core/AtomicFile.h"
#include "edit/EditResult.h"
#include "core/Records.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <system_error>

namespace orbedit::app {

namespace {

const std::string kCaptionPrefix = "V.O.R.N ZUX+ v3.00 - ";

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Forwards the reader's status texts and model dialog to the user, and notes whether a status was shown.
class ReaderBridge : public core::LoadListener {
public:
    explicit ReaderBridge(UserInterface& ui) : m_ui(ui) {}
    void status(const std::string& text) override {
        m_statusShown = true;
        m_ui.showStatus(text);
    }
    int chooseModel() override { return m_ui.chooseModel(); }
    bool statusShown() const { return m_statusShown; }

private:
    UserInterface& m_ui;
    bool m_statusShown = false;
};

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
    switch (core::AtomicFile::check(path)) {
    case core::AtomicFile::ReadStatus::Ok:
    case core::AtomicFile::ReadStatus::ReadFailed:
        break;
    case core::AtomicFile::ReadStatus::TooLarge:
        return Access::TooLarge;
    default:
        return Access::None;
    }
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

} // namespace

EditorSession::EditorSession(UserInterface& ui, AppFolders folders)
    : m_ui(ui), m_folders(std::move(folders)), m_updateFolder(m_folders.data),
      m_viewCommands(std::make_unique<ViewCommands>(*this)),
      m_favouriteCommands(std::make_unique<FavouriteCommands>(*this)),
      m_updateCommands(std::make_unique<UpdateCommands>(*this)),
      m_cleanCommands(std::make_unique<CleanCommands>(*this)),
      m_convertCommands(std::make_unique<ConvertCommands>(*this)), m_u2cCommands(std::make_unique<U2cCommands>(*this)),
      m_exchangeCommands(std::make_unique<ExchangeCommands>(*this)) {
    m_updateFavourites.setUpdateRole(true);
    m_views.setFavouriteMarks([this] { return m_favourites.marksBySlot(m_main.serviceCapacity()); });
    m_views.setDisplayInfo([this](const std::string& text, bool show) { m_ui.displayInfo(text, show); });
    m_history.setChangedHandler([this] { notify(SessionChange::of(SessionChange::Kind::History)); });
}

EditorSession::~EditorSession() {
    m_history.setChangedHandler({});
}

void EditorSession::addObserver(SessionObserver* observer) {
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void EditorSession::removeObserver(SessionObserver* observer) {
    std::erase(m_observers, observer);
}

void EditorSession::notify(const SessionChange& change) {
    const std::vector<SessionObserver*> observers = m_observers;
    for (SessionObserver* o : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end()) {
            o->sessionChanged(change);
        }
    }
}

void EditorSession::notifyAll(const std::vector<SessionChange>& changes) {
    for (const SessionChange& c : changes) {
        notify(c);
    }
}

std::string EditorSession::modelCaption() const {
    return kCaptionPrefix + m_messages.text("v_002") + core::modelCaptionSuffix(m_main.model());
}

void EditorSession::setCaption(std::string caption) {
    m_shell.caption = std::move(caption);
    notify(SessionChange::of(SessionChange::Kind::Shell));
}

void EditorSession::setActiveTab(int tab) {
    if (tab >= 1 && tab <= 3) {
        m_shell.activeTab = tab;
    }
}

void EditorSession::setReceivedFile(bool received, const std::string& path) {
    if (!path.empty()) {
        m_transfer.receivedFilePath = path;
    }
    m_transfer.fileReceived = received;
}

void EditorSession::clearReceivedFile() {
    m_transfer.receivedFilePath.clear();
}

views::ViewMessages EditorSession::viewMessages() const {
    return app::viewMessages(m_messages);
}

void EditorSession::rebuildViews() {
    m_views.setMessages(viewMessages());
    m_views.Fill_All();
    if (m_updateLoaded.open) {
        // The update lists show main services where they have twins; the main database just changed.
        m_updateFavourites.fillUpdate(m_update, m_main);
        for (int k = 0; k < favourites::FavouriteWorkingLists::kListCount; ++k) {
            notify(SessionChange::favouriteList(SessionChange::Database::Update, k));
        }
        // So do the colours of the update tab.
        m_updateCommands->refresh();
    }
}

void EditorSession::languageChanged() {
    m_views.setMessages(viewMessages());
    if (isLoaded()) {
        // The lists' headers and the options' entries are built with the texts: build them again, in place.
        const views::ViewState state = m_views.state();
        m_views.Fill_All();
        m_views.restore(state);
        notify(SessionChange::of(SessionChange::Kind::Selection));
    }
    m_updateCommands->languageChanged();
}

bool EditorSession::maybeSave(const std::string& why) {
    if (!isModified()) {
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

bool EditorSession::loadInto(const std::filesystem::path& path, core::DatabaseRole role,
                             core::ChannelDatabase& target) {
    ReaderBridge bridge(m_ui);
    const auto bytes = core::AtomicFile::read(path);
    if (!bytes) {
        const core::MessageText t = core::ChannelFileReader::readFailure(role);
        status("File not loaded");
        message(t.text, t.title);
        return false;
    }
    // Read into the spare database and install it only when every check passed.
    core::ChannelFileReader reader(role, bridge);
    const core::LoadResult result = reader.read(*bytes, m_staging);
    if (!result.ok && !bridge.statusShown()) {
        // The checks before the config block write no status: the bar must not keep the last load's "OK".
        status("File not loaded");
    }
    for (const core::MessageText& m : result.messages) {
        message(m.text, m.title);
    }
    if (!result.ok) {
        return false;
    }
    std::swap(target, m_staging);
    return true;
}

bool EditorSession::readChannelFile(const std::filesystem::path& path, core::ChannelDatabase& target, bool* readOnly) {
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
    if (!loadInto(path, core::DatabaseRole::Main, target)) {
        return false;
    }
    if (readOnly != nullptr) {
        *readOnly = access == Access::ReadOnly;
    }
    return true;
}

bool EditorSession::OpenClick(Sender sender) {
    FileDialogRequest request;
    request.filter = m_messages.labelCaption("opd1_1") + " (*.zcn)|*.ZCN";
    request.title = m_messages.labelCaption("opd1_2");
    request.initialFolder = m_folders.data.string();
    const std::optional<std::string> chosen = m_ui.chooseOpenFile(request);
    if (!chosen) {
        return false;
    }
    return loadMain({*chosen, sender});
}

bool EditorSession::confirmReplaceMain() {
    if (!isLoaded()) {
        return true;
    }
    // Unsaved changes get Save / Discard / Cancel; a file without changes the usual question.
    if (isModified()) {
        return maybeSave(m_messages.text("unsaved_open"));
    }
    return m_ui.askYesNo(m_messages.text("v_001"), "Warning", MessageKind::Warning);
}

bool EditorSession::loadMain(const LoadRequest& request) {
    if (request.confirm && !confirmReplaceMain()) {
        return false;
    }
    // Whatever fails from here on, the database on screen stays as it is.
    const std::filesystem::path& path = request.path;
    bool readOnly = false;
    if (!readChannelFile(path, m_main, &readOnly)) {
        return false;
    }

    m_loaded = LoadedFile{true, path, folderWithSeparator(path), path.extension().string(), request.internal};
    m_shell.pathLabel = "Source File: " + path.string();
    m_saveFileName = m_folders.data / ("ZUX_" + path.filename().string());
    m_shell.caption = modelCaption();
    m_main.normalise();
    m_favourites.fill(m_main);
    m_views.setMessages(viewMessages());
    // A freshly loaded file is browsed by transponder: first satellite, first transponder, its channels.
    m_views.pcByChange(views::PageTransponder);
    m_views.Fill_All();
    if (m_updateLoaded.open) {
        m_updateFavourites.fillUpdate(m_update, m_main);
    }
    m_shell.editingShown = true;
    // The update tab compares with the database just loaded.
    m_updateCommands->refresh();
    m_shell.activeTab = 2;
    m_transfer.skipModelWarning = request.sender != Sender::MenuEntry;
    m_history.clear();
    if (readOnly) {
        status("Read-only file: save it under another name");
    }
    notify(SessionChange::of(SessionChange::Kind::Reload));
    notify(SessionChange::of(SessionChange::Kind::Shell));
    return true;
}

bool EditorSession::M_OpenClick(Sender sender) {
    if (!isLoaded() && !m_conversionMode) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    m_updateFolder = m_folders.data;
    FileDialogRequest request;
    request.filter = m_messages.labelCaption("opd2_1") + " (*.zcn)|*.ZCN";
    request.title = m_messages.labelCaption("opd2_2");
    request.initialFolder = m_updateFolder.string();
    const std::optional<std::string> chosen = m_ui.chooseOpenFile(request);
    if (!chosen) {
        return false;
    }
    return loadUpdate({*chosen, sender});
}

bool EditorSession::loadUpdate(const LoadRequest& request) {
    if (!isLoaded() && !m_conversionMode) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    const std::filesystem::path& path = request.path;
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
    if (!loadInto(path, core::DatabaseRole::Update, m_update)) {
        return false;
    }
    if (m_conversionMode) {
        // The source of a model conversion: no label, no normalisation, no update views; the update file shown
        // before is gone.
        m_conversionFilePath = path;
        m_updateLoaded = LoadedFile{};
        m_updateFavourites.reset();
        m_updateCommands->clear();
        m_shell.mergeLabelShown = false;
        notify(SessionChange::of(SessionChange::Kind::Reload, SessionChange::Database::Update));
        notify(SessionChange::of(SessionChange::Kind::Shell));
        return true;
    }
    m_updateLoaded = LoadedFile{true, path, folderWithSeparator(path), path.extension().string()};
    static const char* const kLabels[] = {"Update File (Model LUMEN/LUMEN E): ", "Update File (Model TQ3S/TQ2S/VX9): ",
                                          "Update File (Model TQ2S PLUS): "};
    m_shell.mergeLabel = kLabels[core::modelNumber(m_update.model()) - 1] + path.filename().string();
    m_shell.mergeLabelShown = true;
    m_update.normalise();
    m_updateFavourites.fillUpdate(m_update, m_main);
    m_updateCommands->M_Fill_All();
    if (m_updateCommands->comparison().satList().count() > 0) {
        m_shell.activeTab = 3;
    }
    notify(SessionChange::of(SessionChange::Kind::Reload, SessionChange::Database::Update));
    notify(SessionChange::of(SessionChange::Kind::Shell));
    return true;
}

void EditorSession::mnuSave1Click() {
    if (!isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return;
    }
    SaveClick();
}

bool EditorSession::SaveClick() {
    FileDialogRequest request;
    request.filter = m_messages.text("v_012");
    request.title = "PEXA+ 2.03 - Save File...";
    // The folder of the file shown: after a save, where it went; after a conversion, the data folder.
    request.initialFolder = m_loaded.folder.string();
    request.fileName = m_saveFileName.filename().string();
    request.defaultSuffix = "zcn";
    const std::optional<std::string> chosen = m_ui.chooseSaveFile(request);
    if (!chosen) {
        status("Idle");
        return false;
    }
    m_saveFileName = *chosen;
    status("Sauvegarde....");

    // An existing target is replaced only once the new file is complete; a target that is not a plain file
    // (a folder, say) cannot be replaced at all.
    std::error_code ec;
    if (std::filesystem::exists(m_saveFileName, ec) && !std::filesystem::is_regular_file(m_saveFileName, ec)) {
        status("Erreur de création de fichier.");
        message("Niveau[8] : Ne peut créer le nouveau fichier ZCN.", "Erreur");
        return false;
    }
    core::AtomicFile::BackupStatus backup = core::AtomicFile::BackupStatus::NotAsked;
    if (!Create_NewFile(m_saveFileName, true, m_keepBackup ? &backup : nullptr)) {
        return false; // the status shows why
    }
    // From now on the window shows the file written: its name, its folder, and changes counted from it.
    m_loaded =
        LoadedFile{false, m_saveFileName, folderWithSeparator(m_saveFileName), m_saveFileName.extension().string()};
    m_shell.pathLabel = "Source File: " + m_saveFileName.string();
    m_history.setClean();
    status(backup == core::AtomicFile::BackupStatus::Failed ? "Saved; the previous version could not be kept as .bak"
                                                            : "Idle");
    notify(SessionChange::of(SessionChange::Kind::Saved));
    notify(SessionChange::of(SessionChange::Kind::Shell));
    return true;
}

bool EditorSession::writeDatabase(const core::ChannelDatabase& db, const std::filesystem::path& target,
                                  core::AtomicFile::BackupStatus* backup) {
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
        if (written == core::AtomicFile::Status::UntrustedLink) {
            text += "\n" + target.string() + ": " + std::string(core::AtomicFile::reason(written));
        }
        message(text, "Erreur");
        return false;
    }
    return true;
}

bool EditorSession::Create_NewFile(const std::filesystem::path& target, bool showResult,
                                   core::AtomicFile::BackupStatus* backup) {
    // The stored lists are rebuilt from the working lists in a copy: writing never changes the database.
    core::ChannelDatabase out = m_main;
    m_favourites.rebuild(out);
    const bool ok = writeDatabase(out, target, backup);
    if (ok && showResult) {
        status("Le nouveau fichier a été créé avec succès.");
        message(target.filename().string() + ": " + m_messages.text("v_028"), "Information", MessageKind::Information);
    }
    m_loaded.open = false;
    return ok;
}

bool EditorSession::M_Create_NewFile(const std::filesystem::path& target, bool showResult) {
    const bool ok = writeDatabase(m_update, target);
    if (ok && showResult) {
        message(target.filename().string() + ": " + m_messages.text("v_028") + "\n" +
                    "Your file was converted and saved successfully",
                "Information", MessageKind::Information);
    }
    return ok;
}

void EditorSession::Vider1Click() {
    if (!isLoaded() || !maybeSave(m_messages.text("unsaved_empty"))) {
        return;
    }
    StepOptions options;
    options.text = "Empty database";
    runStep(options, [](Workspace& w) -> std::optional<core::TableChange> {
        core::ChannelDatabase& db = w.main;
        core::TableChange change;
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
            db.transponder(t).setSatellite(core::TransponderRecord::kDeleted);
        }
        db.compactTransponders();
        db.clearServices();
        for (int k = 0; k < core::kFavouriteListCount; ++k) {
            db.clearFavouriteList(k);
        }
        db.countSatellites();
        w.favourites.fill(db);
        return change;
    });
}

bool EditorSession::runStep(const StepOptions& options,
                            const std::function<std::optional<core::TableChange>(Workspace&)>& op) {
    // The state before the step, copied into storage that is already there.
    m_staging = m_main;
    m_favouritesBefore = m_favourites;
    const views::ViewState viewBefore = m_views.state();
    Workspace workspace{m_main, m_favourites, m_update};
    std::optional<core::TableChange> change;
    std::string failure;
    try {
        change = op(workspace);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!change) {
        // All or nothing: a refused or failed step leaves no trace.
        m_main = m_staging;
        m_favourites = m_favouritesBefore;
        if (!failure.empty()) {
            message(options.text + ": " + failure, "Error");
        }
        return false;
    }
    DocumentDelta delta = DocumentDelta::record(m_staging, m_main, *change, m_favouritesBefore, m_favourites);
    if (delta.empty()) {
        return true;
    }
    if (delta.touchesDatabase()) {
        rebuildViews();
        m_views.restore(viewBefore);
        if (options.afterRebuild) {
            options.afterRebuild(m_views);
        }
    } else {
        m_views.refreshFavouriteNotes();
    }
    const std::vector<SessionChange> changes = delta.changes();
    m_history.push(std::make_unique<RecordedChange>(*this, options.text, options.mergeId, std::move(delta), viewBefore,
                                                    m_views.state()));
    notifyAll(changes);
    notify(SessionChange::of(SessionChange::Kind::Selection));
    return true;
}

bool EditorSession::runEdit(const StepOptions& options, edit::EditResult& result,
                            const std::function<edit::EditResult(Workspace&)>& edit) {
    const bool ran = runStep(options, [&](Workspace& w) -> std::optional<core::TableChange> {
        result = edit(w);
        if (!result.ok()) {
            return std::nullopt;
        }
        return result.change;
    });
    return ran && result.ok();
}

void EditorSession::applyStep(const DocumentDelta& delta, bool forward, const views::ViewState& view) {
    forward ? delta.redo(m_main, m_favourites) : delta.undo(m_main, m_favourites);
    if (delta.touchesDatabase()) {
        rebuildViews();
        m_views.restore(view);
    } else {
        m_views.refreshFavouriteNotes();
    }
    notifyAll(delta.changes());
    notify(SessionChange::of(SessionChange::Kind::Selection));
}

} // namespace orbedit::app
