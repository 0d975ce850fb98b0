#pragma once

#include "link/LinkCodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orbedit::link {

// Faults the emulated receiver can inject.
struct EmulatorFaults {
    int noiseBytes = 0;          // random bytes (never "V") before the boot signature
    bool wrongSignature = false; // "VGX" instead of "VGS"
    // Where the receiver stops answering: "1" (no boot signature); upload "2", "3", "4", "6", "7", "8";
    // download "1/2", "5/2", "packet", "3.0", "3.1", "4".
    std::string silentAt;
    int silentAfter = 0;                        // "6", "7", "packet": transmissions that still go out first
    int badCrc = 0;                             // upload: the first packet goes out with a wrong CRC this often
    std::optional<std::uint32_t> packetLength;  // upload: the first packet announces this length
    std::optional<std::uint32_t> announcedBody; // upload: the header announces this body length
    bool excessBody = false;                    // upload: the header announces one byte less than is sent
    bool refuse = false;                        // requests are answered with TransferFailed
    int resendRequests = 0;                     // download: the first packet is asked again this often
    bool flashFails = false;                    // download: writing the flash fails
};

// The receiver's side of the link as a byte-driven state machine: feed it what the editor sends, send back what
// it returns. It serves files on upload requests and keeps the files it receives.
class ReceiverEmulator {
public:
    // The complete file (64-byte header and body) to serve for a request, or nullopt to refuse it.
    using FileProvider =
        std::function<std::optional<std::vector<std::uint8_t>>(std::uint8_t code, const std::string& tag)>;

    struct ReceivedFile {
        std::uint8_t typeCode = 0;
        std::array<std::uint8_t, kHeaderSize> header{};
        std::vector<std::uint8_t> body;
        bool crcMatches = false; // the body's CRC-32 equals the header's CRC field
    };

    explicit ReceiverEmulator(FileProvider provider, EmulatorFaults faults = {},
                              std::size_t payloadSize = kMaxSendPayload);

    // Switches the receiver on: returns the boot bytes and waits for a request.
    std::vector<std::uint8_t> powerOn();
    std::vector<std::uint8_t> feed(std::span<const std::uint8_t> bytes);

    bool waitingForRequest() const { return m_state == State::Ready; }
    bool transferEnded() const { return m_state == State::Done; }
    // The last transfer went through: the file was served to its end, or received whole and flashed.
    bool transferComplete() const { return m_complete; }
    const std::vector<ReceivedFile>& received() const { return m_received; }
    // A readable trace of what happened, for the emulator's console.
    std::vector<std::string> takeEvents();

    // A receiver file with a 64-byte header in the channel file's layout (length, tag, body CRC).
    static std::vector<std::uint8_t> makeFile(const std::string& tag, std::span<const std::uint8_t> body);
    // Serves the given channel file, and small made-up data, network and logo files.
    static FileProvider defaultFiles(std::vector<std::uint8_t> channelFile);

private:
    enum class State { Off, Ready, RequestHeader, Sending, DownloadHeader, Receiving, Done };

    void process(std::vector<std::uint8_t>& out);
    bool silent(const char* level) const { return m_faults.silentAt == level; }
    void sendPacket(std::vector<std::uint8_t>& out);
    void event(std::string text) { m_events.push_back(std::move(text)); }

    FileProvider m_provider;
    EmulatorFaults m_faults;
    std::size_t m_payloadSize;
    State m_state = State::Off;
    std::vector<std::uint8_t> m_in;
    std::uint8_t m_typeCode = 0;
    // Upload
    std::vector<std::uint8_t> m_file;
    std::size_t m_offset = 0;
    int m_transmissions = 0;
    int m_badCrcLeft = 0;
    bool m_lengthFaultDone = false;
    // Download
    ReceivedFile m_incoming;
    int m_resendsLeft = 0;
    std::vector<ReceivedFile> m_received;
    std::vector<std::string> m_events;
    std::uint32_t m_noiseSeed = 12345;
    bool m_complete = false;
};

} // namespace orbedit::link
