/*
 * Holds three subcommands that share the CliCommon helpers. empty writes the built-in blank file
 * for a model without loading anything. info loads FILE and prints a text summary or one line of
 * compact JSON. save loads FILE and writes it back out through the session's save. Refusals go
 * through refusedBy and usage errors through usageError.
 */
#include "cli/FileCommands.h"

#include "app/EditorSession.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"
#include "cli/CliOutputs.h"
#include "cli/DatabaseJson.h"
#include "core/EmptyModelFiles.h"

#include <QJsonDocument>

#include <filesystem>
#include <iostream>
#include <optional>

namespace orbedit::cli {

int EmptyCommand::run(const QCommandLineParser& parser, const QStringList& /*args*/) {
    bool bad = false;
    // bad flags a --model value that was given but not accepted, and nullopt means it was absent.
    // Both count as usage errors, since empty has no file to take a model from.
    const std::optional<int> model = modelOption(parser, "model", bad);
    if (bad || !model || !parser.isSet("output")) {
        return usageError("empty needs --model 1|2|3 and -o OUT");
    }
    const auto bytes = core::EmptyModelFiles::file(static_cast<core::ReceiverModel>(*model));
    return CliOutputs::write(CliArguments::bytes(parser.value("output")), bytes) ? kExitOk : kExitRefused;
}

int InfoCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    if (args.size() != 2) {
        return usageError("info needs exactly one FILE");
    }
    CliUser user;
    if (const std::optional<int> exit = openingUser(parser, args.at(1), user)) {
        return *exit;
    }
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        return refusedBy(user);
    }
    if (parser.isSet("json")) {
        // Compact JSON puts the whole database on one line, followed by a newline.
        std::cout << QJsonDocument(databaseToJson(session.mainDb())).toJson(QJsonDocument::Compact).toStdString()
                  << '\n';
    } else {
        std::cout << databaseSummary(session.mainDb());
    }
    return kExitOk;
}

int SaveCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    if (args.size() != 2 || !parser.isSet("output")) {
        return usageError("save needs FILE and -o OUT");
    }
    CliUser user;
    if (const std::optional<int> exit = openingUser(parser, args.at(1), user)) {
        return *exit;
    }
    // Set before the session opens the file, so SaveClick writes to OUT and not anywhere else.
    user.saveFile = CliArguments::bytes(parser.value("output"));
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        return refusedBy(user);
    }
    // Loading messages are cleared so that a save refusal reports only the save's messages.
    user.messages.clear();
    if (!session.SaveClick()) {
        return refusedBy(user);
    }
    return kExitOk;
}

} // namespace orbedit::cli
