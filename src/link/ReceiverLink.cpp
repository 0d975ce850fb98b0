/*
 * Drives the editor's end of a serial exchange with a receiver. open creates and configures a port
 * through the factory, synchronise waits for a three-byte boot signature, and then upload pulls a
 * header and a CRC-checked packet stream into memory, or download pushes a file out in packets and
 * reads back the flash result. The private helpers share the one owned port: wait polls it against
 * the clock, readCode and send move fixed-size link codes, and fail logs a line and closes the
 * port. Callers go open, then synchronise, then one transfer, and each transfer closes the port
 * however it ends.
 */
#include "link/ReceiverLink.h"

#include "core/ByteOrder.h"
#include "core/Crc32.h"

#include <algorithm>
#include <cstdio>

namespace orbedit::link {

namespace {

// Compares the header's first bytes with each prefix in turn, taking as many bytes as the prefix
// has, so at most five of the kHeaderSize header bytes are read.
bool isSignedHeader(const Header& h) {
    auto startsWith = [&](std::string_view s) { return std::equal(s.begin(), s.end(), h.begin()); };
    return startsWith("VORNA") || startsWith("VORN") || startsWith("GENV");
}

// Integer division drops the milliseconds, so 4999 ms gives 4 and 5000 ms gives 5; wait and
// synchronise compare these whole seconds.
std::int64_t seconds(std::int64_t ms) {
    return ms / 1000;
}

} // namespace

// Zero-pads the packet number to three digits and the byte count to eight, with a space after each
// argument: ("Packet ", 7, " uploaded OK.  Reading ", 16380, " bytes.") gives "Packet  007
// uploaded OK.  Reading  00016380  bytes.". snprintf cuts anything past 255 characters.
std::string packetLine(const std::string& a, int packet, const std::string& b, long bytes, const std::string& c) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s %03d %s %08ld %s", a.c_str(), packet, b.c_str(), bytes, c.c_str());
    return buffer;
}

// The link keeps references to the clock and the observer, so both must outlive it; no port exists
// until open runs.
ReceiverLink::ReceiverLink(PortFactory factory, LinkClock& clock, LinkObserver& observer)
    : m_factory(std::move(factory)), m_clock(clock), m_observer(observer) {}

// Closing here releases the port even when a link leaves scope in the middle of a transfer.
ReceiverLink::~ReceiverLink() {
    close();
}

// A missing factory and a factory that returns null both give false. connect reports nothing, so
// only config's result decides failure here; on that failure the port is dropped without its close
// being called.
bool ReceiverLink::open(const std::string& portName) {
    m_port = m_factory ? m_factory() : nullptr;
    if (!m_port) {
        return false;
    }
    m_port->connect(portName);
    if (!m_port->config()) {
        m_port.reset();
        return false;
    }
    // Purging drops stale bytes, so the first byte that synchronise reads belongs to this session.
    m_port->purge();
    return true;
}

// Once the port is gone a second call does nothing, which lets fail, both transfers and the
// destructor all call it.
void ReceiverLink::close() {
    if (m_port) {
        m_port->close();
        m_port.reset();
    }
}

// Waits count whole wall-clock seconds: a limit of 5 allows between 5 and 6 seconds.
bool ReceiverLink::wait(int limitSeconds) {
    // Polls instead of blocking so the clock's idle hook runs between checks; it returns true as
    // soon as any byte is waiting, without reading that byte.
    const std::int64_t start = seconds(m_clock.nowMs());
    for (;;) {
        if (m_port && m_port->waitingData() > 0) {
            return true;
        }
        if (seconds(m_clock.nowMs()) > start + limitSeconds) {
            return false;
        }
        m_clock.idle();
    }
}

// Always returns false so callers can write return fail(...); the log is repainted before the port
// closes so the line shows even though the session ends.
bool ReceiverLink::fail(const std::string& line) {
    m_observer.log(line);
    m_observer.repaintLog();
    close();
    return false;
}

