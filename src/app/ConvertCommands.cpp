#include "app/ConvertCommands.h"

#include "core/EmptyModelFiles.h"
#include "core/NewFile.h"
#include "core/OutputNaming.h"

#include <system_error>

namespace orbedit::app {

namespace {

// In the language of the message table, as every message of the editor.
void show(UserInterface& ui, const MessageTable& messages, const core::Notice& notice) {
    if (!notice.status.empty()) {
        ui.showStatus(messages.localized(notice.status));
    }
    ui.showMessage(messages.localized(notice.text), messages.localized(notice.title), MessageKind::Error);
}

} // namespace

bool ConvertCommands::mnuConvertClick() {
    if (!m_files.confirmReplaceMain()) {
        m_transfer.setTransferMode(0);
        m_transfer.clearReceivedFile();
        return false;
    }
    m_source.clear();
    m_conversionMode = true;
    std::error_code ec;
    if (!m_files.openConversionSource(m_source) || m_source.empty() || !std::filesystem::exists(m_source, ec)) {
        m_conversionMode = false;
        return false;
    }
    m_panel = core::ConversionPanel::forSource(m_document.updateDb().model());
    m_ui.showPanel(kPanelTag);
    return true;
}

void ConvertCommands::BtnCancelConvertClick() {
    m_conversionMode = false;
    m_ui.showStatus(m_messages.localized("Idle"));
    m_ui.closePanel();
}

bool ConvertCommands::BtnApplyConvertClick() {
    m_ui.closePanel();
    const std::optional<core::ReceiverModel> target = core::ModelConversion::resolveTarget(m_panel.chosen, m_target);
    if (!target || !m_conversionMode) {
        BtnCancelConvertClick();
        return false;
    }
    m_target = *target;

    // The output is a new file: a name nobody uses, claimed without replacing anything.
    const std::filesystem::path& data = m_folders.data;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    const std::optional<std::filesystem::path> output = core::OutputNaming::convertOutput(data, m_source);
    if (!output || core::NewFile::create(*output, core::EmptyModelFiles::file(m_target)) != core::NewFile::Status::Ok) {
        BtnCancelConvertClick();
        show(m_ui, m_messages, core::ModelConversion::outputRefused());
        return false;
    }
    m_output = *output;

    // The main database becomes the output as any load makes it, asked about already.
    if (!m_files.loadMain({m_output, Sender::MenuEntry, false, true})) {
        BtnCancelConvertClick();
        return false;
    }
    m_document.normaliseUpdate();

    std::string modelText;
    for (const core::ConversionPanel::Option& o : m_panel.options) {
        if (o.model == m_target) {
            modelText = o.text;
        }
    }
    StepOptions step;
    step.text = "Convert to " + modelText;
    step.afterRebuild = [](views::ViewModel& v) {
        if (v.selectedSatellite() < 0 && v.satList().count() > 0) {
            v.SatListItemClick(0);
        }
    };
    const core::ReceiverModel to = m_target;
    const bool ok = m_document.runStep(step, [to](Workspace& w) -> std::optional<StepReport> {
        core::ModelConversion::convertInto(w.main, w.update, to);
        w.favourites.fill(w.main);
        return StepReport::whole();
    });

    // The source stays in the update database, out of sight.
    m_conversionMode = false;
    m_source.clear();
    m_document.hideUpdate();
    m_shell.hideMergeLabel();
    if (ok) {
        // The file on disk holds the target's empty file until the user saves: say so, and where it is.
        m_ui.showMessage(step.text + ": the channel list is now open as " + m_output.string() +
                             ".\nThe conversion is not saved yet: \"Save file\" writes it, starting in that folder.",
                         "Information", MessageKind::Information);
    }
    return ok;
}

} // namespace orbedit::app
