#pragma once

class QWidget;

namespace orbedit::gui {

// Gives every list, grid, entry field and progress bar below `root` that has no caption of its own (no accessible
// name, no label pointing at it) the name a screen reader announces, after what it shows ("Satellites",
// "Favourite list 2", "Search channels"). Names already set are kept.
void nameUnlabelledControls(QWidget& root);

} // namespace orbedit::gui