// Zeroes the code first, so a short read never leaves bytes of an earlier code behind to be
// compared; the result is true only when every byte of the code arrived, and false with no port.
bool ReceiverLink::readCode(LinkCode& code, int timeoutMs) {
    code.fill(0);
    return m_port && m_port->recvBuffer(code.data(), code.size(), timeoutMs) == code.size();
}

// Without a port this sends nothing and reports nothing.
void ReceiverLink::send(const LinkCode& code) {
    if (m_port) {
        m_port->sendBuffer(code.data(), code.size());
    }
}

// The receiver takes headers one byte at a time.
void ReceiverLink::sendHeaderSlowly(const std::uint8_t* header) {
    // Sends kHeaderSize bytes with a 5 ms sleep after each, so a 64-byte header takes at least 320
    // ms; the caller must pass at least kHeaderSize bytes.
    for (std::size_t i = 0; i < kHeaderSize; ++i) {
        if (m_port) {
            m_port->sendByte(header[i]);
        }
        m_clock.sleepMs(5);
    }
}

// Looks for 'V' within the first ten whole seconds, then needs 'G' and 'S' right after it; bytes
// other than 'V' are read and thrown away one at a time.
bool ReceiverLink::synchronise() {
    const std::int64_t start = seconds(m_clock.nowMs());
    int shown = -1;
    for (;;) {
        const std::int64_t now = seconds(m_clock.nowMs());
        // Counts down from 10 to 0, clamped so a clock that runs past the limit or backwards stays
        // in range; countdown is called only when the shown value changes, about once a second.
        const int left = static_cast<int>(std::clamp<std::int64_t>(start + 10 - now, 0, 10));
        if (left != shown) {
            m_observer.countdown(left);
            shown = left;
        }
        // Like wait, this fails only once the eleventh whole second begins.
        if (now > start + 10) {
            return fail("Timeout in level 1...");
        }
        if (m_port && m_port->waitingData() > 0) {
            std::uint8_t b = 0;
            // Each waiting byte gets a 5 ms read; a failed read or any byte other than 'V' loops
            // again without idling, so a backlog of stray bytes drains quickly.
            if (m_port->recvBuffer(&b, 1, 5) == 1 && b == 'V') {
                break;
            }
            continue;
        }
        m_clock.idle();
    }
    std::uint8_t rest[2] = {0, 0};
    // After 'V' the next two bytes must arrive within 100 ms; a mismatch ends the session instead
    // of resuming the search.
    const std::size_t got = m_port->recvBuffer(rest, 2, 100);
    if (got != 2 || rest[0] != 'G' || rest[1] != 'S') {
        return fail("Wrong BOX signature !!!");
    }
    m_observer.log("Signature of STB found...");
    m_observer.repaintLog();
    return true;
}

