/*
 * Converts argv to QStrings with one Latin-1 character per byte, and converts such a QString back
 * to the same bytes.
 */
#include "cli/CliArguments.h"

namespace orbedit::cli {

QStringList CliArguments::fromArgv(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        list << QString::fromLatin1(argv[i]);
    }
    return list;
}

std::string CliArguments::bytes(const QString& argument) {
    return argument.toLatin1().toStdString();
}

} // namespace orbedit::cli
