/*
 * Wires the exchange commands into the main window. The report panel is hosted under its tag, and
 * its copy status goes to the window's status text. Each new report reloads the panel, and two
 * menu commands call into the exchange commands.
 */
#include "gui/exchange/ExchangeInstall.h"

#include "app/ExchangeCommands.h"
#include "gui/MainWindow.h"
#include "gui/exchange/FavouriteReportPanel.h"

namespace orbedit::gui {

void installExchange(TfmMain& window) {
    app::ExchangeCommands& exchange = window.session().exchangeCommands();
    auto* report = new FavouriteReportPanel(exchange);
    window.addHostedPanel(report, app::ExchangeCommands::kReportPanelTag);
    QObject::connect(report, &FavouriteReportPanel::copied, &window, &TfmMain::setStatusText);
    exchange.setReportListener([report] { report->reload(); });
    window.setCommand(MenuCommand::ApplyFav, [&exchange] { exchange.mnuApplyFavClick(); });
    window.setCommand(MenuCommand::ExportCsv, [&exchange] { exchange.mnuExportClick(); });
}

} // namespace orbedit::gui
