#include "gui/AppIcon.h"

#include "gui/ShellFolders.h"

namespace orbedit::gui {

QIcon appIcon() {
    // The same pictures the desktop shows (rendered from resources/icons/orbedit.svg).
    initResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/orbedit/icons/orbedit-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QPixmap appPixmap(int size) {
    return appIcon().pixmap(size, size);
}

} // namespace orbedit::gui
