#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orbedit::core {

// Names for the files the conversions write into the data folder. Each rule tries a plain name, then the same name
// numbered 1 to 1000; when all of them exist there is no name: a conversion never replaces a file nobody named.
class OutputNaming {
public:
    using Exists = std::function<bool(const std::filesystem::path&)>;

    static constexpr int kLastNumber = 1000;

    // "convert_" + the source's file name + ".zcn", then "convert_(i)" + the same.
    static std::optional<std::filesystem::path> convertOutput(const std::filesystem::path& dataFolder,
                                                              const std::filesystem::path& sourceFile,
                                                              const Exists& exists = {});
    // The package's base name (no folder, no extension) + ".zcn", then base + "(n).zcn".
    static std::optional<std::filesystem::path> U2cOutputName(const std::filesystem::path& dataFolder,
                                                              const std::filesystem::path& packageFile,
                                                              const Exists& exists = {});
    // The first of nameFor(0), nameFor(1) .. nameFor(1000) under `folder` that does not exist.
    static std::optional<std::filesystem::path> firstFree(const std::filesystem::path& folder,
                                                          const std::function<std::string(int)>& nameFor,
                                                          const Exists& exists = {});
};

} // namespace orbedit::core
