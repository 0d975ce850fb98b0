#pragma once

#include <QString>

namespace orbedit::gui {

class TfmMain;

// Pictures of the window for the documentation, taken on the file it shows: the three tabs and the satellite,
// transponder and channel panels, as PNG files in `folder` (main-window.png is the first tab). The update tab
// compares the file with itself less its last satellite, so that it shows a new satellite in colour. False when
// a picture could not be written.
bool takeScreenshots(TfmMain& window, const QString& folder);

} // namespace orbedit::gui
