#pragma once

#include "link/ReceiverEmulator.h"
#include "link/SerialPort.h"

#include <deque>
#include <vector>

namespace orbedit::link {

// A serial port wired straight to an in-process emulated receiver, which is switched on the first time the link
// looks for data after connecting. Replies arrive at once, so a test drives a whole transfer on one thread.
class EmulatedPort : public SerialPort {
public:
    explicit EmulatedPort(ReceiverEmulator& receiver, bool canOpen = true) : m_receiver(receiver), m_canOpen(canOpen) {}

    void connect(const std::string& name) override;
    bool config() override { return true; }
    void purge() override { m_in.clear(); }
    std::size_t waitingData() override;
    std::size_t recvBuffer(std::uint8_t* buffer, std::size_t count, int timeoutMs) override;
    void sendBuffer(const std::uint8_t* buffer, std::size_t count) override;
    void flush() override {}
    void close() override { m_open = false; }

    const std::vector<std::uint8_t>& sent() const { return m_sent; }
    std::string connectedName;

private:
    ReceiverEmulator& m_receiver;
    bool m_canOpen;
    bool m_open = false;
    bool m_bootPending = false;
    std::deque<std::uint8_t> m_in;
    std::vector<std::uint8_t> m_sent;
};

} // namespace orbedit::link
