/*
 * Puts the SerialPort interface on a QSerialPort that connect creates and close destroys. Every
 * other call first checks that a port exists and is open; without one it returns at once (0 bytes,
 * nothing sent, or config reporting true), so a port that failed to open shows up only as a
 * transfer that never gets data. Failures are kept as text in m_error for lastError rather than
 * thrown. Reads wait against a deadline, and each write waits until its bytes are flushed.
 */
#include "link/qt/QtSerialPort.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace orbedit::link {

QtSerialPort::QtSerialPort() = default;

QtSerialPort::~QtSerialPort() {
    close();
}

// Each call of the returned function makes a new port that is not yet connected.
PortFactory QtSerialPort::factory() {
    return [] { return std::make_unique<QtSerialPort>(); };
}

// Assigning a new QSerialPort destroys any earlier one held by this object.
void QtSerialPort::connect(const std::string& name) {
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(QString::fromStdString(name));
    if (!m_port->open(QIODevice::ReadWrite)) {
        // Recorded, not reported: the transfer runs into its first time-out as it would with no receiver.
        m_error = m_port->errorString().toStdString();
    }
}

// Reports true when no port is open, so a missing port fails later by time-out and not here. The
// setters run in order through &&, so the first one that fails stops the rest and its error text
// is kept.
bool QtSerialPort::config() {
    if (!m_port || !m_port->isOpen()) {
        return true;
    }
    const bool ok = m_port->setBaudRate(QSerialPort::Baud115200) && m_port->setDataBits(QSerialPort::Data8) &&
                    m_port->setParity(QSerialPort::NoParity) && m_port->setStopBits(QSerialPort::OneStop) &&
                    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        m_error = m_port->errorString().toStdString();
    }
    return ok;
}

void QtSerialPort::purge() {
    if (m_port && m_port->isOpen()) {
        m_port->clear(QSerialPort::AllDirections);
    }
}

std::size_t QtSerialPort::waitingData() {
    if (!m_port || !m_port->isOpen()) {
        return 0;
    }
    // With nothing buffered, a zero-length wait lets Qt take in bytes already at the device
    // without blocking. clearError drops the time-out state that such a wait leaves when it finds
    // nothing.
    if (m_port->bytesAvailable() == 0) {
        m_port->waitForReadyRead(0);
        m_port->clearError();
    }
    return static_cast<std::size_t>(m_port->bytesAvailable());
}

// Waits until count bytes are buffered or timeoutMs has passed, then reads at most count. It can
// return fewer: for count 10 with 4 bytes arrived by the deadline it returns 4, and it returns 0
// on a plain time-out.
std::size_t QtSerialPort::recvBuffer(std::uint8_t* buffer, std::size_t count, int timeoutMs) {
    if (!m_port || !m_port->isOpen()) {
        return 0;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (static_cast<std::size_t>(m_port->bytesAvailable()) < count && !deadline.hasExpired()) {
        // Waits at least 1 ms, so the loop never spins with a zero or negative remaining time.
        m_port->waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        m_port->clearError();
    }
    const qint64 n = m_port->read(reinterpret_cast<char*>(buffer),
                                  static_cast<qint64>(std::min<std::size_t>(count, m_port->bytesAvailable())));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void QtSerialPort::sendBuffer(const std::uint8_t* buffer, std::size_t count) {
    if (!m_port || !m_port->isOpen()) {
        return;
    }
    // Flushing here makes the call return only once the bytes have left Qt's buffer, or once flush
    // gives up.
    m_port->write(reinterpret_cast<const char*>(buffer), static_cast<qint64>(count));
    flush();
}

void QtSerialPort::flush() {
    if (!m_port || !m_port->isOpen()) {
        return;
    }
    // Each wait allows up to 1000 ms. The loop ends when the buffer is empty or when a wait fails,
    // which records the error.
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(1000)) {
            m_error = m_port->errorString().toStdString();
            break;
        }
    }
}

// A second call does nothing because m_port is already null. The destructor relies on this after
// an explicit close.
void QtSerialPort::close() {
    if (m_port) {
        if (m_port->isOpen()) {
            m_port->close();
        }
        m_port.reset();
    }
}

} // namespace orbedit::link
