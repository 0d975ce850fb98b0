/*
 * Tests PrintPanel, which binds a grid picked by entry number through a lookup function, gives it
 * print colours and prints it. rgPrintClick binds the grid that the lookup returns,
 * prepareBoundGrid puts print colours on it, and printBoundGrid paints it onto a QPrinter and
 * returns the page count. The PDF test writes to a temporary file and reads the text back with
 * Ghostscript, and skips the text checks when Ghostscript is not installed. The colour test checks
 * that print colours follow the bound grid and that closing the panel puts the screen palette
 * back.
 */
#include "ViewsFixture.h"

#include "gui/views/GeneralGrids.h"
#include "gui/views/PrintPanel.h"
#include "gui/views/ServiceGridView.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

using namespace orbedit;
using namespace orbedit::gui;

namespace {

// Text of a PDF as Ghostscript extracts it; empty when Ghostscript is not there.
QString pdfText(const QString& path) {
    // Searches the PATH; an empty result means Ghostscript is not installed.
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty()) {
        return {};
    }
    QProcess p;
    // The txtwrite device writes the page text to standard output ("-sOutputFile=-"), and
    // -dNOPAUSE with -dBATCH let gs run through the file and exit without prompting.
    p.start(gs, {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                 QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-sOutputFile=-"), path});
    // Waits up to 60 seconds; whatever output is there by then is returned.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ViewsPrint, PdfOfTheSampleTvListShowsItsRows) {
    auto sample = test::loadSampleDatabase();
    ASSERT_NE(sample, nullptr);
    test::SessionViews s(*sample);
    const views::ViewModel& views = s.views;
    app::ViewCommands& commands = s.commands;
    ASSERT_GT(views.tvGrid().serviceCount(), 0);
    GeneralGrids grids(views, commands);

    // Only entry 0 maps to a grid, the TV list; every other entry gives null.
    PrintPanel panel([&](int entry) -> QAbstractItemView* { return entry == 0 ? grids.tvList() : nullptr; });
    panel.rgPrintClick(0);
    ASSERT_EQ(panel.boundGrid(), grids.tvList());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tv.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // printBoundGrid returns the number of pages printed, so at least one page shows the grid was
    // painted.
    const int pages = panel.printBoundGrid(printer);
    ASSERT_GE(pages, 1);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The "%PDF" header is checked before any text extraction, so this part holds even without
    // Ghostscript.
    ASSERT_TRUE(bytes.startsWith("%PDF"));

    // Ghostscript gives the gaps between words as tabs or runs of blanks.
    const QString text = pdfText(pdf).replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified();
    if (text.isEmpty()) {
        GTEST_SKIP() << "no Ghostscript to read the PDF back";
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Name")));
    EXPECT_TRUE(text.contains(QStringLiteral("Provider")));
    // The first and the last service row of the grid are both printed.
    const QModelIndex first = grids.tvList()->model()->index(0, 1);
    const QModelIndex last = grids.tvList()->model()->index(grids.tvList()->model()->rowCount() - 1, 1);
    EXPECT_TRUE(text.contains(first.data().toString().simplified())) << first.data().toString().toStdString();
    EXPECT_TRUE(text.contains(last.data().toString().simplified())) << last.data().toString().toStdString();
}

TEST(ViewsPrint, BoundGridTakesPrintColoursUntilAnotherChoiceOrClose) {
    test::SessionViews s(testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 4, 20, 2));
    const views::ViewModel& views = s.views;
    app::ViewCommands& commands = s.commands;
    GeneralGrids grids(views, commands);
    QTableView other;
    // A plain QTableView stands as a second printable grid; its screen base is set to dark blue so
    // the restore on close can be seen.
    other.setObjectName(QStringLiteral("favList1"));
    QPalette screen = other.palette();
    screen.setColor(QPalette::Base, Qt::darkBlue);
    other.setPalette(screen);
    PrintPanel panel([&](int entry) -> QAbstractItemView* {
        if (entry == 0) {
            return grids.tvList();
        }
        return entry == 2 ? &other : nullptr;
    });
    bool closed = false;
    panel.setCloseHandler([&] { closed = true; });

    panel.rgPrintClick(0);
    // Binding alone leaves the screen colours; only prepareBoundGrid applies the print colours.
    EXPECT_FALSE(grids.tvList()->hasPrintColours());
    panel.prepareBoundGrid();
    EXPECT_TRUE(grids.tvList()->hasPrintColours());
    panel.rgPrintClick(2);
    // Picking another entry takes the print colours off the grid that was bound before.
    EXPECT_FALSE(grids.tvList()->hasPrintColours());
    EXPECT_EQ(panel.boundGrid(), &other);
    panel.prepareBoundGrid();
    EXPECT_EQ(other.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(other.palette().color(QPalette::Text), QColor(Qt::black));
    // Closing runs the close handler and gives the last bound grid its own palette back, dark blue
    // base included.
    panel.BtnClosePrintClick();
    EXPECT_TRUE(closed);
    EXPECT_EQ(other.palette().color(QPalette::Base), QColor(Qt::darkBlue));
}
