/*
 * Takes the clean-up, model conversion and U2C command groups from the window's session and wires
 * them into the main window. It creates the widgets, registers the hosted panels under each
 * command group's tag, binds the menu commands and gives each command group a progress listener
 * that updates its widget. The lambdas hold references to the session's command groups, so the
 * session must outlive the window's connections.
 */
#include "gui/convert/ConvertInstall.h"

#include "app/CleanCommands.h"
#include "app/ConvertCommands.h"
#include "app/U2cCommands.h"
#include "gui/MainWindow.h"
#include "gui/convert/CleanOptionsPanel.h"
#include "gui/convert/CleanResultsPanel.h"
#include "gui/convert/ConvertPanel.h"
#include "gui/convert/U2cConvertPanel.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace orbedit::gui {

namespace {

// The main window's progress bar: shown while a long operation runs, painted at once since the operation does not
// return to the event loop before it ends.
QProgressBar* addProgressBar(TfmMain& window) {
    // The bar belongs to the window and stays hidden until the clean-up reports progress.
    auto* bar = new QProgressBar(&window);
    bar->setObjectName(QStringLiteral("pbar"));
    bar->setMaximumWidth(240);
    bar->setTextVisible(false);
    // As a permanent widget it sits at the right of the status bar, and temporary status messages
    // do not cover it.
    window.statusBar()->addPermanentWidget(bar);
    bar->hide();
    return bar;
}

} // namespace

void installCleanUpAndConversions(TfmMain& window) {
    app::EditorSession& session = window.session();
    app::CleanCommands& clean = session.cleanCommands();
    app::ConvertCommands& convert = session.convertCommands();
    app::U2cCommands& u2c = session.u2cCommands();

    // Clean-up: the button under the browsing lists, the floating options and the results in the host window.
    auto* options = new CleanOptionsPanel(clean, &window);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* reset = new QPushButton(QStringLiteral(" Rafraîchir et Nettoyer"), window.tabPage(1));
    reset->setObjectName(QStringLiteral("BtnReset"));
    reset->setToolTip(QStringLiteral("Supprimer les entrées vides ou indésirables de la base"));
    bar->addWidget(reset);
    // Tab page 1 must already have a layout, and it must be a QBoxLayout, for this cast and
    // addLayout to work.
    static_cast<QBoxLayout*>(window.tabPage(1)->layout())->addLayout(bar);
    QObject::connect(reset, &QPushButton::clicked, options, &CleanOptionsPanel::showPanel);
    // After Start, the clean-up runs, and then the boxes are reloaded to show the options as the
    // clean-up left them. Using options as the context ends the connection together with the
    // panel.
    QObject::connect(options, &CleanOptionsPanel::startClicked, options, [&clean, options] {
        clean.BtnStartCleanClick();
        options->reload();
    });
    window.addHostedPanel(new CleanResultsPanel(clean), app::CleanCommands::kResultsPanelTag);
    QProgressBar* pbar = addProgressBar(window);
    // A maximum of zero or less hides the bar. For example, (0, 0) hides it, while (3, 10) shows
    // it filled to 3 of 10.
    clean.setProgressListener([pbar](int value, int maximum) {
        if (maximum <= 0) {
            pbar->hide();
            return;
        }
        pbar->setMaximum(maximum);
        pbar->setValue(value);
        pbar->show();
        pbar->repaint();
    });

    // Model conversion.
    auto* convertPanel = new ConvertPanel(convert);
    window.addHostedPanel(convertPanel, app::ConvertCommands::kPanelTag);
    // On each report from the conversion, the panel rebuilds its stage, bars and buttons from the
    // command group's panel state.
    convert.setProgressListener([convertPanel] { convertPanel->progressChanged(); });
    window.setCommand(MenuCommand::Convert, [&convert] { convert.mnuConvertClick(); });

    // U2C packages.
    auto* u2cPanel = new U2cConvertPanel(u2c);
    window.addHostedPanel(u2cPanel, app::U2cCommands::kPanelTag);
    u2c.setProgressListener([u2cPanel] { u2cPanel->progressChanged(); });
    window.setCommand(MenuCommand::LoadU, [&u2c] { u2c.mnuLoadUClick(); });
    window.setCommand(MenuCommand::ConvertU, [&u2c] { u2c.mnuConvertUClick(); });
}

} // namespace orbedit::gui
