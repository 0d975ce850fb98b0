#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// clean FILE -o OUT [--empty-transponders] [--keep-empty-tv] [--keep-empty-radio] [--data] [--locked] [--duplicates]
// [--log LOG] [--model N]: the clean-up of the editor with the panel's boxes set from the options, OUT written like
// save.
class CleanCommand {
public:
    static constexpr const char* kName = "clean";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() {
        return {
            "output", "empty-transponders", "keep-empty-tv", "keep-empty-radio", "data", "locked", "duplicates", "log",
            "model"};
    }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
