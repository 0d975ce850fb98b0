/*
 * Builds the update tab on the session, adds it to the layout of tab page 3 of the window, and
 * returns it.
 */
#include "gui/MainWindow.h"
#include "gui/update/UpdateTab.h"

#include <QLayout>

namespace orbedit::gui {

UpdateTab* installUpdateTab(TfmMain& window) {
    auto* tab = new UpdateTab(window.session());
    window.tabPage(3)->layout()->addWidget(tab);
    return tab;
}

} // namespace orbedit::gui
