#include "app/EditorSession.h"

#include "app/ViewCommands.h"

#include "core/AtomicFile.h"
#include "core/Records.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

namespace orbedit::app {

namespace {

const std::string kCaptionPrefix = "V.O.R.N ZUX+ v3.00 - ";

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Forwards the reader's status texts and model dialog to the user.
class ReaderBridge : public core::LoadListener {
public:
    explicit ReaderBridge(UserInterface& ui) : m_ui(ui) {}
    void status(const std::string& text) override { m_ui.showStatus(text); }
    int chooseModel() override { return m_ui.chooseModel(); }

private:
    UserInterface& m_ui;
};

std::string folderWithSeparator(const std::filesystem::path& p) {
    std::string s = p.parent_path().string();
    if (!s.empty() && s.back() != '/') {
        s += '/';
    }
    return s;
}

bool canOpenReadWrite(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (f == nullptr) {
        return false;
    }
    std::fclose(f);
    return true;
}

} // namespace

EditorSession::EditorSession(UserInterface& ui, AppFolders folders)
    : m_ui(ui), m_folders(std::move(folders)), m_updateFolder(m_folders.data) {
    m_updateFavourites.setUpdateRole(true);
}

std::string EditorSession::modelCaption() const {
    return kCaptionPrefix + m_messages.text("v_002") + core::modelCaptionSuffix(m_main.model());
}

void EditorSession::hideEditing() {
    m_loaded.open = false;
    m_shell.editingShown = false;
    m_ui.sessionChanged(SessionEvent::MainUnloaded);
}

bool EditorSession::loadInto(const std::filesystem::path& path, core::DatabaseRole role,
                             core::ChannelDatabase& target) {
    ReaderBridge bridge(m_ui);
    const auto bytes = core::AtomicFile::read(path);
    if (!bytes) {
        const core::MessageText t = core::ChannelFileReader::readFailure(role);
        message(t.text, t.title);
        return false;
    }
    // Read into the spare database and install it only when every check passed.
    core::ChannelFileReader reader(role, bridge);
    const core::LoadResult result = reader.read(*bytes, m_staging);
    for (const core::MessageText& m : result.messages) {
        message(m.text, m.title);
    }
    if (!result.ok) {
        return false;
    }
    std::swap(target, m_staging);
    return true;
}

bool EditorSession::OpenClick(Sender sender) {
    std::optional<std::string> chosen;
    if (m_directPath && m_transfer.transferMode == 0 && !m_conversionMode) {
        chosen = m_directPath->string();
    } else if (m_transfer.transferMode == 0 && !m_conversionMode) {
        FileDialogRequest request;
        request.filter = m_messages.labelCaption("opd1_1") + " (*.zcn)|*.ZCN";
        request.title = m_messages.labelCaption("opd1_2");
        request.initialFolder = m_folders.data.string();
        chosen = m_ui.chooseOpenFile(request);
        if (!chosen) {
            return false;
        }
    } else if (m_transfer.transferMode != 1 && !m_conversionMode) {
        return false;
    }

    if (isLoaded()) {
        if (!m_ui.askYesNo(m_messages.text("v_001"), "Warning", MessageKind::Warning)) {
            m_transfer.transferMode = 0;
            m_transfer.receivedFilePath.clear();
            return false;
        }
        hideEditing();
    }

    std::filesystem::path path;
    if (m_conversionMode) {
        path = m_conversionFilePath;
    } else if (m_transfer.transferMode == 1) {
        path = m_transfer.receivedFilePath;
    } else {
        path = *chosen;
    }
    m_transfer.transferMode = 0;

    m_loaded.path = path;
    m_loaded.folder = folderWithSeparator(path);
    m_loaded.extension = path.extension().string();
    m_shell.pathLabel = "Source File: " + path.string();
    m_saveFileName = m_folders.data / ("ZUX_" + path.filename().string());

    if (upper(m_loaded.extension) != ".ZCN") {
        message("Erreur[0] : Mauvais format de fichier. ", "Erreur Fichier");
        return false;
    }
    if (!canOpenReadWrite(path)) {
        message("Erreur[1] : Ne peut ouvrir le fichier ZCN.\n", "Erreur fichier");
        return false;
    }
    if (!loadInto(path, core::DatabaseRole::Main, m_main)) {
        return false;
    }

    m_loaded.open = true;
    m_shell.caption = modelCaption();
    m_main.normalise();
    m_favourites.fill(m_main);
    m_views.setMessages(viewMessages(m_messages));
    // A freshly loaded file is browsed by transponder: first satellite, first transponder, its channels.
    m_views.pcByChange(views::PageTransponder);
    m_views.Fill_All();
    m_shell.editingShown = true;
    m_shell.activeTab = 2;
    m_transfer.skipModelWarning = sender != Sender::MenuEntry;
    m_ui.sessionChanged(SessionEvent::MainLoaded);
    return true;
}

bool EditorSession::openFile(const std::filesystem::path& path, Sender sender) {
    m_directPath = path;
    const bool ok = OpenClick(sender);
    m_directPath.reset();
    return ok;
}

bool EditorSession::M_OpenClick(Sender sender) {
    (void)sender;
    if (!isLoaded() && !m_conversionMode) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    std::optional<std::string> chosen;
    if (m_transfer.transferMode == 0) {
        m_updateFolder = m_folders.data;
        FileDialogRequest request;
        request.filter = m_messages.labelCaption("opd2_1") + " (*.zcn)|*.ZCN";
        request.title = m_messages.labelCaption("opd2_2");
        request.initialFolder = m_updateFolder.string();
        chosen = m_ui.chooseOpenFile(request);
    }
    if (!chosen && m_transfer.transferMode != 2) {
        return false;
    }

    m_updateLoaded = LoadedFile{};
    m_shell.mergeLabelShown = false;
    std::filesystem::path path = chosen ? std::filesystem::path(*chosen) : std::filesystem::path();
    if (m_transfer.transferMode == 2) {
        path = m_transfer.receivedFilePath;
    }
    m_transfer.transferMode = 0;

    m_updateLoaded.path = path;
    m_updateLoaded.folder = folderWithSeparator(path);
    m_updateLoaded.extension = path.extension().string();
    m_updateFolder = path.parent_path();

    if (upper(m_updateLoaded.extension) != ".ZCN") {
        message("Erreur[0] : Mauvais format de fichier M.A.J", "Erreur Fichier");
        return false;
    }
    if (!canOpenReadWrite(path)) {
        message("Erreur[1] : Ne peut ouvrir le fichier. (déjà ouvert  ?"
                "?).\n",
                "Erreur Fichier M.A.J");
        return false;
    }
    if (!loadInto(path, core::DatabaseRole::Update, m_update)) {
        return false;
    }
    m_updateLoaded.open = true;
    if (m_conversionMode) {
        m_conversionFilePath = path;
        return true;
    }

    static const char* const kLabels[] = {"Update File (Model LUMEN/LUMEN E): ", "Update File (Model TQ3S/TQ2S/VX9): ",
                                          "Update File (Model TQ2S PLUS): "};
    m_shell.mergeLabel = kLabels[core::modelNumber(m_update.model()) - 1] + path.filename().string();
    m_shell.mergeLabelShown = true;
    m_update.normalise();
    m_updateFavourites.fillUpdate(m_update, m_main);
    if (m_update.satelliteCount() > 0) {
        m_shell.activeTab = 3;
    }
    m_ui.sessionChanged(SessionEvent::UpdateLoaded);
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
    m_favourites.rebuild(m_main);
    const bool ok = Create_NewFile(m_saveFileName, true);
    status("Idle");
    return ok;
}

bool EditorSession::writeDatabase(const core::ChannelDatabase& db, const std::filesystem::path& target) {
    const core::WriteResult built = core::ChannelFileWriter::build(db, m_compressor);
    if (!built.ok) {
        status("Erreur de compression des données!");
        message("Level[10] : Erreur[8] : Ne peut compresser le fichier...!", "Erreur Compression");
        return false;
    }
    if (core::AtomicFile::write(target, built.bytes) != core::AtomicFile::Status::Ok) {
        status("Erreur de création de fichier.");
        message("Niveau[9] : Ne peut créer le nouveau fichier ZCN.", "Erreur");
        return false;
    }
    return true;
}

bool EditorSession::Create_NewFile(const std::filesystem::path& target, bool showResult) {
    if (!showResult) {
        m_favourites.rebuild(m_main);
    }
    const bool ok = writeDatabase(m_main, target);
    if (ok && showResult) {
        status("Le nouveau fichier a été créé avec succès.");
        message(target.filename().string() + ": " + m_messages.text("v_028"), "Information", MessageKind::Information);
    }
    if (!m_conversionMode || !ok) {
        m_loaded.open = false;
    }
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
    m_main.clearSatellites();
    // Drop every transponder; the services' references follow through the compaction.
    for (int t = 0; t < m_main.transponderCount(); ++t) {
        m_main.transponder(t).setSatellite(core::TransponderRecord::kDeleted);
    }
    m_main.compactTransponders();
    m_main.clearServices();
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        m_main.clearFavouriteList(k);
    }
    m_main.countSatellites();
    m_favourites.fill(m_main);
    m_ui.sessionChanged(SessionEvent::MainChanged);
}

} // namespace orbedit::app
