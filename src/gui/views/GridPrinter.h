#pragma once

#include <QString>

class QAbstractItemView;
class QPagedPaintDevice;
class QPainter;

namespace orbedit::gui {

// Prints a grid as the user sees its columns: the columns the view shows, in their order and relative widths,
// a header row on every page, then every row of the model (group rows followed by all their rows, collapsed
// or not). Black on white, whatever the grid's screen colours.
class GridPrinter {
public:
    // Paints onto `device` (a QPrinter, a QPdfWriter); returns the number of pages, 0 when nothing could be
    // painted.
    static int print(QPagedPaintDevice& device, const QAbstractItemView& view, const QString& title);
};

} // namespace orbedit::gui
