/*
 * Finds the first unused output name in a folder by trying numbered candidates from 0 to
 * `kLastNumber`. `convertOutput` and `U2cOutputName` only supply the naming pattern; `firstFree`
 * does the search. The existence test can be injected, and it defaults to a check on disk that
 * does not follow symbolic links.
 */
#include "core/OutputNaming.h"

#include <system_error>

namespace orbedit::core {

namespace {

bool onDisk(const std::filesystem::path& p) {
    // A dangling symbolic link counts as taken: writing through it would create a file somewhere else.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

} // namespace

std::optional<std::filesystem::path> OutputNaming::firstFree(const std::filesystem::path& folder,
                                                             const std::function<std::string(int)>& nameFor,
                                                             const Exists& exists) {
    // An empty `Exists` means the on-disk check.
    const Exists& taken = exists ? exists : Exists(onDisk);
    // Inclusive, so there are 1001 candidates; when every one is taken, no name is returned.
    for (int i = 0; i <= kLastNumber; ++i) {
        std::filesystem::path candidate = folder / nameFor(i);
        if (!taken(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> OutputNaming::convertOutput(const std::filesystem::path& dataFolder,
                                                                 const std::filesystem::path& sourceFile,
                                                                 const Exists& exists) {
    // The source keeps its own extension in front of the new one: abc.zcn becomes convert_abc.zcn.zcn.
    const std::string name = sourceFile.filename().string() + ".zcn";
    // For /x/abc.zcn the candidates are convert_abc.zcn.zcn, then convert_(1)abc.zcn.zcn,
    // convert_(2)abc.zcn.zcn, and so on, with no underscore after the parenthesis.
    return firstFree(
        dataFolder, [&](int i) { return i == 0 ? "convert_" + name : "convert_(" + std::to_string(i) + ")" + name; },
        exists);
}

std::optional<std::filesystem::path> OutputNaming::U2cOutputName(const std::filesystem::path& dataFolder,
                                                                 const std::filesystem::path& packageFile,
                                                                 const Exists& exists) {
    // `stem` drops only the folder and the last extension: pkg.tar.u2c gives pkg.tar.zcn, then
    // pkg.tar(1).zcn.
    const std::string base = packageFile.stem().string();
    return firstFree(
        dataFolder, [&](int n) { return n == 0 ? base + ".zcn" : base + "(" + std::to_string(n) + ").zcn"; }, exists);
}

} // namespace orbedit::core