// Returns a default result, ok false, on every failure; header and body are filled only after the
// last level succeeds.
UploadResult ReceiverLink::upload(std::uint8_t typeCode, std::string_view requestTag) {
    UploadResult result;
    if (!m_port) {
        return result;
    }
    m_observer.signedIn();
    // The one request block gets this upload's tag before it is sent at the next level.
    m_request.prepare(requestTag);
    // Purging before the request ensures that the code read at the next level is the reply to it.
    m_port->purge();
    send(codes::UploadRequest(typeCode));
    m_observer.log("Initializing Upload task...");

    LinkCode code{};
    // Each level waits for any byte, then reads a whole code with a 150 ms time-out and compares
    // it with the one expected.
    if (!wait(5)) {
        fail("Timeout in level 2 !!!");
        return result;
    }
    if (!readCode(code, 150) || code != codes::UploadAccepted) {
        fail("Request Upload denied. Aborting...");
        return result;
    }
    m_observer.log("Request Upload OK...");

    sendHeaderSlowly(m_request.bytes().data());
    if (!wait(5)) {
        fail("Timeout in level 3 !!!");
        return result;
    }
    if (!readCode(code, 150) || code != codes::HeaderAccepted) {
        fail("STB rejected Request Transfer Data! Aborting...");
        return result;
    }
    m_observer.log("Request Transfer Data OK...");

    if (!wait(5)) {
        fail("Timeout in level 4 !!!");
        return result;
    }
    Header header{};
    // The receiver's header must arrive whole and start with one of the known prefixes.
    if (m_port->recvBuffer(header.data(), header.size(), 150) != header.size() || !isSignedHeader(header)) {
        fail("STB rejected request! Aborting...");
        return result;
    }
    m_observer.log("Reading Header OK... ");
    m_observer.repaintLog();

    // The big-endian length at kLengthOffset is checked against kMaxUploadBody before it sizes the
    // reservation, so a corrupt length cannot force a huge allocation.
    const std::uint32_t announced = core::readBigEndian32(header.data() + kLengthOffset);
    if (announced > kMaxUploadBody) {
        fail("File too large (" + std::to_string(announced) + " bytes announced). Aborting...");
        return result;
    }
    std::vector<std::uint8_t> body;
    body.reserve(announced);
    std::vector<std::uint8_t> packet(kMaxPacketLength);
    // good counts accepted packets and is used only to number the log lines.
    int good = 0;
    m_observer.headerRead();
    m_observer.progressRange(100);
    m_observer.progress(0);

    bool ended = false;
    while (!ended) {
        bool accepted = false;
        // Each packet gets up to three attempts; an attempt reads a four-byte word, which is
        // either EndOfData or the packet length, and then the packet.
        for (int attempt = 1; attempt <= 3 && !accepted; ++attempt) {
            if (!wait(3)) {
                fail("Timeout in level 6/" + std::to_string(attempt));
                return result;
            }
            LinkCode lengthWord{};
            const bool whole = readCode(lengthWord, 250);
            // EndOfData is tested before the word is read as a length, since it arrives in the
            // same four-byte slot.
            if (whole && lengthWord == codes::EndOfData) {
                m_observer.log("End of transfert detected!");
                // A body that stops short of what the header announced is a lost tail, not a smaller file.
                if (body.size() != announced) {
                    fail("Too few data received (" + std::to_string(body.size()) + " of " + std::to_string(announced) +
                         " bytes announced). Aborting...");
                    return result;
                }
                ended = true;
                break;
            }
            // The length counts the payload plus a four-byte CRC trailer: a length of 1028 carries
            // 1024 body bytes.
            const std::uint32_t length = core::readBigEndian32(lengthWord.data());
            // The packet buffer holds 8192 bytes and a packet carries at least its CRC: anything else cannot be
            // a packet of this protocol, and reading it would run past the buffer.
            if (!whole || length < kMinPacketLength || length > kMaxPacketLength) {
                fail("Wrong packet length (" + std::to_string(length) + "). Aborting...");
                return result;
            }
            if (!wait(3)) {
                fail("Timeout in level 7/" + std::to_string(attempt));
                return result;
            }
            // The length was bounded above, so this read always fits the kMaxPacketLength buffer.
            const std::size_t got = m_port->recvBuffer(packet.data(), length, 850);
            bool crcOk = false;
            if (got != length) {
                m_observer.log("Error Buffer empty: ");
            } else {
                const std::size_t payload = length - 4;
                // The CRC of the payload, seeded with 0, must equal the big-endian trailer that
                // follows it.
                crcOk = core::crc32(0, packet.data(), payload) == core::readBigEndian32(packet.data() + payload);
            }
            if (crcOk) {
                const std::size_t payload = length - 4;
                // Refusing to append past the announced size keeps the body at or below it; with
                // the check at EndOfData, a finished body is exactly the announced length.
                if (body.size() + payload > announced) {
                    fail("Too many data received (more than " + std::to_string(announced) +
                         " bytes announced). Aborting...");
                    return result;
                }
                body.insert(body.end(), packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(payload));
                // With 2048 of 8192 bytes received this shows 25; an announced length of 0 shows
                // 100 instead of dividing by zero.
                m_observer.progress(announced == 0 ? 100 : static_cast<int>(body.size() * 100 / announced));
                send(codes::PacketOk);
                m_observer.log(packetLine("Packet ", good + 1, " uploaded OK.  Reading ",
                                          static_cast<long>(body.size()), " bytes."));
                ++good;
                accepted = true;
            } else {
                m_observer.log(packetLine("Packet ", good + 1, " uploaded BAD. Sending ", 0,
                                          " bytes. Retry (" + std::to_string(attempt) + ")"));
                // A bad packet flushes the output and asks for a resend; the next attempt expects
                // a fresh length word and the whole packet again.
                m_port->flush();
                send(codes::PacketResend);
            }
            m_observer.repaintLog();
        }
        // Three bad attempts in a row: the input is purged and the receiver is told TransferFailed
        // before the session ends.
        if (!ended && !accepted) {
            m_port->purge();
            send(codes::TransferFailed);
            fail("Many errors. Process stopped...");
            return result;
        }
    }

    // Only the arrival of the closing bytes is checked; they stay unread when the port closes.
    m_clock.sleepMs(350);
    // The closing bytes are expected but carry nothing the editor uses.
    if (!wait(5)) {
        fail("Timeout in level 8 !!!");
        return result;
    }
    // The CRC of the received body replaces whatever the receiver put at kCrcOffset, so the
    // returned header always matches its body.
    core::writeBigEndian32(header.data() + kCrcOffset, core::crc32(body));
    m_observer.log("End of Process...");
    m_observer.repaintLog();
    close();
    result.ok = true;
    result.header = header;
    result.body = std::move(body);
    return result;
}

