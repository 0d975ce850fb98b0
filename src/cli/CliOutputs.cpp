/*
 * Writes the files a command produces outside a session, and checks a log's name before any work
 * starts. write and writeLog go through AtomicFile and report failures on stderr. refuseLog uses
 * sameFile to keep the log from being any input, output or backup, then asks AtomicFile whether
 * the log and OUT could both be written.
 */
#include "cli/CliOutputs.h"

#include "cli/CliCommon.h"
#include "core/AtomicFile.h"
#include "edit/CleanUp.h"

#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace orbedit::cli {

namespace fs = std::filesystem;

bool CliOutputs::write(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Set by writeKeepingBackup. A Failed backup still counts as success, with a warning.
    core::AtomicFile::BackupStatus backup = core::AtomicFile::BackupStatus::NotAsked;
    const core::AtomicFile::Status status = core::AtomicFile::writeKeepingBackup(path, bytes, backup);
    if (status != core::AtomicFile::Status::Ok) {
        std::cerr << "Cannot write " << path << ": " << core::AtomicFile::reason(status) << '\n';
        return false;
    }
    if (backup == core::AtomicFile::BackupStatus::Failed) {
        std::cerr << path << ": written; the previous version could not be kept as .bak\n";
    }
    return true;
}

bool CliOutputs::sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    // stat follows symbolic links, so a link and its target compare equal by device and inode.
    const bool aExists = ::stat(a.c_str(), &sa) == 0;
    const bool bExists = ::stat(b.c_str(), &sb) == 0;
    if (aExists && bExists) {
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    if (aExists != bExists) {
        return false;
    }
    // Neither exists yet: they would become one file when they (or the links they are) name the same entry of the
    // same folder.
    const auto entry = [](const std::string& name, std::error_code& ec) {
        const std::optional<fs::path> behind = core::AtomicFile::fileBehind(name);
        // Errors from absolute or weakly_canonical land in ec and make the names compare unequal
        // below.
        return fs::weakly_canonical(fs::absolute(behind.value_or(fs::path(name)), ec), ec);
    };
    std::error_code ea;
    std::error_code eb;
    const fs::path ca = entry(a, ea);
    const fs::path cb = entry(b, eb);
    return !ea && !eb && ca == cb;
}

std::optional<int> CliOutputs::refuseLog(const std::string& log, const std::string& output,
                                         const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        // Empty names are skipped: the backup slot is empty when AtomicFile gives no backup path.
        if (!f.empty() && sameFile(log, f)) {
            std::cerr << "orbedit-cli: the log " << log << " is the same file as " << f
                      << "; name another log file (see orbedit-cli --help)\n";
            return kExitUsage;
        }
    }
    // The log is checked first, then OUT; the first one that cannot be written ends the check with
    // kExitRefused.
    for (const std::string& file : {log, output}) {
        const core::AtomicFile::Status status = core::AtomicFile::checkWritable(file);
        if (status != core::AtomicFile::Status::Ok) {
            std::cerr << "Cannot write " << file << ": " << core::AtomicFile::reason(status) << '\n';
            return kExitRefused;
        }
    }
    return std::nullopt;
}

bool CliOutputs::writeLog(const std::string& log, const edit::CleanLog& lines) {
    // edit::CleanUp formats and writes the lines; only the status is reported here.
    const core::AtomicFile::Status status = edit::CleanUp::writeLog(log, lines);
    if (status != core::AtomicFile::Status::Ok) {
        std::cerr << "Cannot write " << log << ": " << core::AtomicFile::reason(status) << '\n';
        return false;
    }
    return true;
}

} // namespace orbedit::cli
