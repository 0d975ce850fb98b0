#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// convert FILE --to-model N -o OUT [--model N]: the editor's model conversion of FILE, OUT written like save.
int runConvert(const QCommandLineParser& parser, const QStringList& args);

} // namespace orbedit::cli
