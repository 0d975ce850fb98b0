/*
 * Decides how a file about to be sent is announced and shaped. classify reads the header's type
 * tag and picks the request's type code and log line. split copies header and body apart so that
 * the header's length field matches the body actually sent.
 */
#include "link/OutgoingFileCheck.h"

#include "core/ByteOrder.h"

#include <algorithm>

namespace orbedit::link {

std::optional<FileClass> OutgoingFileCheck::classify(const Header& header) {
    const auto* begin = header.data() + kTagOffset;
    // The tag ends at its first zero byte, or after all 16 bytes when there is none.
    const auto* end = std::find(begin, begin + kTagSize, std::uint8_t{0});
    const std::string tag(begin, end);
    // Two tags share the main-software code, and FULL shares its code with the logo file.
    if (tag == "APP" || tag == "FORCE") {
        return FileClass{FileTypeCode::MainSoftware, "MainSoft File detected !!!"};
    }
    if (tag == "FULL") {
        return FileClass{FileTypeCode::LogoOrFullFlash, "FullFlah File detected !!!"};
    }
    if (tag == "DAT") {
        return FileClass{FileTypeCode::Data, "Data File detected !!!"};
    }
    if (tag == "SER") {
        return FileClass{FileTypeCode::Channels, "Channel File detected !!!"};
    }
    if (tag == "NET") {
        return FileClass{FileTypeCode::NetConfig, "Config Net File detected !!!"};
    }
    if (tag == "vornlogo.logo") {
        return FileClass{FileTypeCode::LogoOrFullFlash, "Logo File detected !!!"};
    }
    return std::nullopt;
}

std::optional<OutgoingFile> OutgoingFileCheck::split(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderSize) {
        return std::nullopt;
    }
    OutgoingFile out;
    std::copy_n(file.begin(), kHeaderSize, out.header.begin());
    out.body.assign(file.begin() + kHeaderSize, file.end());
    // Only the copy that goes out is corrected; its CRC field is left as the file has it.
    const auto bodySize = static_cast<std::uint32_t>(out.body.size());
    // With a 1064-byte file the body is 1000 bytes, and 1000 is written at offset 16 only when the
    // header said otherwise.
    if (core::readBigEndian32(out.header.data() + kLengthOffset) != bodySize) {
        core::writeBigEndian32(out.header.data() + kLengthOffset, bodySize);
    }
    return out;
}

} // namespace orbedit::link
