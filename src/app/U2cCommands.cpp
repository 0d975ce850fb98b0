#include "app/U2cCommands.h"

#include "app/CleanCommands.h"
#include "app/EditorSession.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "core/NewFile.h"
#include "core/OutputNaming.h"
#include "favourites/FavouriteWorkingLists.h"
#include "update/U2cConversion.h"
#include "update/U2cPackage.h"

#include <system_error>

namespace orbedit::app {

namespace {

MessageKind kindOf(core::NoticeKind k) {
    switch (k) {
    case core::NoticeKind::Information:
        return MessageKind::Information;
    case core::NoticeKind::Warning:
        return MessageKind::Warning;
    case core::NoticeKind::Error:
        return MessageKind::Error;
    }
    return MessageKind::Error;
}

void show(EditorSession& session, const core::Notice& notice) {
    // In the language of the message table, as every message of the session.
    if (!notice.status.empty()) {
        session.ui().showStatus(session.messages().localized(notice.status));
    }
    session.ui().showMessage(session.messages().localized(notice.text), session.messages().localized(notice.title),
                             kindOf(notice.kind));
}

// The panel follows the conversion, and the window hears of every change.
class PanelProgress : public update::U2cProgress {
public:
    PanelProgress(update::U2cPanel& panel, const std::function<void()>& listener)
        : m_panel(panel), m_listener(listener) {}
    void stage(const std::string& text) override {
        m_panel.stage(text);
        changed();
    }
    void reset() override {
        m_panel.reset();
        changed();
    }
    void step(update::U2cBar bar, int value, int maximum, int labelNumber) override {
        m_panel.step(bar, value, maximum, labelNumber);
        changed();
    }

private:
    void changed() {
        if (m_listener) {
            m_listener();
        }
    }
    update::U2cPanel& m_panel;
    const std::function<void()>& m_listener;
};

} // namespace

core::Notice U2cCommands::notFoundOrCorrupt(const std::string& path) {
    return update::U2cImport::notFoundOrCorrupt(path);
}

bool U2cCommands::mnuLoadUClick() {
    if (!m_session.confirmReplaceMain()) {
        m_session.setTransferMode(0);
        m_session.clearReceivedFile();
        return false;
    }
    return openPackage(true);
}

bool U2cCommands::mnuConvertUClick() {
    if (!m_session.isLoaded()) {
        m_session.message(m_session.messages().text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    if (m_session.updateFile().open &&
        !m_session.ui().askYesNo(m_session.messages().text("v_001"), "Warning", MessageKind::Warning)) {
        m_session.setTransferMode(0);
        m_session.clearReceivedFile();
        return false;
    }
    return openPackage(false);
}

bool U2cCommands::openPackage(bool asMain) {
    FileDialogRequest request;
    // The dialog is the package dialog's ("U2C Files", "Open U2C File"), not the channel files'.
    request.filter = m_session.messages().labelCaption("opd5_1") + " (*.u2c)|*.U2C";
    request.title = m_session.messages().labelCaption("opd5_2");
    request.initialFolder = m_session.folders().data.string();
    const std::optional<std::string> chosen = m_session.ui().chooseOpenFile(request);
    if (!chosen) {
        return false;
    }
    // Only a plain file of a package's size is read: a FIFO would block, a huge file would be read whole.
    const core::AtomicFile::ReadResult file = core::AtomicFile::readChecked(*chosen, update::U2cPackage::kMaxFileSize);
    if (!file.ok()) {
        show(m_session, notFoundOrCorrupt(*chosen));
        return false;
    }
    update::U2cImportResult imported = update::U2cImport::FillAllList(file.bytes, *chosen);
    if (imported.error) {
        show(m_session, *imported.error);
        return false;
    }
    m_tables = std::move(imported.tables);
    m_package = *chosen;
    m_panel.open(asMain);
    m_session.ui().showPanel(kPanelTag);
    return true;
}

void U2cCommands::BtnCancelConvertUClick() {
    m_tables.reset();
    m_panel.cancel();
    m_session.ui().closePanel();
    m_session.status("Idle");
}

bool U2cCommands::BtnApplyConvertUClick() {
    if (!m_tables) {
        BtnCancelConvertUClick();
        return false;
    }
    const bool asMain = m_panel.U2cOpenAsMain;
    m_panel.buttonsEnabled = false;
    if (m_listener) {
        m_listener();
    }

    // A new file with a name nobody uses; when every name is taken, nothing is replaced.
    const std::filesystem::path& data = m_session.folders().data;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    const std::optional<std::filesystem::path> output = core::OutputNaming::U2cOutputName(data, m_package);
    if (!output) {
        BtnCancelConvertUClick();
        show(m_session, update::U2cConversion::outputRefused());
        return false;
    }

    const update::U2cOptions options{m_panel.chosen, m_panel.convertEmptyTransponders,
                                     asMain ? update::U2cPath::Main : update::U2cPath::Update};
    PanelProgress progress(m_panel, m_listener);
    update::U2cConversionReport report =
        update::U2cConversion::convertInto(m_converted, std::move(*m_tables), options, &progress);
    // The tables are done with: a package's tables can take tens of megabytes, which are not kept until the next.
    m_tables.reset();
    report.tables = {};
    // The panel ends on what was converted, every bar full; it stays up with it while the result is told.
    for (update::U2cPanel::Bar& b : m_panel.bars) {
        b.value = b.maximum;
    }
    m_panel.stage("Converted: " + std::to_string(m_converted.satelliteCount()) + " satellites, " +
                  std::to_string(m_converted.transponderCount()) + " transponders, " +
                  std::to_string(m_converted.serviceCount()) + " channels");
    if (m_listener) {
        m_listener();
    }
    for (const core::Notice& w : report.warnings) {
        show(m_session, w);
    }

    // The favourites lists as saving the template would write them: a database loaded from an empty file saves
    // each list as one placeholder entry (count 1, 0xFFFF), which is how the empty files carry them.
    favourites::FavouriteWorkingLists lists;
    lists.fill(m_converted);
    lists.rebuild(m_converted);

    // The whole file is built in memory and written once.
    const core::WriteResult built = core::ChannelFileWriter::build(m_converted, m_session.m_compressor);
    if (!built.ok) {
        BtnCancelConvertUClick();
        m_session.status("Erreur de compression des données!");
        m_session.message("Level[10] : Erreur[8] : Ne peut compresser le fichier...!", "Erreur Compression");
        return false;
    }
    m_session.status("Sauvegarde....");
    if (core::NewFile::create(*output, built.bytes) != core::NewFile::Status::Ok) {
        BtnCancelConvertUClick();
        show(m_session, update::U2cConversion::outputRefused());
        return false;
    }
    m_output = *output;
    return asMain ? BtnFromMain() : updatePath();
}

bool U2cCommands::updatePath() {
    m_session.message(m_output.filename().string() + ": " + m_session.messages().text("v_028") + "\n" +
                          "Your file was converted and saved successfully\n\n" + "It is " + m_output.string() +
                          ", now the update file.",
                      "Information", MessageKind::Information);
    BtnCancelConvertUClick();
    // The update database is the new file as the update loader reads it.
    if (!m_session.loadUpdate({m_output, Sender::Other})) {
        show(m_session, update::U2cConversion::updateFileRefused());
        return false;
    }
    return true;
}

bool U2cCommands::BtnFromMain() {
    // The main database is the new file as the open command reads it (the user was asked before the package
    // was read); the clean-up that follows is the first step of its history.
    if (!m_session.loadMain({m_output, Sender::MenuEntry, false})) {
        BtnCancelConvertUClick();
        show(m_session, update::U2cConversion::outputRefused());
        return false;
    }
    m_session.m_shell.mergeLabelShown = false;
    m_session.m_shell.activeTab = 1;
    m_session.notify(SessionChange::of(SessionChange::Kind::Shell));
    m_session.message(m_output.filename().string() + ": " + m_session.messages().text("v_028") + "\n\n" + "It is " +
                          m_output.string() +
                          ", now the file open. The clean-up that follows is not saved until you save the file.",
                      "Information", MessageKind::Information);
    BtnCancelConvertUClick();
    m_session.cleanCommands().BtnStartClean2();
    return true;
}

} // namespace orbedit::app
