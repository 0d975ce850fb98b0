#include "app/U2cCommands.h"

#include "app/CleanCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "core/NewFile.h"
#include "core/OutputNaming.h"
#include "favourites/FavouriteWorkingLists.h"
#include "update/U2cConversion.h"
#include "update/U2cPackage.h"

#include <mutex>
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

// The conversion's progress as it runs, written on the thread that converts and read on the window's: the panel's
// stage and bars under a lock, handed to the panel when the window asks.
class SharedProgress : public update::U2cProgress {
public:
    explicit SharedProgress(const update::U2cPanel& start) {
        m_state.stageText = start.stageText;
        m_state.bars = start.bars;
    }
    void stage(const std::string& text) override {
        const std::lock_guard lock(m_mutex);
        m_state.stage(text);
        m_changed = true;
    }
    void reset() override {
        const std::lock_guard lock(m_mutex);
        m_state.reset();
        m_changed = true;
    }
    void step(update::U2cBar bar, int value, int maximum, int labelNumber) override {
        const std::lock_guard lock(m_mutex);
        m_state.step(bar, value, maximum, labelNumber);
        m_changed = true;
    }
    // What changed since the last call, into `panel`; false when nothing did.
    bool takeInto(update::U2cPanel& panel) {
        const std::lock_guard lock(m_mutex);
        if (!m_changed) {
            return false;
        }
        panel.stageText = m_state.stageText;
        panel.bars = m_state.bars;
        m_changed = false;
        return true;
    }

private:
    std::mutex m_mutex;
    update::U2cPanel m_state;
    bool m_changed = false;
};

} // namespace

void U2cCommands::show(const core::Notice& notice) {
    // In the language of the message table, as every message of the editor.
    if (!notice.status.empty()) {
        status(notice.status);
    }
    message(notice.text, notice.title, kindOf(notice.kind));
}

core::Notice U2cCommands::notFoundOrCorrupt(const std::string& path) {
    return update::U2cImport::notFoundOrCorrupt(path);
}

bool U2cCommands::mnuLoadUClick() {
    if (!m_files.confirmReplaceMain()) {
        m_transfer.setTransferMode(0);
        m_transfer.clearReceivedFile();
        return false;
    }
    return openPackage(true);
}

bool U2cCommands::mnuConvertUClick() {
    if (!m_document.isLoaded()) {
        message(m_messages.text("v_004"), "Warning", MessageKind::Warning);
        return false;
    }
    if (m_document.hasUpdateFile() && !m_ui.askYesNo(m_messages.text("v_001"), "Warning", MessageKind::Warning)) {
        m_transfer.setTransferMode(0);
        m_transfer.clearReceivedFile();
        return false;
    }
    return openPackage(false);
}

bool U2cCommands::openPackage(bool asMain) {
    FileDialogRequest request;
    // The dialog is the package dialog's ("U2C Files", "Open U2C File"), not the channel files'.
    request.filter = m_messages.labelCaption("opd5_1") + " (*.u2c)|*.U2C";
    request.title = m_messages.labelCaption("opd5_2");
    request.initialFolder = m_folders.data.string();
    const std::optional<std::string> chosen = m_ui.chooseOpenFile(request);
    if (!chosen) {
        return false;
    }
    // Only a plain file of a package's size is read: a FIFO would block, a huge file would be read whole.
    const core::AtomicFile::ReadResult file = core::AtomicFile::readChecked(*chosen, update::U2cPackage::kMaxFileSize);
    if (!file.ok()) {
        show(notFoundOrCorrupt(*chosen));
        return false;
    }
    update::U2cImportResult imported = update::U2cImport::FillAllList(file.bytes, *chosen);
    if (imported.error) {
        show(*imported.error);
        return false;
    }
    m_tables = std::move(imported.tables);
    m_package = *chosen;
    m_panel.open(asMain);
    m_ui.showPanel(kPanelTag);
    return true;
}

void U2cCommands::BtnCancelConvertUClick() {
    m_tables.reset();
    m_panel.cancel();
    m_ui.closePanel();
    status("Idle");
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
    const std::filesystem::path& data = m_folders.data;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    const std::optional<std::filesystem::path> output = core::OutputNaming::U2cOutputName(data, m_package);
    if (!output) {
        BtnCancelConvertUClick();
        show(update::U2cConversion::outputRefused());
        return false;
    }

    const update::U2cOptions options{m_panel.chosen, m_panel.convertEmptyTransponders,
                                     asMain ? update::U2cPath::Main : update::U2cPath::Update};
    // The conversion and the file's compression work on the tables and on `m_converted` only, away from the
    // window; the document changes afterwards, here, when the written file is loaded.
    SharedProgress progress(m_panel);
    const auto showProgress = [this, &progress] {
        if (progress.takeInto(m_panel) && m_listener) {
            m_listener();
        }
    };
    update::U2cConversionReport report;
    m_ui.runWork(
        [this, &report, &options, &progress] {
            report = update::U2cConversion::convertInto(m_converted, std::move(*m_tables), options, &progress);
        },
        showProgress);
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
        show(w);
    }

    // The whole file is built in memory and written once; compressing it is most of a conversion's time.
    core::WriteResult built;
    m_ui.runWork(
        [this, &built] {
            // The favourites lists as saving the template would write them: a database loaded from an empty file
            // saves each list as one placeholder entry (count 1, 0xFFFF), which is how the empty files carry them.
            favourites::FavouriteWorkingLists lists;
            lists.fill(m_converted);
            lists.rebuild(m_converted);
            built = core::ChannelFileWriter::build(m_converted, m_files.compressor());
        },
        {});
    if (!built.ok) {
        BtnCancelConvertUClick();
        status("Erreur de compression des données!");
        message("Level[10] : Erreur[8] : Ne peut compresser le fichier...!", "Erreur Compression");
        return false;
    }
    status("Sauvegarde....");
    if (core::NewFile::create(*output, built.bytes) != core::NewFile::Status::Ok) {
        BtnCancelConvertUClick();
        show(update::U2cConversion::outputRefused());
        return false;
    }
    m_output = *output;
    return asMain ? BtnFromMain() : updatePath();
}

bool U2cCommands::updatePath() {
    message(m_output.filename().string() + ": " + m_messages.text("v_028") + "\n" +
                "Your file was converted and saved successfully\n\n" + "It is " + m_output.string() +
                ", now the update file.",
            "Information", MessageKind::Information);
    BtnCancelConvertUClick();
    // The update database is the new file as the update loader reads it.
    if (!m_files.loadUpdate({m_output, Sender::Other})) {
        show(update::U2cConversion::updateFileRefused());
        return false;
    }
    return true;
}

bool U2cCommands::BtnFromMain() {
    // The main database is the new file as the open command reads it (the user was asked before the package
    // was read); the clean-up that follows is the first step of its history.
    if (!m_files.loadMain({m_output, Sender::MenuEntry, false})) {
        BtnCancelConvertUClick();
        show(update::U2cConversion::outputRefused());
        return false;
    }
    m_shell.hideMergeLabel();
    m_shell.showTab(1);
    message(m_output.filename().string() + ": " + m_messages.text("v_028") + "\n\n" + "It is " + m_output.string() +
                ", now the file open. The clean-up that follows is not saved until you save the file.",
            "Information", MessageKind::Information);
    BtnCancelConvertUClick();
    m_clean.BtnStartClean2();
    return true;
}

} // namespace orbedit::app
