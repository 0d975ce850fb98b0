#pragma once

#include "app/EditorSession.h"
#include "cli/CliUser.h"

#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>

namespace orbedit::cli {

// The two files of `compare` and `merge`: MAIN, opened as the editor's open command does, and UPDATE, opened as
// its update open command does. --model answers the model dialog of MAIN, --update-model that of UPDATE.
class UpdateInputs {
public:
    // Reads `COMMAND MAIN UPDATE` and the two model options; false, with `error` set, on a usage error.
    bool parse(const QCommandLineParser& parser, const QStringList& args, std::string& error);
    // Loads both files into `session`, whose user is `user`. False when either file was refused: the editor's
    // messages and the last status text are then printed on stderr.
    bool load(app::EditorSession& session, CliUser& user) const;

    const std::string& mainPath() const { return m_main; }
    const std::string& updatePath() const { return m_update; }

private:
    std::string m_main;
    std::string m_update;
    std::optional<int> m_model;
    std::optional<int> m_updateModel;
};

// Prints what the user was shown (messages, then the last status text) on stderr. With two files in play, `file`
// ("MAIN main.zcn", "UPDATE update.zcn") says which one each message is about.
void printRefusal(const CliUser& user, const std::string& file = {});

} // namespace orbedit::cli
