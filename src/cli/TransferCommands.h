#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// receive --port DEV --type channels|data|netconfig|logo [-o OUT]
int runReceive(const QCommandLineParser& parser, const QStringList& args);
// send --port DEV FILE | send --port DEV --database FILE
int runSend(const QCommandLineParser& parser, const QStringList& args);

} // namespace orbedit::cli
