#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orbedit::link {

// A link code is a 4-byte word compared as a whole.
using LinkCode = std::array<std::uint8_t, 4>;

namespace codes {
constexpr LinkCode UploadAccepted{0xBA, 0x55, 0x70, 0x90};
constexpr LinkCode DownloadAccepted{0xBA, 0x44, 0x6E, 0x90};
constexpr LinkCode HeaderAccepted{0xAB, 0x90, 0x00, 0xAB};
constexpr LinkCode EndOfData{0xAB, 0x45, 0x4E, 0x44};
constexpr LinkCode PacketOk{0xAB, 0x50, 0x43, 0x4B};
constexpr LinkCode PacketResend{0xAB, 0x4D, 0x4F, 0x52};
constexpr LinkCode FlashWriting{0xAB, 0x46, 0x4C, 0x53};
constexpr LinkCode FlashOk{0xAB, 0x90, 0x90, 0xAB};
constexpr LinkCode TransferFailed{0xAB, 0x90, 0x09, 0xAB};

constexpr LinkCode UploadRequest(std::uint8_t type) {
    return {0xAB, 0x55, 0x70, type};
}
constexpr LinkCode DownloadRequest(std::uint8_t type) {
    return {0xAB, 0x44, 0x6E, type};
}
} // namespace codes

// FileTypeCode: the last byte of an upload or download request.
namespace FileTypeCode {
constexpr std::uint8_t Data = 0x01;
constexpr std::uint8_t Channels = 0x02;
constexpr std::uint8_t MainSoftware = 0x04;
constexpr std::uint8_t LogoOrFullFlash = 0x08;
constexpr std::uint8_t NetConfig = 0x0A;
} // namespace FileTypeCode

constexpr std::array<std::uint8_t, 3> BootSignature{'V', 'G', 'S'};

constexpr std::size_t kHeaderSize = 64;
// The packet buffer holds the length word's value: payload plus its CRC.
constexpr std::uint32_t kMaxPacketLength = 8192;
constexpr std::uint32_t kMinPacketLength = 4;
constexpr std::size_t kMaxSendPayload = kMaxPacketLength - 4;
// No receiver file comes near this; an announced body above it is refused before anything is allocated.
constexpr std::uint32_t kMaxUploadBody = 16u * 1024u * 1024u;
// The same bound for files that are sent: a larger file is refused before it is read.
constexpr std::size_t kMaxSendFile = kHeaderSize + kMaxUploadBody;

constexpr std::size_t kLengthOffset = 16;
constexpr std::size_t kTagOffset = 32;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kCrcOffset = 60;

// What the editor can ask the receiver for: the request code, the tag written into the request header, and the
// suffix of the stored file.
struct ReceiveType {
    std::uint8_t code;
    std::string_view requestTag;
    std::string_view suffix;
    std::string_view caption;
};

constexpr std::array<ReceiveType, 4> kReceiveTypes{{
    {FileTypeCode::Channels, "SER", "_channel.zcn", "Channels"},
    {FileTypeCode::Data, "DAT", "_data.dat", "Data"},
    {FileTypeCode::NetConfig, "NCF", "_config.ncf", "Net Config"},
    {FileTypeCode::LogoOrFullFlash, "NET", "_logo.logo", "Logo"},
}};

} // namespace orbedit::link
