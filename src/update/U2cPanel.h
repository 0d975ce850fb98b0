#pragma once

#include "core/ReceiverModel.h"
#include "update/U2cProgress.h"

#include <array>
#include <string>

namespace orbedit::update {

// The panel "U2C Conversion Setting" (`PanConvertU`) as plain data. It follows the progress of a conversion when
// passed as its U2cProgress, so a window only has to render it.
class U2cPanel : public U2cProgress {
public:
    struct Bar {
        std::string label; // `lbu1` .. `lbu3`
        int value = 0;     // `pb1` .. `pb3`
        int maximum = 5;
    };
    struct Option {
        std::string control; // `rgu1` .. `rgu3`
        std::string text;
        core::ReceiverModel model;
    };

    static constexpr const char* kCaption = "U2C Conversion Setting";
    static constexpr const char* kGroupText = "   U2C Convert to ... ";
    static constexpr const char* kEmptyTranspondersText = "Convert empty transponders ?            (recommended)";
    static constexpr const char* kApplyText = " Convert";
    static constexpr const char* kCancelText = " Cancel ";
    static constexpr const char* kPrepareStage = "Prepare in progress...";
    static constexpr const char* kConvertStage = "Convert in progress...";

    U2cPanel();

    // The panel as a menu command opens it: model 1 ticked, both buttons enabled; "Ouvrir un fichier U2C" (asMain)
    // also puts the bars to 0 and the labels to "Sat ", "Tp ", "Channel ". `cbTpConv` keeps its state.
    void open(bool asMain);
    // `BtnCancelConvertUClick`: buttons enabled again, `lbprog` cleared, `U2cOpenAsMain` false.
    void cancel();

    std::array<Option, 3> options;
    core::ReceiverModel chosen = core::ReceiverModel::Model1;
    bool convertEmptyTransponders = true; // `cbTpConv`
    bool U2cOpenAsMain = false;           // which command opened the panel: "Ouvrir un fichier U2C"
    bool buttonsEnabled = true;
    std::string stageText; // `lbprog`
    std::array<Bar, 3> bars;

    Bar& bar(U2cBar b) { return bars[static_cast<std::size_t>(b)]; }

    void stage(const std::string& text) override { stageText = text; }
    void reset() override;
    void step(U2cBar b, int value, int maximum, int labelNumber) override;
};

} // namespace orbedit::update
