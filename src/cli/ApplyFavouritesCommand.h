#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// apply-favourites REF FILE -o OUT [--model N] [--ref-model N] [--report]: loads FILE as the editor's open command
// does and REF likewise (a channel file of any model, --ref-model answering its model question, or a channel
// list written by `export`), replaces FILE's five favourite lists by REF's as "Apply favourites from another
// file..." does, and writes OUT as `save` does. stdout: "list K: M of N entries matched" for each list, and with
// --report one line per entry not found: "list K entry P: NAME (POSITION)".
class ApplyFavouritesCommand {
public:
    static constexpr const char* kName = "apply-favourites";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"output", "model", "ref-model", "report"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
