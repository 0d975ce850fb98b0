/*
 * Wires the serial-port interface to an in-process ReceiverEmulator. The first waitingData after a
 * successful connect powers the emulator on and queues its boot bytes. Each sent block is recorded
 * and fed to the emulator, and its reply is queued at once for recvBuffer.
 */
#include "link/EmulatedPort.h"

#include <algorithm>

namespace orbedit::link {

void EmulatedPort::connect(const std::string& name) {
    connectedName = name;
    m_open = m_canOpen;
    // The power-on is armed only for a port that opened, so a refused connect never produces boot
    // bytes.
    m_bootPending = m_open;
}

std::size_t EmulatedPort::waitingData() {
    if (m_bootPending) {
        m_bootPending = false;
        const std::vector<std::uint8_t> boot = m_receiver.powerOn();
        m_in.insert(m_in.end(), boot.begin(), boot.end());
    }
    return m_open ? m_in.size() : 0;
}

std::size_t EmulatedPort::recvBuffer(std::uint8_t* buffer, std::size_t count, int timeoutMs) {
    (void)timeoutMs;
    if (!m_open) {
        return 0;
    }
    const std::size_t n = std::min(count, m_in.size());
    std::copy_n(m_in.begin(), n, buffer);
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void EmulatedPort::sendBuffer(const std::uint8_t* buffer, std::size_t count) {
    if (!m_open) {
        return;
    }
    m_sent.insert(m_sent.end(), buffer, buffer + count);
    const std::vector<std::uint8_t> reply = m_receiver.feed({buffer, count});
    m_in.insert(m_in.end(), reply.begin(), reply.end());
}

} // namespace orbedit::link
