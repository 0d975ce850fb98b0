/*
 * Builds U2cTable values for the import tests from rows of strings. The row builders put each
 * value in the column the import reads, so a test names only the fields it cares about and leaves
 * the rest at fixed defaults.
 */
#pragma once

#include "update/U2cImport.h"

#include <string>
#include <vector>

namespace orbedit::update::test {

using Rows = std::vector<std::vector<std::string>>;

// Each row gets addRow and then one addField per string, kept as given with spaces and uneven
// lengths, so short rows can be built too.
inline U2cTable table(const Rows& rows) {
    U2cTable t;
    for (const auto& row : rows) {
        t.addRow();
        for (const std::string& f : row) {
            t.addField(f);
        }
    }
    return t;
}

// Rows as the package's tables carry them, with only the columns the import reads filled.
inline std::vector<std::string> satRow(const std::string& name, const std::string& position, const std::string& tag,
                                       const std::string& mark, const std::string& lnb = "0",
                                       const std::string& diseqc = "0", const std::string& port = "0",
                                       const std::string& lo1 = "", const std::string& lo2 = "") {
    // Columns: 1 name, 3 position, 5 tag, 6 mark, then LNB, DiSEqC, port and the two LO values.
    return {"", name, "0", position, "", tag, mark, lnb, diseqc, port, lo1, lo2};
}

inline std::vector<std::string> tpRow(const std::string& sat, const std::string& id, const std::string& mhz = "11778",
                                      const std::string& pol = "V", const std::string& sr = "27500",
                                      const std::string& fec = "3/4") {
    // Columns: 2 satellite tag, 3 transponder id, then frequency, polarisation, symbol rate and
    // FEC.
    return {"", "", sat, id, mhz, pol, sr, fec};
}

inline std::vector<std::string> chRow(const std::string& kind, const std::string& name, const std::string& sat,
                                      const std::string& tp, const std::string& vpid = "101",
                                      const std::string& provider = "Prov", const std::string& ca = "",
                                      const std::string& lock = "N", const std::string& sid = "7",
                                      const std::string& lang = "fra") {
    // Fifteen columns: 4 satellite, 5 transponder, 6 provider, 9 video PID, 11 service id, 14
    // language.
    return {kind, name, ca, lock, sat, tp, provider, "Sat", "Tp", vpid, "102", sid, "100", "", lang};
}

// Matches satRow's twelve columns. Placed as row 0, it puts the first satellite at row 1.
inline const std::vector<std::string> kSatHeader = {"",  "Name", "Flag",   "Position", "url", "Tag",
                                                    "*", "LNB",  "DiSecq", "Port",     "",    ""};

} // namespace orbedit::update::test
