/*
 * Runs the receiver's half of the transfer protocol over byte buffers. powerOn resets the state
 * machine to Ready and returns the boot bytes. feed buffers the editor's bytes and lets process
 * step through states while the buffer holds enough for the next one, collecting every reply in
 * one vector. An upload request walks RequestHeader and Sending, with sendPacket cutting the
 * served file into length-payload-CRC packets; a download request walks DownloadHeader and
 * Receiving and keeps the file. Done ends a transfer until the next powerOn, and the faults decide
 * where replies are altered or withheld.
 */
#include "link/ReceiverEmulator.h"

#include "core/ByteOrder.h"
#include "core/ChannelFileFormat.h"
#include "core/Crc32.h"

#include <algorithm>

namespace orbedit::link {

namespace {

void append(std::vector<std::uint8_t>& out, const LinkCode& code) {
    out.insert(out.end(), code.begin(), code.end());
}

bool startsWith(const std::vector<std::uint8_t>& in, const LinkCode& code) {
    return in.size() >= 4 && std::equal(code.begin(), code.end(), in.begin());
}

} // namespace

ReceiverEmulator::ReceiverEmulator(FileProvider provider, EmulatorFaults faults, std::size_t payloadSize)
    : m_provider(std::move(provider)), m_faults(std::move(faults)),
      m_payloadSize(std::clamp<std::size_t>(payloadSize, 1, kMaxSendPayload)) {}

std::vector<std::uint8_t> ReceiverEmulator::powerOn() {
    m_state = State::Ready;
    m_complete = false;
    // m_received is kept, so files from earlier boots stay in received().
    m_in.clear();
    std::vector<std::uint8_t> out;
    // Silence "1" still leaves the receiver Ready for a request; only the boot bytes are missing.
    if (silent("1")) {
        return out;
    }
    for (int i = 0; i < m_faults.noiseBytes; ++i) {
        // powerOn does not reset the seed, so each boot of one emulator gets different noise,
        // while a new emulator repeats the same sequence.
        m_noiseSeed = m_noiseSeed * 1103515245u + 12345u;
        std::uint8_t b = static_cast<std::uint8_t>(m_noiseSeed >> 16);
        // A noise byte equal to 'V' is sent as 'v', so a signature search cannot start inside the
        // noise.
        out.push_back(b == 'V' ? 'v' : b);
    }
    out.push_back('V');
    out.push_back('G');
    out.push_back(m_faults.wrongSignature ? 'X' : 'S');
    event("boot signature sent");
    return out;
}

std::vector<std::string> ReceiverEmulator::takeEvents() {
    std::vector<std::string> e;
    e.swap(m_events);
    return e;
}

std::vector<std::uint8_t> ReceiverEmulator::feed(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    // Bytes that arrive while Off or Done are dropped, not buffered; only powerOn starts a new
    // transfer.
    if (m_state == State::Off || m_state == State::Done) {
        return out;
    }
    m_in.insert(m_in.end(), bytes.begin(), bytes.end());
    process(out);
    return out;
}

void ReceiverEmulator::sendPacket(std::vector<std::uint8_t>& out) {
    // Silences "6" and "7" act only once silentAfter transmissions have gone out; with silentAfter
    // 2, the first two packets are sent whole.
    const bool stayQuiet = (silent("6") || silent("7")) && m_transmissions >= m_faults.silentAfter;
    if (stayQuiet && silent("6")) {
        event("silent: no packet");
        return;
    }
    // Counted after the "6" check, so a withheld packet does not count, but a "7" packet carrying
    // only its length word does.
    ++m_transmissions;
    const std::size_t bodySize = m_file.size() - kHeaderSize;
    // Reached after the last payload was confirmed. For example, a 20000-byte body with payload
    // 8188 goes out as 8188, 8188 and 3624 bytes, and the next call sends EndOfData.
    if (m_offset >= bodySize) {
        append(out, codes::EndOfData);
        event("end of data sent");
        m_state = State::Done;
        m_complete = true;
        if (!silent("8")) {
            // Closing bytes: the editor waits for them but does not read them.
            append(out, codes::EndOfData);
        }
        return;
    }
    const std::size_t n = std::min(m_payloadSize, bodySize - m_offset);
    std::uint8_t word[4];
    // The length word counts payload plus the 4-byte CRC, so 3624 payload bytes announce 3628.
    std::uint32_t length = static_cast<std::uint32_t>(n + 4);
    // The false length goes out once per transfer, on the first packet sent; m_lengthFaultDone is
    // reset with each new file header.
    if (m_faults.packetLength && !m_lengthFaultDone) {
        length = *m_faults.packetLength;
        m_lengthFaultDone = true;
    }
    core::writeBigEndian32(word, length);
    out.insert(out.end(), word, word + 4);
    if (stayQuiet) {
        event("silent: packet length only");
        return;
    }
    const std::uint8_t* payload = m_file.data() + kHeaderSize + m_offset;
    out.insert(out.end(), payload, payload + n);
    std::uint32_t crc = core::crc32(0, payload, n);
    // Only the packet at offset 0 is spoiled, so the first packet carries the inverted CRC on its
    // first badCrc sendings.
    if (m_offset == 0 && m_badCrcLeft > 0) {
        --m_badCrcLeft;
        crc = ~crc;
    }
    core::writeBigEndian32(word, crc);
    out.insert(out.end(), word, word + 4);
    event("packet at " + std::to_string(m_offset) + " sent, " + std::to_string(n) + " bytes");
}

void ReceiverEmulator::process(std::vector<std::uint8_t>& out) {
    // Loops until a state needs more input or the transfer ends. Each case either returns or
    // breaks to look at the buffer again under the new state.
    for (;;) {
        switch (m_state) {
        case State::Off:
        case State::Done:
            return;
        case State::Ready: {
            // Both request codes start with 0xAB, so anything before that byte is skipped.
            while (!m_in.empty() && m_in.front() != 0xAB) {
                m_in.erase(m_in.begin());
            }
            if (m_in.size() < 4) {
                return;
            }
            const bool upload = m_in[1] == 0x55 && m_in[2] == 0x70;
            const bool download = m_in[1] == 0x44 && m_in[2] == 0x6E;
            m_typeCode = m_in[3];
            // Only the leading 0xAB is dropped, so a real request starting one byte later is still
            // found.
            if (!upload && !download) {
                m_in.erase(m_in.begin());
                continue;
            }
            m_in.erase(m_in.begin(), m_in.begin() + 4);
            event(std::string(upload ? "upload" : "download") + " request, type " + std::to_string(m_typeCode));
            // A refusal answers any request with TransferFailed and ends the transfer.
            if (m_faults.refuse) {
                append(out, codes::TransferFailed);
                m_state = State::Done;
                return;
            }
            if (upload) {
                if (!silent("2")) {
                    append(out, codes::UploadAccepted);
                }
                m_state = State::RequestHeader;
            } else {
                if (!silent("1/2")) {
                    append(out, codes::DownloadAccepted);
                }
                m_state = State::DownloadHeader;
            }
            break;
        }
        case State::RequestHeader: {
            if (m_in.size() < kHeaderSize) {
                return;
            }
            // Only the first three bytes of the tag field go to the provider, the length of the
            // request tags in kReceiveTypes.
            const std::string tag(reinterpret_cast<const char*>(m_in.data() + kTagOffset), 3);
            m_in.erase(m_in.begin(), m_in.begin() + kHeaderSize);
            std::optional<std::vector<std::uint8_t>> file = m_provider ? m_provider(m_typeCode, tag) : std::nullopt;
            if (!file || file->size() < kHeaderSize) {
                event("no file for tag " + tag);
                append(out, codes::TransferFailed);
                m_state = State::Done;
                return;
            }
            // Silence "3" sends no HeaderAccepted; silence "4" sends it but no file header.
            if (silent("3")) {
                m_state = State::Done;
                return;
            }
            append(out, codes::HeaderAccepted);
            if (silent("4")) {
                m_state = State::Done;
                return;
            }
            m_file = std::move(*file);
            const auto bodySize = static_cast<std::uint32_t>(m_file.size() - kHeaderSize);
            std::uint8_t* header = m_file.data();
            // The length field always gets the true body size first. With a 20000-byte body,
            // excessBody then writes 19999, and announcedBody replaces either value.
            core::writeBigEndian32(header + kLengthOffset, bodySize);
            if (m_faults.excessBody && bodySize > 0) {
                core::writeBigEndian32(header + kLengthOffset, bodySize - 1);
            }
            if (m_faults.announcedBody) {
                core::writeBigEndian32(header + kLengthOffset, *m_faults.announcedBody);
            }
            out.insert(out.end(), header, header + kHeaderSize);
            event("file header sent, tag " + tag + ", " + std::to_string(bodySize) + " bytes");
            m_offset = 0;
            m_transmissions = 0;
            m_badCrcLeft = m_faults.badCrc;
            m_lengthFaultDone = false;
            m_state = State::Sending;
            // The first packet follows the header in the same reply, without waiting for the
            // editor.
            sendPacket(out);
            break;
        }
        case State::Sending: {
            if (m_in.size() < 4) {
                return;
            }
            // PacketOk moves the offset on by the packet just sent, and PacketResend sends the
            // same packet again.
            if (startsWith(m_in, codes::PacketOk)) {
                m_in.erase(m_in.begin(), m_in.begin() + 4);
                const std::size_t bodySize = m_file.size() - kHeaderSize;
                // Reached when silence "6" held back the end-of-data answer, which leaves the
                // offset at the body end.
                if (m_offset >= bodySize) {
                    m_state = State::Done;
                    return;
                }
                m_offset += std::min(m_payloadSize, bodySize - m_offset);
                sendPacket(out);
            } else if (startsWith(m_in, codes::PacketResend)) {
                m_in.erase(m_in.begin(), m_in.begin() + 4);
                event("packet asked again");
                sendPacket(out);
            } else if (startsWith(m_in, codes::TransferFailed)) {
                event("editor gave up");
                m_state = State::Done;
                return;
            } else {
                // Any other byte is skipped one at a time until a known code lines up.
                m_in.erase(m_in.begin());
            }
            break;
        }
        case State::DownloadHeader: {
            if (m_in.size() < kHeaderSize) {
                return;
            }
            // Each download starts from an empty file, so nothing from an earlier transfer carries
            // over.
            m_incoming = ReceivedFile{};
            m_incoming.typeCode = m_typeCode;
            std::copy_n(m_in.begin(), kHeaderSize, m_incoming.header.begin());
            m_in.erase(m_in.begin(), m_in.begin() + kHeaderSize);
            m_resendsLeft = m_faults.resendRequests;
            m_transmissions = 0;
            // Silence "5/2" swallows the header and ends the transfer without a reply.
            if (silent("5/2")) {
                m_state = State::Done;
                return;
            }
            append(out, codes::HeaderAccepted);
            m_state = State::Receiving;
            break;
        }
        case State::Receiving: {
            if (m_in.size() < 4) {
                return;
            }
            // Checked before the length word is read, because its leading 0xAB would read as a
            // length far above kMaxPacketLength and fail the transfer.
            if (startsWith(m_in, codes::EndOfData)) {
                m_in.erase(m_in.begin(), m_in.begin() + 4);
                // The CRC field of the received header is checked against the whole collected
                // body.
                const std::uint32_t crc = core::readBigEndian32(m_incoming.header.data() + kCrcOffset);
                m_incoming.crcMatches = core::crc32(m_incoming.body) == crc;
                m_received.push_back(m_incoming);
                // Set before the silences below, so a completed flash counts even when its replies
                // are withheld.
                m_complete = !m_faults.flashFails;
                event("file received, " + std::to_string(m_incoming.body.size()) + " bytes, CRC " +
                      (m_incoming.crcMatches ? "ok" : "wrong"));
                m_state = State::Done;
                // Each silence cuts the closing replies at a later point: "3.0" sends none, "3.1"
                // only PacketOk, and "4" stops before the flash result.
                if (silent("3.0")) {
                    return;
                }
                append(out, codes::PacketOk);
                if (silent("3.1")) {
                    return;
                }
                append(out, codes::FlashWriting);
                if (silent("4")) {
                    return;
                }
                append(out, m_faults.flashFails ? codes::TransferFailed : codes::FlashOk);
                return;
            }
            const std::uint32_t length = core::readBigEndian32(m_in.data());
            // A length outside 4 .. 8192 ends the transfer at once instead of waiting for a frame
            // that may never fit.
            if (length < kMinPacketLength || length > kMaxPacketLength) {
                event("bad packet length " + std::to_string(length));
                append(out, codes::TransferFailed);
                m_state = State::Done;
                return;
            }
            // A frame is the length word, the payload, its CRC and a PacketOk trailer. A length of
            // 104 carries 100 payload bytes and needs 112 buffered bytes.
            if (m_in.size() < 4 + length + 4) {
                return;
            }
            const std::uint8_t* payload = m_in.data() + 4;
            const std::size_t n = length - 4;
            const bool crcOk = core::crc32(0, payload, n) == core::readBigEndian32(payload + n);
            const bool trailerOk = std::equal(codes::PacketOk.begin(), codes::PacketOk.end(), payload + length);
            // Computed before the count rises, so silentAfter 1 answers the first packet and
            // swallows the second.
            const bool quiet = silent("packet") && m_transmissions >= m_faults.silentAfter;
            ++m_transmissions;
            // Only a sound frame with no fault resend pending is kept. With resendRequests 2, the
            // first packet is asked again twice and kept on its third arrival.
            if (crcOk && trailerOk && m_resendsLeft == 0) {
                m_incoming.body.insert(m_incoming.body.end(), payload, payload + n);
            }
            const bool resend = !(crcOk && trailerOk) || m_resendsLeft > 0;
            if (m_resendsLeft > 0) {
                --m_resendsLeft;
            }
            // The frame is consumed whether it was kept or not; a resent copy arrives as a new
            // frame.
            m_in.erase(m_in.begin(), m_in.begin() + 4 + length + 4);
            if (quiet) {
                event("silent: no packet reply");
                m_state = State::Done;
                return;
            }
            append(out, resend ? codes::PacketResend : codes::PacketOk);
            break;
        }
        }
    }
}

// The body's CRC-32 goes at offset 60 of the section header, where Receiving looks for it.
std::vector<std::uint8_t> ReceiverEmulator::makeFile(const std::string& tag, std::span<const std::uint8_t> body) {
    const auto header = core::format::sectionHeader(tag, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> file(header.begin(), header.end());
    core::writeBigEndian32(file.data() + kCrcOffset, core::crc32(body));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Each made-up file carries the tag that OutgoingFileCheck::classify maps back to the type code
// that requested it.
ReceiverEmulator::FileProvider ReceiverEmulator::defaultFiles(std::vector<std::uint8_t> channelFile) {
    return [channelFile = std::move(channelFile)](std::uint8_t code,
                                                  const std::string& tag) -> std::optional<std::vector<std::uint8_t>> {
        // Byte i is seed + 31·i + i/256, cut to 8 bits; with seed 7, byte 300 is 9308 mod 256 =
        // 92.
        auto bodyOf = [](std::size_t size, std::uint8_t seed) {
            std::vector<std::uint8_t> body(size);
            for (std::size_t i = 0; i < size; ++i) {
                body[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 8));
            }
            return body;
        };
        if (code == FileTypeCode::Channels && tag == "SER") {
            return channelFile;
        }
        if (code == FileTypeCode::Data && tag == "DAT") {
            // At the default payload size, 20000 bytes span three packets, the logo's 9000 bytes
            // two, and the network file's 512 bytes one.
            return makeFile("DAT", bodyOf(20000, 7));
        }
        if (code == FileTypeCode::NetConfig && tag == "NCF") {
            return makeFile("NET", bodyOf(512, 3));
        }
        if (code == FileTypeCode::LogoOrFullFlash && tag == "NET") {
            return makeFile("vornlogo.logo", bodyOf(9000, 11));
        }
        return std::nullopt;
    };
}

} // namespace orbedit::link
