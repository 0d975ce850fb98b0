#pragma once

namespace orbedit::gui {

class TfmMain;

// Puts the five transfer commands on their menu entries (`mnuLoad2`, `mnuLoad4`, `mnuSave2`, `mnuLoader`,
// `mnuReader`) and gives the window its warning pop-up.
void installTransferCommands(TfmMain& window);

} // namespace orbedit::gui
