#pragma once

#include "link/LinkClock.h"
#include "link/LinkCodes.h"
#include "link/LinkObserver.h"
#include "link/RequestHeader.h"
#include "link/SerialPort.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::link {

using Header = std::array<std::uint8_t, kHeaderSize>;

struct UploadResult {
    bool ok = false;
    Header header{};
    std::vector<std::uint8_t> body;
};

// What the receiver said after a download, in the order of the log lines of the last level.
enum class FlashReport { None, Written, Failed, RestartedVorn, RestartedIllusion };

// A file ready to go into the receiver: its header (length already matching the body), type code and body.
struct OutgoingFile {
    Header header{};
    std::uint8_t typeCode = 0;
    std::vector<std::uint8_t> body;
};

// Asked once the receiver has signed in; nullopt ends the transfer (the supplier has said why).
using FileSupplier = std::function<std::optional<OutgoingFile>()>;

// The editor's side of the serial link: opening, boot synchronisation, and one upload (receiver to editor) or
// download (editor to receiver). Every step and every failure writes one log line through the observer. The
// operations block the calling thread until the transfer ends; every ending closes the port.
class ReceiverLink {
public:
    ReceiverLink(PortFactory factory, LinkClock& clock, LinkObserver& observer);
    ~ReceiverLink();

    // Creates, connects and configures the port, then purges it. False (no log line) when configuring fails.
    bool open(const std::string& portName);
    // Waits for the boot signature (level 1).
    bool synchronise();
    UploadResult upload(std::uint8_t typeCode, std::string_view requestTag);
    bool download(const FileSupplier& supplier);
    void close();

    const RequestHeader& requestHeader() const { return m_request; }
    // The receiver's answer at the end of the last download; a download counts as done whatever it was, so
    // callers that must tell a failed flash apart look here.
    FlashReport flashReport() const { return m_flash; }

private:
    bool wait(int limitSeconds);
    bool fail(const std::string& line);
    bool readCode(LinkCode& code, int timeoutMs);
    void send(const LinkCode& code);
    void sendHeaderSlowly(const std::uint8_t* header);

    PortFactory m_factory;
    LinkClock& m_clock;
    LinkObserver& m_observer;
    std::unique_ptr<SerialPort> m_port;
    RequestHeader m_request;
    FlashReport m_flash = FlashReport::None;
};

// "%s %03d %s %08d %s"
std::string packetLine(const std::string& a, int packet, const std::string& b, long bytes, const std::string& c);

} // namespace orbedit::link
