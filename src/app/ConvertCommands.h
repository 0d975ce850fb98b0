#pragma once

#include "core/ModelConversion.h"
#include "core/ReceiverModel.h"

#include <filesystem>

namespace orbedit::app {

class EditorSession;

// Model conversion: "Charger un fichier ZCN à convertir" loads a channel file as the update database, the panel
// "Conversion Setting" (`PanConvert`) asks for the target model, and " Convert" writes the target's empty file
// as "convert_" + the source's name into the data folder, loads it as the main database and fills it from the
// source. The loaded output starts a new history and the conversion is its first step, so undo shows the empty
// file the output holds and the converted database counts as unsaved.
class ConvertCommands {
public:
    // The panel's key in the host window (the host itself records tag 0 for it).
    static constexpr int kPanelTag = 201;

    explicit ConvertCommands(EditorSession& session) : m_session(session) {}

    // The panel as the window shows it; the window writes the chosen model into it.
    core::ConversionPanel& panel() { return m_panel; }
    const core::ConversionPanel& panel() const { return m_panel; }
    // The target of the last conversion of this run (None before the first): " Convert" without a choice takes it.
    core::ReceiverModel targetModel() const { return m_target; }
    // The file the last conversion wrote and loaded.
    const std::filesystem::path& output() const { return m_output; }

    // "Charger un fichier ZCN à convertir": asks before a loaded file is replaced, loads the source and shows
    // the panel. False when the user stopped or the source did not load.
    bool mnuConvertClick();
    // " Convert". False when the conversion was cancelled or refused (nothing changed then).
    bool BtnApplyConvertClick();
    // " Cancel ".
    void BtnCancelConvertClick();

private:
    EditorSession& m_session;
    core::ConversionPanel m_panel;
    core::ReceiverModel m_target = core::ReceiverModel::None;
    std::filesystem::path m_output;
};

} // namespace orbedit::app
