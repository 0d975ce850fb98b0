#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// u2c PACKAGE --model N -o OUT [--no-empty-transponders] [--clean [--log LOG]]: what "Ouvrir un fichier U2C" writes
// into its new file, or with --clean the database after that path's clean-up.
int runU2c(const QCommandLineParser& parser, const QStringList& args);

} // namespace orbedit::cli
