#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace orbedit::cli {

// Command-line arguments as the file system's bytes. QCoreApplication::arguments() decodes argv as UTF-8 and
// turns any other byte (a Latin-1 "é" in a file name) into U+FFFD, so such a file could never be opened.
// Decoding each byte as one Latin-1 character instead keeps them all, and encoding back gives the same bytes.
class CliArguments {
public:
    static QStringList fromArgv(int argc, char** argv);
    // The bytes of an argument (or of a text built from arguments) taken from fromArgv.
    static std::string bytes(const QString& argument);
};

} // namespace orbedit::cli
