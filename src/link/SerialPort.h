#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orbedit::link {

// The serial port operations the link relies on. A port that could not be opened records that in its error
// state and keeps answering "no data", so the first wait of a transfer runs into its time-out.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual void connect(const std::string& name) = 0;
    // 115200 baud, 8 data bits, no parity, 1 stop bit, no flow control. False when the line cannot be set up.
    virtual bool config() = 0;
    // Discards everything in the input and output buffers.
    virtual void purge() = 0;
    // Bytes ready to read, without waiting.
    virtual std::size_t waitingData() = 0;
    // Reads until `count` bytes arrived or the time-out passed; returns how many arrived.
    virtual std::size_t recvBuffer(std::uint8_t* buffer, std::size_t count, int timeoutMs) = 0;
    virtual void sendBuffer(const std::uint8_t* buffer, std::size_t count) = 0;
    void sendByte(std::uint8_t b) { sendBuffer(&b, 1); }
    // Waits until everything written has left the port.
    virtual void flush() = 0;
    virtual void close() = 0;
    // Last error of the port, for diagnostics ("" when none).
    virtual std::string lastError() const { return {}; }
};

using PortFactory = std::function<std::unique_ptr<SerialPort>()>;

} // namespace orbedit::link