// m_flash is reset first, so a download that ends early reports None.
bool ReceiverLink::download(const FileSupplier& supplier) {
    m_flash = FlashReport::None;
    if (!m_port) {
        return false;
    }
    // The supplier runs once the port is known to exist; no supplier, or a supplier answering
    // nullopt, closes the port and returns false with no log line from the link.
    std::optional<OutgoingFile> file = supplier ? supplier() : std::nullopt;
    if (!file) {
        close();
        return false;
    }
    m_observer.signedIn();
    m_port->purge();
    send(codes::DownloadRequest(file->typeCode));
    m_observer.log("Initializing Upload task...");

    LinkCode code{};
    if (!wait(5)) {
        return fail("Timeout in level 1/2 !!!");
    }
    if (!readCode(code, 150) || code != codes::DownloadAccepted) {
        m_observer.log("Request Download denied. Aborting...");
        m_observer.message("Bad STB response! Aborting ...", "Error");
        close();
        return false;
    }
    sendHeaderSlowly(file->header.data());
    if (!wait(5)) {
        return fail("Timeout level 5/2");
    }
    if (!readCode(code, 150) || code != codes::HeaderAccepted) {
        return fail("STB rejected Request Transfer Data! Aborting...");
    }

    // The progress range comes from the header's length field and the progress from body offsets;
    // the two agree when the header's length matches the body. The range is clamped to the largest
    // int.
    const std::uint32_t length = core::readBigEndian32(file->header.data() + kLengthOffset);
    m_observer.progressRange(static_cast<int>(std::min<std::uint32_t>(length, 0x7FFFFFFF)));
    m_observer.progress(0);
    long sent = 0;
    int good = 0;
    std::size_t offset = 0;
    std::vector<std::uint8_t> packet(kMaxPacketLength);
    // Sends the body in slices of at most kMaxSendPayload bytes, each followed by its CRC, so
    // kMaxSendPayload plus 4 must fit the packet buffer. An empty body sends no packets and goes
    // straight to EndOfData.
    while (offset < file->body.size()) {
        const std::size_t n = std::min(kMaxSendPayload, file->body.size() - offset);
        std::copy_n(file->body.begin() + static_cast<std::ptrdiff_t>(offset), n, packet.begin());
        core::writeBigEndian32(packet.data() + n, core::crc32(0, packet.data(), n));
        std::uint8_t lengthWord[4];
        // The length word counts the payload plus the four CRC bytes, the same rule upload reads
        // by.
        core::writeBigEndian32(lengthWord, static_cast<std::uint32_t>(n + 4));
        bool accepted = false;
        for (int attempt = 1; attempt <= 3 && !accepted; ++attempt) {
            // Every attempt resends the length word, the packet and a PacketOk code, then waits up
            // to five seconds for the reply.
            m_port->sendBuffer(lengthWord, 4);
            m_port->sendBuffer(packet.data(), n + 4);
            send(codes::PacketOk);
            if (!wait(5)) {
                return fail("Timeout!!!");
            }
            // The read's result is not checked; a failed read leaves the zeroed code, which does
            // not equal PacketResend, so the packet counts as accepted.
            readCode(code, 150);
            // Only an explicit resend request counts against the packet.
            if (code != codes::PacketResend) {
                // sent includes the four CRC bytes of each packet, so the logged total exceeds the
                // body bytes sent by 4 per packet.
                sent += static_cast<long>(n + 4);
                m_observer.log(packetLine("Packet ", good + 1, " downnloaded OK.  Writing ", sent, " bytes."));
                ++good;
                accepted = true;
            } else {
                m_observer.log(packetLine("Packet ", good + 1, " downnloaded BAD.  Writing ", 0, " bytes."));
                m_port->flush();
            }
            m_observer.repaintLog();
        }
        if (!accepted) {
            m_port->flush();
            return fail("Communication error. Too many errors. Ptocessus stopped! ");
        }
        offset += n;
        m_observer.progress(static_cast<int>(std::min<std::size_t>(offset, 0x7FFFFFFF)));
    }

    send(codes::EndOfData);
    if (!wait(5)) {
        return fail("Level 3.0: Timeout!!!");
    }
    // Two codes follow EndOfData; the first is read and set aside, and only the second is tested
    // for FlashWriting.
    readCode(code, 150);
    if (!wait(5)) {
        return fail("Level 3.1: Timeout!!!");
    }
    readCode(code, 150);
    if (code == codes::FlashWriting) {
        m_observer.log("Writing to FLASH, Please wait...");
        m_observer.repaintLog();
    }
    // Writing flash is given up to 60 whole seconds before the final code is expected.
    if (!wait(60)) {
        return fail("Level 4: Timeout!!!");
    }
    readCode(code, 150);
    // Exact codes are tested first, then a code starting with 'V','G','S', then a 'C' in any of
    // the first three bytes; anything else leaves m_flash at None, yet download still returns
    // true.
    if (code == codes::FlashOk) {
        m_flash = FlashReport::Written;
        m_observer.log("Writing to FLASH [OK], restarting...");
    } else if (code == codes::TransferFailed) {
        m_flash = FlashReport::Failed;
        m_observer.log("Writing to FLASH [ERR], restarting...");
    } else if (code[0] == 'V' && code[1] == 'G' && code[2] == 'S') {
        m_flash = FlashReport::RestartedVorn;
        m_observer.log("STB restarted in VORN mode!!!");
    } else if (code[0] == 'C' || code[1] == 'C' || code[2] == 'C') {
        m_flash = FlashReport::RestartedIllusion;
        m_observer.log("STB restarted in Illusion mode!!!");
    }
    m_observer.progress(0);
    // Purging before closing drops whatever the receiver sends as it restarts.
    m_port->purge();
    m_observer.log("End of Process...");
    m_observer.repaintLog();
    close();
    return true;
}

} // namespace orbedit::link
