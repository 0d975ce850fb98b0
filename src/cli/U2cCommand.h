#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// u2c PACKAGE --model N -o OUT [--no-empty-transponders] [--clean [--log LOG]]: what "Ouvrir un fichier U2C" writes
// into its new file, or with --clean the database after that path's clean-up.
class U2cCommand {
public:
    static constexpr const char* kName = "u2c";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"model", "output", "no-empty-transponders", "clean", "log"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
