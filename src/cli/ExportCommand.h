#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// export FILE [-o OUT.csv] [--model N]: loads FILE as the editor's open command does and writes its channel list
// as "Export channel list..." does, to OUT (replaced as every OUT of this tool is) or to stdout.
class ExportCommand {
public:
    static constexpr const char* kName = "export";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"output", "model"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
