/*
 * Returns the port names Qt enumerates first, in Qt's order, then each non-empty
 * ORBEDIT_EXTRA_PORTS entry not already listed, so a duplicate path appears only once.
 */
#include "link/qt/SerialPortNames.h"

#include <QSerialPortInfo>

namespace orbedit::link {

QStringList serialPortNames() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names << info.portName();
    }
    const QString extra = qEnvironmentVariable("ORBEDIT_EXTRA_PORTS");
    for (const QString& path : extra.split(':', Qt::SkipEmptyParts)) {
        if (!names.contains(path)) {
            names << path;
        }
    }
    return names;
}

} // namespace orbedit::link
