#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// merge MAIN UPDATE -o OUT --satellite U [--satellite U ...] [--no-tv] [--no-radio] [--model N] [--update-model N]:
// merges the update satellites in the order given, each with the ticks the update tab sets when it is selected
// (every new and every aqua transponder), through the editor's merge command, then writes OUT as "Sauvegarder
// dans fichier" does. A refusal (80 satellites) exits 1 with its warning and writes nothing.
class MergeCommand {
public:
    static constexpr const char* kName = "merge";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"output", "satellite", "no-tv", "no-radio", "model", "update-model"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
