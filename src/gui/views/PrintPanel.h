#pragma once

#include <QAbstractItemView>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QPagedPaintDevice;
class QPrinter;

namespace orbedit::gui {

// `PanPrint`: chooses one of the seven grids (`rgPrint`: TV, radio, favourites 1 to 5), binds the print
// settings dialog `SetDlg` and the print preview `PrevDlg` to it, and gives the bound grid the print colours
// (white background, black text) until another grid is chosen or the panel is closed.
class PrintPanel : public QWidget {
    Q_OBJECT
public:
    // The grid of an rgPrint entry (0 `TVList`, 1 `RadioList`, 2 to 6 `favList1` to `favList5`); may return null.
    using GridFinder = std::function<QAbstractItemView*(int entry)>;

    explicit PrintPanel(GridFinder finder, QWidget* parent = nullptr);
    ~PrintPanel() override;

    // Control names of the rgPrint entries, in order.
    static QString gridName(int entry);

    // Runs when " Fermer " is pressed, to close the host window.
    void setCloseHandler(std::function<void()> close) { m_close = std::move(close); }
    // The heading of the printed pages for an entry; the entry's caption when none is given or it is empty.
    void setTitleProvider(std::function<QString(int entry)> titles) { m_titles = std::move(titles); }
    QString pageTitle(int entry) const;

    void rgPrintClick(int entry);
    // Binds the dialogs to the grid the radio group names now.
    void rebind() { rgPrintClick(checkedEntry()); }
    int checkedEntry() const;
    void BtnSetPrintClick();
    void BtnPrevPrintClick();
    void BtnClosePrintClick();
    // What " Options " and " Visualiser" do before their dialog opens: bind the chosen grid and give it the
    // print colours.
    void prepareBoundGrid();

    QAbstractItemView* boundGrid() const { return m_bound; }
    QPrinter& printer() { return *m_printer; }
    // Paints the bound grid onto a printer or PDF writer; returns the number of pages.
    int printBoundGrid(QPagedPaintDevice& device);

private:
    void bind(QAbstractItemView* grid);
    void setPrintColours(bool on);

    GridFinder m_finder;
    std::function<void()> m_close;
    std::function<QString(int)> m_titles;
    QButtonGroup* m_rgPrint = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QAbstractItemView> m_bound;
    QPalette m_screenPalette;
    bool m_printColours = false;
};

} // namespace orbedit::gui
