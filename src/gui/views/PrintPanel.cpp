/*
 * Lets the user pick one of seven grids to print, and binds that grid to a page-setup dialog and a
 * print preview that share one QPrinter. Choosing an entry asks the GridFinder for the grid and
 * keeps it in a QPointer, so a destroyed grid reads as null. Before either dialog opens,
 * prepareBoundGrid re-resolves the grid and switches it to print colours. Screen colours come back
 * when another grid is bound, on close, or on destruction.
 */
#include "gui/views/PrintPanel.h"

#include "gui/views/GridPrinter.h"
#include "gui/views/ServiceGridView.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

// These arrays run in parallel with the rgPrint ids 0 to 6; the literal 7 used below is their
// length.
const char* const kEntries[] = {"Liste TV", "Liste Radio", "Favori 1", "Favori 2", "Favori 3", "Favori 4", "Favori 5"};
const char* const kGrids[] = {"TVList", "RadioList", "favList1", "favList2", "favList3", "favList4", "favList5"};

} // namespace

PrintPanel::PrintPanel(GridFinder finder, QWidget* parent)
    : QWidget(parent), m_finder(std::move(finder)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PanPrint"));
    setWindowTitle(QStringLiteral("Print Options"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("rgPrint"));
    auto* boxLayout = new QVBoxLayout(box);
    m_rgPrint = new QButtonGroup(box);
    for (int i = 0; i < 7; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(kEntries[i]), box);
        r->setObjectName(QStringLiteral("rgPrint%1").arg(i));
        m_rgPrint->addButton(r, i);
        boxLayout->addWidget(r);
    }
    // Entry 0 starts checked, so checkedEntry() gives a valid id before any click.
    m_rgPrint->button(0)->setChecked(true);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> defs[] = {
        {"BtnSetPrint", " Options "}, {"BtnPrevPrint", " Visualiser"}, {"BtnClosePrint", " Fermer "}};
    QPushButton* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new QPushButton(QString::fromLatin1(defs[i].second), this);
        b[i]->setObjectName(QString::fromLatin1(defs[i].first));
        buttons->addWidget(b[i]);
    }
    layout->addLayout(buttons);
    connect(m_rgPrint, &QButtonGroup::idClicked, this, &PrintPanel::rgPrintClick);
    connect(b[0], &QPushButton::clicked, this, &PrintPanel::BtnSetPrintClick);
    connect(b[1], &QPushButton::clicked, this, &PrintPanel::BtnPrevPrintClick);
    connect(b[2], &QPushButton::clicked, this, &PrintPanel::BtnClosePrintClick);
}

// The destructor gives the bound grid, if it still exists, its screen colours back.
PrintPanel::~PrintPanel() {
    setPrintColours(false);
}

QString PrintPanel::gridName(int entry) {
    return entry >= 0 && entry < 7 ? QString::fromLatin1(kGrids[entry]) : QString();
}

void PrintPanel::setPrintColours(bool on) {
    // This handles the cases where no grid is bound or the state is already right. The flag can
    // only be true while a grid is bound; for example, with no grid and on = true it stays false.
    if (m_bound == nullptr || on == m_printColours) {
        m_printColours = on && m_bound != nullptr;
        return;
    }
    // A ServiceGridView switches its own palette. Any other view gets a white and black palette,
    // and its screen palette is kept so it can be restored later.
    if (auto* grid = qobject_cast<ServiceGridView*>(m_bound.data())) {
        grid->setPrintColours(on);
    } else if (on) {
        m_screenPalette = m_bound->palette();
        QPalette p = m_screenPalette;
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::AlternateBase, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        m_bound->setPalette(p);
    } else {
        m_bound->setPalette(m_screenPalette);
    }
    m_printColours = on;
}

// The grid being replaced gets its screen colours back before the new one is bound; the new one
// only gets print colours from prepareBoundGrid.
void PrintPanel::bind(QAbstractItemView* grid) {
    setPrintColours(false);
    m_bound = grid;
}

void PrintPanel::rgPrintClick(int entry) {
    // The button is checked here too, so a call from code also moves the radio selection. An id
    // outside 0 to 6 gives a null button and changes nothing.
    if (QAbstractButton* b = m_rgPrint->button(entry)) {
        b->setChecked(true);
    }
    // With no finder set, or a finder that returns null, nothing is bound, and printing yields 0
    // pages.
    bind(m_finder ? m_finder(entry) : nullptr);
}

int PrintPanel::checkedEntry() const {
    return m_rgPrint->checkedId();
}

void PrintPanel::prepareBoundGrid() {
    // The grid is looked up again, so a grid created since the last click is the one that gets
    // printed.
    rebind();
    setPrintColours(true);
}

void PrintPanel::BtnSetPrintClick() {
    prepareBoundGrid();
    QPageSetupDialog setDlg(m_printer.get(), this);
    setDlg.setObjectName(QStringLiteral("SetDlg"));
    setDlg.setWindowTitle(QStringLiteral("VORN ZUX Print Setting"));
    // The dialog is modal; the grid keeps its print colours after the dialog closes, until another
    // grid is bound or the panel closes.
    setDlg.exec();
}

void PrintPanel::BtnPrevPrintClick() {
    prepareBoundGrid();
    QPrintPreviewDialog prevDlg(m_printer.get(), this);
    prevDlg.setObjectName(QStringLiteral("PrevDlg"));
    connect(&prevDlg, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { printBoundGrid(*printer); });
    prevDlg.exec();
}

void PrintPanel::BtnClosePrintClick() {
    if (m_close) {
        // The close handler runs before the colours are restored and the panel is hidden.
        m_close();
    }
    setPrintColours(false);
    hide();
}

int PrintPanel::printBoundGrid(QPagedPaintDevice& device) {
    if (m_bound == nullptr) {
        return 0;
    }
    // The title follows the checked radio entry, which matches the bound grid once rebind() has
    // run.
    return GridPrinter::print(device, *m_bound, pageTitle(m_rgPrint->checkedId()));
}

QString PrintPanel::pageTitle(int entry) const {
    if (entry < 0 || entry >= 7) {
        return {};
    }
    const QString title = m_titles ? m_titles(entry) : QString();
    // A title that is empty or only whitespace falls back to the entry caption; for example, "  "
    // for entry 0 gives "Liste TV".
    return title.trimmed().isEmpty() ? QString::fromLatin1(kEntries[entry]) : title.trimmed();
}

} // namespace orbedit::gui
