#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace orbedit::cli {

// empty --model N -o OUT: the empty channel file of receiver model N, written as every OUT of this tool is.
class EmptyCommand {
public:
    static constexpr const char* kName = "empty";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"model", "output"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

// info FILE [--model N] [--json]: FILE loaded as the editor's open command loads it, described as text or JSON.
class InfoCommand {
public:
    static constexpr const char* kName = "info";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"model", "json"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

// save FILE -o OUT [--model N]: FILE loaded and written by the editor's writer, as a save after no change.
class SaveCommand {
public:
    static constexpr const char* kName = "save";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"output", "model"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);
};

} // namespace orbedit::cli
