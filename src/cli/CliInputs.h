#pragma once

#include <string>

namespace orbedit::cli {

// Refusals made before the session or the link touch a file the user named: a FIFO must not hang the tool, a
// huge file must not be read whole, and an output that is not a regular file is never replaced. Each prints its
// message on stderr and returns true when it refused.
class CliInputs {
public:
    // A channel file the open command is about to read, refused with the editor's own texts: "Erreur[1]" for
    // what is not a regular file, the reader's read failure for a file larger than any channel file. Names
    // without the ".zcn" extension are left to the open command, which refuses them first.
    static bool refuseChannelFile(const std::string& path);
    // A receiver file to send: a regular file of at most a header and the largest body a transfer carries.
    static bool refuseSendFile(const std::string& path);
    // An output that exists (behind any symbolic links) and is not a regular file.
    static bool refuseOutput(const std::string& path);
};

} // namespace orbedit::cli
