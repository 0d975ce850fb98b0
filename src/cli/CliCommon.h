#pragma once

#include "cli/CliArguments.h"
#include "cli/CliInputs.h"
#include "cli/CliUser.h"

#include <QCommandLineParser>

#include <iostream>
#include <optional>
#include <string>

namespace orbedit::cli {

// What the commands of orbedit-cli share: the exit statuses, the two ways a command ends badly, and the reading
// of a receiver model option.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// A usage error: what was wrong, and where to read more.
inline int usageError(const std::string& error) {
    std::cerr << "orbedit-cli: " << error << " (see orbedit-cli --help)\n";
    return kExitUsage;
}

// A refusal: the message boxes the command showed and the last status text, on stderr.
inline int refusedBy(const CliUser& user) {
    for (const std::string& m : user.messages) {
        std::cerr << m << '\n';
    }
    if (!user.lastStatus.empty()) {
        std::cerr << "status: " << user.lastStatus << '\n';
    }
    return kExitRefused;
}

// The receiver model an option names: nullopt when the option is absent; `bad` when it is not 1, 2 or 3.
inline std::optional<int> modelOption(const QCommandLineParser& parser, const QString& name, bool& bad) {
    if (!parser.isSet(name)) {
        return std::nullopt;
    }
    bool ok = false;
    const int m = parser.value(name).toInt(&ok);
    if (!ok || m < 1 || m > 3) {
        bad = true;
        return std::nullopt;
    }
    return m;
}

// The scripted user of a command that opens FILE, set up from the options those commands share (--verbose,
// --model N), with FILE refused as the open command would refuse it before anything reads it. Returns the exit
// status of a bad --model or of a refusal; nothing when `user` is ready to open FILE.
inline std::optional<int> openingUser(const QCommandLineParser& parser, const QString& file, CliUser& user) {
    bool bad = false;
    user.verbose = parser.isSet("verbose");
    user.model = modelOption(parser, "model", bad);
    if (bad) {
        return usageError("--model takes 1, 2 or 3");
    }
    user.openFile = CliArguments::bytes(file);
    if (CliInputs::refuseChannelFile(*user.openFile)) {
        return kExitRefused;
    }
    return std::nullopt;
}

} // namespace orbedit::cli
