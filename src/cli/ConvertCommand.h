#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// convert FILE --to-model N -o OUT [--model N]: the editor's model conversion of FILE, OUT written like save.
class ConvertCommand {
public:
    static constexpr const char* kName = "convert";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"to-model", "output", "model"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
