#pragma once

#include "link/SerialPort.h"

#include <memory>

class QSerialPort;

namespace orbedit::link {

// A QSerialPort used without an event loop: every call polls or waits on the device itself, so the port works
// on whichever thread runs the transfer (it must be created, used and destroyed on that thread). Works on USB
// serial adapters and on pseudo-terminals alike.
class QtSerialPort : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;

    void connect(const std::string& name) override;
    bool config() override;
    void purge() override;
    std::size_t waitingData() override;
    std::size_t recvBuffer(std::uint8_t* buffer, std::size_t count, int timeoutMs) override;
    void sendBuffer(const std::uint8_t* buffer, std::size_t count) override;
    void flush() override;
    void close() override;
    std::string lastError() const override { return m_error; }

    static PortFactory factory();

private:
    std::unique_ptr<QSerialPort> m_port;
    std::string m_error;
};

} // namespace orbedit::link
