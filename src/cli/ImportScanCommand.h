#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// import-scan FILE TABLE -o OUT (--satellite S | --new-satellite) [--model N]: the transponders of a DVBv5 scan
// table added to satellite slot S, or to a new satellite named and placed from the table's file name, as
// "Import transponders from scan table..." adds them; OUT written like save. stdout gets "N transponders added,
// M already present, K blocks skipped". A refusal (a limit, a file that is no table, a name without a position,
// a slot without a satellite) exits 1 and writes nothing.
class ImportScanCommand {
public:
    static constexpr const char* kName = "import-scan";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"output", "satellite", "new-satellite", "model"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
