/*
 * Paints a view's model onto a paged device as a plain table. The view's header decides which
 * columns appear, in what visual order and with what relative widths. collectRows flattens the
 * model depth-first, so each group row is followed by all its descendants whether expanded or not.
 * print then lays the rows out line by line and redraws the title line and the column header after
 * each page break.
 */
#include "gui/views/GridPrinter.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTableView>
#include <QTreeView>

#include <vector>

namespace orbedit::gui {

namespace {

// One printed line. A row with children prints as a single italic caption across the page; any
// other row prints its cells.
struct PrintRow {
    QModelIndex index;
    bool group = false;
};

// Views that are neither trees nor tables yield null. print then takes every model column in
// logical order, each at a nominal width of 100.
QHeaderView* columnHeader(const QAbstractItemView& view) {
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        return tree->header();
    }
    if (const auto* table = qobject_cast<const QTableView*>(&view)) {
        return table->horizontalHeader();
    }
    return nullptr;
}

// Depth-first, parent before children, so the printed order matches a fully expanded tree. Only
// column 0 is asked about children.
void collectRows(const QAbstractItemModel& model, const QModelIndex& parent, std::vector<PrintRow>& rows) {
    const int n = model.rowCount(parent);
    for (int r = 0; r < n; ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const bool hasChildren = model.hasChildren(i);
        rows.push_back({i, hasChildren});
        if (hasChildren) {
            collectRows(model, i, rows);
        }
    }
}

} // namespace

int GridPrinter::print(QPagedPaintDevice& device, const QAbstractItemView& view, const QString& title) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) {
        return 0;
    }
    // The columns the user sees, in their visual order, with their share of the width.
    std::vector<int> columns;
    std::vector<int> widths;
    const QHeaderView* header = columnHeader(view);
    const int columnCount = model->columnCount();
    for (int v = 0; v < columnCount; ++v) {
        // Walks visual positions and converts each to its logical column, so moved headers print
        // in their on-screen order.
        const int logical = header != nullptr ? header->logicalIndex(v) : v;
        // Hidden and zero-width sections are skipped. Every kept width is therefore positive, and
        // the total used as a divisor below is never zero.
        if (header != nullptr && (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0)) {
            continue;
        }
        columns.push_back(logical);
        widths.push_back(header != nullptr ? header->sectionSize(logical) : 100);
    }
    if (columns.empty()) {
        return 0;
    }
    std::vector<PrintRow> rows;
    collectRows(*model, QModelIndex(), rows);

    QPainter p;
    if (!p.begin(&device)) {
        return 0;
    }
    const QRect page = p.viewport();
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(9);
    p.setFont(font);
    // Lines are 1.4 times the font height, e.g. a 20-pixel font gives 28-pixel lines. The margin
    // is one line.
    const int lineHeight = p.fontMetrics().height() * 14 / 10;
    const int margin = lineHeight;
    const int usableWidth = page.width() - 2 * margin;
    int total = 0;
    for (int w : widths) {
        total += w;
    }
    std::vector<int> x(columns.size() + 1);
    x[0] = margin;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Scales each header width into the usable width, widening to 64 bits first so the product
        // cannot overflow. E.g. widths 100 and 300 on 800 usable pixels give 200 and 600. Integer
        // division may leave a few pixels unused at the right.
        x[c + 1] = x[c] + static_cast<int>(static_cast<long long>(widths[c]) * usableWidth / total);
    }

    int pages = 1;
    int y = 0;
    // Draws the top of a page and leaves y just below the header line. `pages` is captured by
    // reference, so the number drawn is the current page.
    const auto startPage = [&] {
        p.setPen(Qt::black);
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        y = margin;
        // With an empty title there is no title line, and so no page number either.
        if (!title.isEmpty()) {
            p.drawText(QRect(margin, y, usableWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
            p.drawText(QRect(margin, y, usableWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(pages));
            y += lineHeight;
        }
        p.fillRect(QRect(margin, y, usableWidth, lineHeight), QColor(225, 225, 225));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QRect cell(x[c] + 3, y, x[c + 1] - x[c] - 6, lineHeight);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                       model->headerData(columns[c], Qt::Horizontal, Qt::DisplayRole).toString());
        }
        y += lineHeight;
        p.drawLine(margin, y, margin + usableWidth, y);
        p.setFont(font);
    };
    startPage();
    for (const PrintRow& row : rows) {
        // Breaks before a row that would cross the bottom margin. If the device refuses a new
        // page, the remaining rows are dropped and the pages already painted are still counted.
        if (y + lineHeight > page.height() - margin) {
            if (!device.newPage()) {
                break;
            }
            ++pages;
            startPage();
        }
        if (row.group) {
            QFont f = font;
            f.setItalic(true);
            p.setFont(f);
            p.drawText(QRect(margin + 3, y, usableWidth - 6, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       row.index.data(Qt::DisplayRole).toString());
            p.setFont(font);
        } else {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const QModelIndex cellIndex = row.index.siblingAtColumn(columns[c]);
                const QRect cell(x[c] + 3, y, x[c + 1] - x[c] - 6, lineHeight);
                const QVariant align = cellIndex.data(Qt::TextAlignmentRole);
                // Uses the model's own alignment when it gives one, so right-aligned columns stay
                // right-aligned on paper.
                const int flags = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
                const QString text = cellIndex.data(Qt::DisplayRole).toString();
                // Text too wide for its cell ends in an ellipsis instead of spilling into the next
                // column.
                p.drawText(cell, flags, p.fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
            }
        }
        y += lineHeight;
        // A light separator goes under each row, then the pen returns to black so the next text is
        // not grey.
        p.setPen(QColor(200, 200, 200));
        p.drawLine(margin, y, margin + usableWidth, y);
        p.setPen(Qt::black);
    }
    p.end();
    return pages;
}

} // namespace orbedit::gui
