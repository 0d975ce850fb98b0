#pragma once

#include "link/ReceiverLink.h"

#include <optional>
#include <span>
#include <string>

namespace orbedit::link {

// How a file to send is recognised from the type tag in its header.
struct FileClass {
    std::uint8_t typeCode = 0;
    std::string logLine;
};

class OutgoingFileCheck {
public:
    // The tag at header offset 32, up to the first zero byte; nullopt for a tag the receiver does not take.
    static std::optional<FileClass> classify(const Header& header);

    // Splits a file into header and body and makes the header's length field match the body. Nullopt for a
    // file too short to hold a header.
    static std::optional<OutgoingFile> split(std::span<const std::uint8_t> file);
};

} // namespace orbedit::link
