#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QCommandLineParser;

namespace orbedit::cli {

// `orbedit-cli edit FILE --actions ACTIONS.json -o OUT [--model N]`: loads FILE as the open command does, runs
// the JSON array of actions in order, each as a user would (select the entry on the transponder page, run the
// command, set the given controls, press Apply; confirmations are answered Yes), then writes OUT as the save
// command does. Exit status: 0 done, 1 an action was refused (OUT is not written; the message goes to stderr),
// 2 usage errors and actions that are not understood (nothing is loaded).
class EditCommand {
public:
    static constexpr const char* kName = "edit";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"actions", "output", "model"}; }
    enum class Kind {
        AddSatellite,
        ChangeSatellite,
        DeleteSatellite,
        AddTransponder,
        ChangeTransponder,
        DeleteTransponder,
        AddChannel,
        ChangeChannel,
        DeleteChannel,
        Undo,
        Redo,
    };

    // One action as read from the file, checked against the keys its kind takes.
    struct Action {
        Kind kind = Kind::Undo;
        int target = -1; // the slot the action names ("slot", "satellite" or "transponder"); -1 for none
        QJsonObject fields;
    };

    // The actions of a JSON document, or the reason they are not understood.
    static std::optional<std::vector<Action>> parse(const QByteArray& json, QString& error);

    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
