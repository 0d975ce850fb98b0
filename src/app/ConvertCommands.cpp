#include "app/ConvertCommands.h"

#include "app/EditorSession.h"
#include "core/EmptyModelFiles.h"
#include "core/NewFile.h"
#include "core/OutputNaming.h"

#include <system_error>

namespace orbedit::app {

namespace {

void show(EditorSession& session, const core::Notice& notice) {
    // In the language of the message table, as every message of the session.
    if (!notice.status.empty()) {
        session.ui().showStatus(session.messages().localized(notice.status));
    }
    session.ui().showMessage(session.messages().localized(notice.text), session.messages().localized(notice.title),
                             MessageKind::Error);
}

} // namespace

bool ConvertCommands::mnuConvertClick() {
    if (!m_session.confirmReplaceMain()) {
        m_session.setTransferMode(0);
        m_session.clearReceivedFile();
        return false;
    }
    m_session.m_conversionFilePath.clear();
    m_session.m_conversionMode = true;
    std::error_code ec;
    if (!m_session.M_OpenClick(Sender::MenuEntry) || m_session.m_conversionFilePath.empty() ||
        !std::filesystem::exists(m_session.m_conversionFilePath, ec)) {
        m_session.m_conversionMode = false;
        return false;
    }
    m_panel = core::ConversionPanel::forSource(m_session.m_update.model());
    m_session.ui().showPanel(kPanelTag);
    return true;
}

void ConvertCommands::BtnCancelConvertClick() {
    m_session.m_conversionMode = false;
    m_session.status("Idle");
    m_session.ui().closePanel();
}

bool ConvertCommands::BtnApplyConvertClick() {
    m_session.ui().closePanel();
    const std::optional<core::ReceiverModel> target = core::ModelConversion::resolveTarget(m_panel.chosen, m_target);
    if (!target || !m_session.m_conversionMode) {
        BtnCancelConvertClick();
        return false;
    }
    m_target = *target;

    // The output is a new file: a name nobody uses, claimed without replacing anything.
    const std::filesystem::path& data = m_session.folders().data;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    const std::optional<std::filesystem::path> output =
        core::OutputNaming::convertOutput(data, m_session.m_conversionFilePath);
    if (!output || core::NewFile::create(*output, core::EmptyModelFiles::file(m_target)) != core::NewFile::Status::Ok) {
        BtnCancelConvertClick();
        show(m_session, core::ModelConversion::outputRefused());
        return false;
    }
    m_output = *output;

    // The main database becomes the output as any load makes it, asked about already.
    if (!m_session.loadMain({m_output, Sender::MenuEntry, false, true})) {
        BtnCancelConvertClick();
        return false;
    }
    m_session.m_update.normalise();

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
    const bool ok = m_session.runStep(step, [this, to](Workspace& w) -> std::optional<core::TableChange> {
        core::ModelConversion::convertInto(w.main, m_session.m_update, to);
        w.favourites.fill(w.main);
        return core::TableChange{};
    });

    // The source stays in the update database, out of sight.
    m_session.m_conversionMode = false;
    m_session.m_conversionFilePath.clear();
    m_session.m_updateLoaded = LoadedFile{};
    m_session.m_updateFavourites.reset();
    m_session.m_shell.mergeLabelShown = false;
    m_session.notify(SessionChange::of(SessionChange::Kind::Reload, SessionChange::Database::Update));
    m_session.notify(SessionChange::of(SessionChange::Kind::Shell));
    if (ok) {
        // The file on disk holds the target's empty file until the user saves: say so, and where it is.
        m_session.ui().showMessage(step.text + ": the channel list is now open as " + m_output.string() +
                                       ".\nThe conversion is not saved yet: \"Save file\" writes it, starting in "
                                       "that folder.",
                                   "Information", MessageKind::Information);
    }
    return ok;
}

} // namespace orbedit::app
