#pragma once

#include "core/ChannelDatabase.h"
#include "core/Notice.h"
#include "core/ReceiverModel.h"
#include "update/U2cImport.h"
#include "update/U2cProgress.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orbedit::update {

// Where the converted package goes: the update database ("Mettre à jour avec un fichier U2C") or the main database
// ("Ouvrir un fichier U2C", `BtnFromMain`).
enum class U2cPath { Update, Main };

struct U2cOptions {
    core::ReceiverModel target = core::ReceiverModel::Model1; // `rgu1` .. `rgu3`
    bool convertEmptyTransponders = true;                     // `cbTpConv`
    U2cPath path = U2cPath::Main;
};

struct U2cConversionReport {
    // The table-full warnings, in the order the stages showed them.
    std::vector<core::Notice> warnings;
    // The tables as `PrepareAllList` left them (the hidden grids keep them until the next package).
    U2cTables tables;
    std::size_t satellites = 0;
    std::size_t transponders = 0;
    std::size_t services = 0;
    // Rows of satellites that are not converted (not marked, beyond the 80 slots, or after a satellite row the
    // conversion could not read), and channels whose transponder is not converted: left out.
    std::size_t transponderRowsLeftOut = 0;
    std::size_t channelRowsLeftOut = 0;
};

struct U2cConversionResult : U2cConversionReport {
    // The target model's empty file, loaded as the path's loader loads it, filled from the tables. This is what
    // the path writes into its new file (the main path's clean-up comes after the write).
    core::ChannelDatabase database;
};

// `BtnApplyConvertUClick` without the files: the empty transponders' satellite numbers, `PrepareAllList`, then the
// stages `ConvertU2cChannels`, `ConvertU2cTransponders` and `ConvertU2cSatellites`, in that order, into a database
// of the target model. Transponders and channels go with their satellite: only the rows of satellites marked "**"
// (and converted) are converted, and every service names the slot its transponder has in the result.
class U2cConversion {
public:
    // The tables are taken by value: a caller that no longer needs them moves them in and finds them, renumbered,
    // in the result.
    static U2cConversionResult convert(U2cTables tables, const U2cOptions& options, U2cProgress* progress = nullptr);
    // The same into `database`, whatever it held: its tables are reused rather than allocated again (the session
    // converts into its spare database and swaps it in).
    static U2cConversionReport convertInto(core::ChannelDatabase& database, U2cTables tables, const U2cOptions& options,
                                           U2cProgress* progress = nullptr);

    // Step 2 of `BtnApplyConvertUClick`: every numeric satellite number of the transponder table is written back
    // as a number, less 1000 when it is 1000 or more and `cbTpConv` is ticked.
    static void foldEmptyTransponders(U2cTable& transponders, bool convertEmptyTransponders);

    // "WARNING !!!!!" ... "Ne pourra convertir le reste des transpondeurs."
    static core::Notice transponderWarning();
    // The update path's text has no number; the main path's names the capacity.
    static core::Notice channelWarning(U2cPath path, std::size_t capacity);
    // `lbMerge` after the update path: "Update File (Model ...): " + the output's file name.
    static std::string updateLabel(core::ReceiverModel model, const std::string& fileName);
    // The update path's template could not be loaded, or its output not created.
    static core::Notice updateFileRefused();
    // The main path's output could not be created (also: no free output name).
    static core::Notice outputRefused();

private:
    struct Plan;
    // The stages, in the order they run.
    static void ConvertU2cChannels(core::ChannelDatabase& db, const U2cTables& tables, const Plan& plan,
                                   const U2cOptions& options, U2cConversionReport& report, U2cProgress* progress);
    static void ConvertU2cTransponders(core::ChannelDatabase& db, const U2cTables& tables, const Plan& plan,
                                       U2cConversionReport& report, U2cProgress* progress);
    static void ConvertU2cSatellites(core::ChannelDatabase& db, const U2cTables& tables, const Plan& plan,
                                     U2cConversionReport& report, U2cProgress* progress);
};

} // namespace orbedit::update
