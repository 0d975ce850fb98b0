#include "cli/ScratchFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace orbedit::cli {

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    // mkdtemp makes the folder with a name nobody else holds, readable by its owner only.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "orbedit-cli-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()) != nullptr) {
        m_path = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    if (!m_path.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
}

} // namespace orbedit::cli
