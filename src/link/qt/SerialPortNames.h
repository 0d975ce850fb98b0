#pragma once

#include <QStringList>

namespace orbedit::link {

// The serial ports present, as QSerialPortInfo finds them, followed by the device paths listed in the
// environment variable ORBEDIT_EXTRA_PORTS (separated by ':'), which is how pseudo-terminals such as the
// receiver emulator's are offered: they are not enumerated as serial ports.
QStringList serialPortNames();

} // namespace orbedit::link
