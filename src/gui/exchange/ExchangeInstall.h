#pragma once

namespace orbedit::gui {

class TfmMain;

// Files > "Apply favourites from another file..." with its report panel, and Files > "Export channel list...".
void installExchange(TfmMain& window);

} // namespace orbedit::gui
