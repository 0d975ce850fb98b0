#include "app/ConvertCommands.h"

#include "core/EmptyModelFiles.h"
#include "core/NewFile.h"
#include "core/OutputNaming.h"

#include <algorithm>
#include <array>
#include <exception>
#include <mutex>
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

// "Sat 12", "Tp 340", "Channel 4999": the labels of the U2C panel's bars.
std::string barLabel(core::ConversionTable table, int number) {
    static constexpr const char* kPrefixes[] = {"Sat ", "Tp ", "Channel "};
    return kPrefixes[static_cast<int>(table)] + std::to_string(number);
}

// The bars as the converting thread reports them, handed to the panel on the window's thread.
class SharedBars {
public:
    explicit SharedBars(const core::ConversionPanel& start) : m_bars(start.bars) {}
    void set(core::ConversionTable table, int done, int total) {
        const std::lock_guard lock(m_mutex);
        core::ConversionPanel::Bar& b = m_bars[static_cast<std::size_t>(table)];
        b.value = done;
        b.maximum = total;
        b.label = barLabel(table, done);
        m_changed = true;
    }
    // What changed since the last call, into `panel`; false when nothing did.
    bool takeInto(core::ConversionPanel& panel) {
        const std::lock_guard lock(m_mutex);
        const bool changed = m_changed;
        panel.bars = m_bars;
        m_changed = false;
        return changed;
    }

private:
    std::mutex m_mutex;
    std::array<core::ConversionPanel::Bar, 3> m_bars;
    bool m_changed = false;
};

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
    m_panel.running = false;
    m_panel.stageText.clear();
    m_ui.showStatus(m_messages.localized("Idle"));
    m_ui.closePanel();
}

bool ConvertCommands::BtnApplyConvertClick() {
    const std::optional<core::ReceiverModel> target = core::ModelConversion::resolveTarget(m_panel.chosen, m_target);
    if (!target || !m_conversionMode) {
        BtnCancelConvertClick();
        return false;
    }
    m_target = *target;
    // The panel stays up and follows the conversion, its buttons off, until the result is told.
    m_panel.running = true;
    m_panel.stageText = "Convert in progress...";
    for (std::size_t i = 0; i < m_panel.bars.size(); ++i) {
        m_panel.bars[i] = {barLabel(static_cast<core::ConversionTable>(i), 0), 0, 1};
    }
    progressChanged();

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
    // The conversion works on copies away from the window (two model-1 tables, about 2.4 MB while it runs); the
    // document takes the result in one step here, afterwards.
    const core::ReceiverModel to = m_target;
    const core::ChannelDatabase source = m_document.updateDb();
    core::ChannelDatabase converted;
    std::exception_ptr failure;
    SharedBars bars(m_panel);
    m_ui.runWork(
        [&] {
            try {
                core::ModelConversion::convertInto(
                    converted, source, to,
                    [&bars](core::ConversionTable table, int done, int total) { bars.set(table, done, total); });
            } catch (...) {
                failure = std::current_exception();
            }
        },
        [this, &bars] {
            if (bars.takeInto(m_panel)) {
                progressChanged();
            }
        });

    StepOptions step;
    step.text = "Convert to " + modelText;
    step.afterRebuild = [](views::ViewModel& v) {
        if (v.selectedSatellite() < 0 && v.satList().count() > 0) {
            v.SatListItemClick(0);
        }
    };
    const bool ok = m_document.runStep(step, [&](Workspace& w) -> std::optional<StepReport> {
        // A failed conversion fails the step, which reports it as any step does.
        if (failure) {
            std::rethrow_exception(failure);
        }
        w.main = converted;
        w.favourites.fill(w.main);
        return StepReport::whole();
    });

    // The source stays in the update database, out of sight.
    m_conversionMode = false;
    m_source.clear();
    m_document.hideUpdate();
    m_shell.hideMergeLabel();
    if (ok) {
        // The panel ends on what the main database now holds, every bar full.
        const core::ChannelDatabase& db = m_document.mainDb();
        const int counts[] = {db.satelliteCount(), db.transponderCount(), db.serviceCount()};
        for (std::size_t i = 0; i < m_panel.bars.size(); ++i) {
            m_panel.bars[i] = {barLabel(static_cast<core::ConversionTable>(i), counts[i]), counts[i],
                               std::max(counts[i], 1)};
        }
        m_panel.stageText = "Converted: " + std::to_string(counts[0]) + " satellites, " + std::to_string(counts[1]) +
                            " transponders, " + std::to_string(counts[2]) + " channels";
        progressChanged();
        // The file on disk holds the target's empty file until the user saves: say so, and where it is.
        m_ui.showMessage(step.text + ": the channel list is now open as " + m_output.string() +
                             ".\nThe conversion is not saved yet: \"Save file\" writes it, starting in that folder.",
                         "Information", MessageKind::Information);
    }
    m_panel.running = false;
    m_ui.closePanel();
    return ok;
}

} // namespace orbedit::app
