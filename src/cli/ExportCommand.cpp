/*
 * Loads FILE the way the open command does, builds the channel list as CSV through the session's
 * exchange commands, and writes it either to -o OUT via CliOutputs::write or to stdout. The output
 * path is checked before loading, so a refused OUT costs no load.
 */
#include "cli/ExportCommand.h"

#include "app/EditorSession.h"
#include "app/ExchangeCommands.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"
#include "cli/CliInputs.h"
#include "cli/CliOutputs.h"

#include <cstdint>
#include <filesystem>
#include <iostream>

namespace orbedit::cli {

int ExportCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    if (args.size() != 2) {
        return usageError("export needs exactly one FILE");
    }
    CliUser user;
    if (const std::optional<int> exit = openingUser(parser, args.at(1), user)) {
        return *exit;
    }
    const std::optional<std::string> output =
        parser.isSet("output") ? std::optional(CliArguments::bytes(parser.value("output"))) : std::nullopt;
    // Refused before the session is built, so nothing is loaded for an OUT that would not be
    // written.
    if (output && CliInputs::refuseOutput(*output)) {
        return kExitRefused;
    }
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        return refusedBy(user);
    }
    // Loading messages are dropped and not shown with the export.
    user.messages.clear();
    const std::string csv = session.exchangeCommands().channelListCsv();
    if (output) {
        // As every OUT of orbedit-cli: replaced as a save replaces a file, the previous version kept as OUT.bak.
        return CliOutputs::write(*output, {reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()})
                   ? kExitOk
                   : kExitRefused;
    }
    std::cout.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    std::cout.flush();
    // The stream state after the flush reveals a failed write, such as a closed pipe, and turns it
    // into exit 1.
    return std::cout ? kExitOk : kExitRefused;
}

} // namespace orbedit::cli
