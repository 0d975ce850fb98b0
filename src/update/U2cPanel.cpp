/*
 * Holds the conversion panel's state for a window to draw. open and cancel set what a menu command
 * or the cancel button leaves behind. reset and step, reached through U2cProgress, move the three
 * bars and rewrite their labels.
 */
#include "update/U2cPanel.h"

namespace orbedit::update {

U2cPanel::U2cPanel()
    : options{Option{"rgu1", "Model LUMEN/ LUMEN E", core::ReceiverModel::Model1},
              Option{"rgu2", "Model TQ3/TQ2/VX9", core::ReceiverModel::Model2},
              Option{"rgu3", "Model TQ2S PLUS", core::ReceiverModel::Model3}},
      bars{Bar{"Sat"}, Bar{"Tp"}, Bar{"Channel"}} {}

void U2cPanel::open(bool asMain) {
    chosen = core::ReceiverModel::Model1;
    U2cOpenAsMain = asMain;
    buttonsEnabled = true;
    if (asMain) {
        for (Bar& b : bars) {
            b.value = 0;
        }
        bar(U2cBar::Satellites).label = "Sat ";
        bar(U2cBar::Transponders).label = "Tp ";
        bar(U2cBar::Channels).label = "Channel ";
    }
}

void U2cPanel::cancel() {
    buttonsEnabled = true;
    stageText.clear();
    U2cOpenAsMain = false;
}

void U2cPanel::reset() {
    // Bar i is the U2cBar with value i, so this loop relies on bars being kept in the enum's
    // order.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bars[i].value = 0;
        bars[i].label = labelPrefix(static_cast<U2cBar>(i));
    }
}

// The label shows labelNumber, not value: step(Transponders, 2, 5, 12) sets the bar to 2 of 5 and
// the label to "Tp 12".
void U2cPanel::step(U2cBar b, int value, int maximum, int labelNumber) {
    Bar& target = bar(b);
    target.value = value;
    target.maximum = maximum;
    target.label = labelText(b, labelNumber);
}

} // namespace orbedit::update
