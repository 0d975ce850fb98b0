/*
 * Checks files the user named before a command reads or writes them, and prints any refusal on
 * stderr. A channel file is probed only when its extension is .zcn in any letter case. A send file
 * is checked against the link's size limit. An output is refused only when it exists and is not a
 * regular file.
 */
#include "cli/CliInputs.h"

#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "link/LinkCodes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

namespace orbedit::cli {

namespace {

bool hasChannelExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Upper-cased so that .zcn, .Zcn and .ZCN all match.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext == ".ZCN";
}

} // namespace

bool CliInputs::refuseChannelFile(const std::string& path) {
    if (!hasChannelExtension(path)) {
        return false;
    }
    using RS = core::AtomicFile::ReadStatus;
    // Any status other than the two below, Ok among them, is left for the open command to report.
    const RS status = core::AtomicFile::check(path);
    if (status == RS::NotRegularFile) {
        std::cerr << "Erreur[1] : Ne peut ouvrir le fichier ZCN.\n\n";
    } else if (status == RS::TooLarge) {
        std::cerr << core::ChannelFileReader::readFailure(core::DatabaseRole::Main).text << '\n';
    } else {
        return false;
    }
    std::cerr << path << ": " << core::AtomicFile::reason(status) << '\n';
    return true;
}

bool CliInputs::refuseSendFile(const std::string& path) {
    const core::AtomicFile::ReadStatus status = core::AtomicFile::check(path, link::kMaxSendFile);
    if (status == core::AtomicFile::ReadStatus::Ok) {
        return false;
    }
    std::cerr << path << ": " << core::AtomicFile::reason(status);
    if (status == core::AtomicFile::ReadStatus::TooLarge) {
        std::cerr << " (a receiver file is at most " << link::kMaxSendFile << " bytes)";
    }
    std::cerr << '\n';
    return true;
}

bool CliInputs::refuseOutput(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    // An output that does not exist, or whose status cannot be read, passes here.
    if (!std::filesystem::exists(st) || std::filesystem::is_regular_file(st)) {
        return false;
    }
    std::cerr << "Cannot write " << path << ": " << core::AtomicFile::reason(core::AtomicFile::Status::NotRegularFile)
              << '\n';
    return true;
}

} // namespace orbedit::cli
