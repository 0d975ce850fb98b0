#pragma once

#include "update/UpdateBatch.h"

#include <QCommandLineParser>
#include <QStringList>

#include <string>
#include <vector>

namespace orbedit::cli {

// compare MAIN UPDATE [--json] [--model N] [--update-model N]: every update satellite, in update slot order, as the
// update tab shows it when the satellite is selected.
class CompareCommand {
public:
    static constexpr const char* kName = "compare";
    // The long names of the options it takes besides --verbose and --help.
    static QStringList options() { return {"json", "model", "update-model"}; }
    static int run(const QCommandLineParser& parser, const QStringList& args);

    // {"satellites":[{"slot","name","position","new","mainSlot","transponders":[{"slot","key","fec","state"}],
    // "tv","radio"}]}, keys in that order, on one line.
    static std::string json(const std::vector<update::SatelliteComparison>& satellites);
    // The same as a readable table.
    static std::string table(const std::vector<update::SatelliteComparison>& satellites);
};

} // namespace orbedit::cli
