#pragma once

#include "core/Notice.h"
#include "update/U2cProgress.h"
#include "update/U2cTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::update {

class U2cPackage;

// The three tables of a package, named after the hidden grids that held them.
struct U2cTables {
    U2cTable satellites;   // `e_SatList`; row 0 is a header
    U2cTable transponders; // `e_TpList`
    U2cTable channels;     // `e_TR`
};

// Which transponder and channel rows `PrepareAllList` gave the number of a marked satellite. Rows it did not touch
// belong to satellites that are not converted, whatever number they carry.
struct U2cRenumbering {
    int markedSatellites = 0;
    std::vector<bool> transponderRows;
    std::vector<bool> channelRows;
};

struct U2cImportResult {
    std::optional<U2cTables> tables;
    // Set when the package cannot be used; nothing else happens then.
    std::optional<core::Notice> error;
};

// Reading a U2C package into its three tables (`FillAllList`) and numbering the satellites to convert
// (`PrepareAllList`). Nothing is written anywhere: members are read in memory.
class U2cImport {
public:
    static constexpr std::string_view kSatelliteMember = "e_SatList.csv";
    static constexpr std::string_view kTransponderMember = "e_TpList.csv";
    static constexpr std::string_view kChannelMember = "e_TR.csv";
    static constexpr std::string_view kMarked = "**";
    static constexpr std::string_view kEmptyProvider = "-empty-";

    // `FillAllList`: opens the package (trailer, CRC, directory), reads the three members, loads them as tables
    // and cleans them. `displayPath` (UTF-8) only goes into the message.
    static U2cImportResult FillAllList(std::span<const std::uint8_t> package, const std::string& displayPath);

    // Steps 3 to 5 of `FillAllList`: a blank provider next to a filled satellite and satellite number becomes
    // "-empty-"; channel rows without a transponder slot or a PID, and transponder rows without a satellite
    // number, go.
    static void clean(U2cTables& tables);

    // `PrepareAllList`: the satellites marked "**" get the numbers 0, 1, 2 ... in row order ("/" in their names
    // becomes a blank), and their transponder and channel rows the same numbers. Every row is matched against the
    // numbers the package gave, never against a number given during this run, so a satellite whose old number
    // equals a new one does not take over another satellite's rows. Of two marked satellites with the same number
    // the first gets the rows.
    static U2cRenumbering PrepareAllList(U2cTables& tables, U2cProgress* progress = nullptr);

    // `z2Extract`: the member `member` (a table name + ".csv") loaded into `grid`; the message to show on failure.
    static std::optional<core::Notice> z2Extract(const U2cPackage& archive, std::string_view member, U2cTable& grid,
                                                 const std::string& displayPath);

    // "File " + path + " not found or corrupt": a missing, unreadable or damaged package, or a member that cannot
    // be read.
    static core::Notice notFoundOrCorrupt(const std::string& displayPath);
    // The text loader's error for an empty table: "File is empty", naming the member and its package.
    static core::Notice fileIsEmpty(std::string_view member, const std::string& displayPath);
};

// Cell helpers shared by the import and the conversion.
namespace u2ctext {

// Without leading and trailing blanks and control characters.
inline std::string_view trimmed(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') {
        --e;
    }
    return s.substr(b, e - b);
}
inline bool blank(std::string_view s) {
    return trimmed(s).empty();
}
// Decimal text (after trimming, an optional sign) that fits a 32-bit signed integer.
std::optional<std::int32_t> parseNumber(std::string_view s);
// The same as a flag and a value, for the loops over thousands of rows (a returned optional goes through memory).
// Nearly every cell a conversion reads is a few plain digits: those are read here, the rest by parseNumber.
inline bool readNumber(std::string_view s, std::int32_t& value) {
    if (!s.empty() && s.size() <= 9) {
        std::int32_t v = 0;
        std::size_t i = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            v = v * 10 + (s[i] - '0');
        }
        if (i == s.size()) {
            value = v;
            return true;
        }
    }
    const std::optional<std::int32_t> n = parseNumber(s);
    value = n.value_or(value);
    return n.has_value();
}
inline std::optional<std::int32_t> number(std::string_view s) {
    std::int32_t v = 0;
    return readNumber(s, v) ? std::optional<std::int32_t>(v) : std::nullopt;
}

} // namespace u2ctext

} // namespace orbedit::update
