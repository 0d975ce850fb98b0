#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orbedit::edit {
class CleanLog;
} // namespace orbedit::edit

namespace orbedit::cli {

// The files a command writes besides what the session saves: outputs copied or built outside a session, and logs.
class CliOutputs {
public:
    // Writes OUT as a save does (AtomicFile), keeping the file it replaces as NAME.bak. Prints on stderr why OUT
    // could not be written, or that the previous version could not be kept. True when OUT was written.
    static bool write(const std::string& path, std::span<const std::uint8_t> bytes);

    // Whether two names lead to the same file: the same device and inode when both exist (links and hard links
    // included), otherwise the same folder (after resolving links and "..") and the same name.
    static bool sameFile(const std::string& a, const std::string& b);

    // Checks a log file before anything is read or written: a log that is the same file as one of `files` (the
    // command's inputs and outputs, and OUT's backup) is a usage error; a log or an `output` that could not be
    // written now (a folder, a read-only file, a missing folder, another user's link) is a refusal, so that the
    // log can be written before OUT and a failing command leaves OUT as it was. Prints why on stderr and returns
    // the exit status; nullopt when both may be written.
    static std::optional<int> refuseLog(const std::string& log, const std::string& output,
                                        const std::vector<std::string>& files);
    // Writes a clean-up log as "Save log file" does; prints why on stderr when it could not.
    static bool writeLog(const std::string& log, const edit::CleanLog& lines);
};

} // namespace orbedit::cli
