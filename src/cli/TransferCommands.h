#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// receive --port DEV --type channels|data|netconfig|logo [-o OUT]
class ReceiveCommand {
public:
    static constexpr const char* kName = "receive";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"port", "type", "output"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};
// send --port DEV FILE | send --port DEV --database FILE
class SendCommand {
public:
    static constexpr const char* kName = "send";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"port", "database"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
