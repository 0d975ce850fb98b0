#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace orbedit::edit {

// One transponder of a scan table, in the units and picks of the transponder panel.
struct ScanTransponder {
    int mhz = 0;          // the table's kHz / 1000, rounded to the nearest MHz
    int symbolRate = 0;   // ksym/s: the table's symbols per second / 1000, rounded
    int polarization = 0; // the panel's pick: 0 Horizontal (also LEFT), 1 Vertical (also RIGHT)
    int fec = 6;          // the panel's pick: 0 None, 1 1/2, 2 2/3, 3 3/4, 4 5/6, 5 7/8, 6 Auto

    friend bool operator==(const ScanTransponder&, const ScanTransponder&) = default;
};

// What a scan table holds for a receiver: the transponders of the blocks that were read, in table order, and
// how many blocks there were.
struct ScanTable {
    std::vector<ScanTransponder> transponders;
    int blocks = 0;  // [NAME] blocks in the file
    int skipped = 0; // blocks that were not read: blocks - transponders.size()
};

// The DVBv5 channel files of Debian's dtv-scan-tables (/usr/share/dvb/dvb-s): "[NAME]" blocks of "KEY = VALUE"
// lines, with "#" comments and blank lines. Keys and words are read in any case, with spaces or tabs around the
// "=" and any indentation; lines ending in CR LF read as well. Only FREQUENCY (kHz), SYMBOL_RATE (symbols per
// second), POLARIZATION and INNER_FEC count; the other keys (DELIVERY_SYSTEM, MODULATION, STREAM_ID ...) do not.
//
// A block is skipped when one of the first three is missing, is not a number or a known word, or names what no
// receiver tunes or the record cannot hold: a frequency outside 2,000,000-30,000,000 kHz (the tables hold a few
// in MHz), a symbol rate that rounds to 0 or above 65535 ksym/s. INNER_FEC values the record has no code for
// (3/5, 4/5, 8/9, 9/10, AUTO ...), or none at all, read as Auto: the receiver finds the FEC itself.
class ScanTableReader {
public:
    // The tables are a few kilobytes; anything larger is no scan table.
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;

    static constexpr long long kMinFrequency = 2'000'000;  // kHz
    static constexpr long long kMaxFrequency = 30'000'000; // kHz
    static constexpr long long kMaxSymbolRate = 65535;     // ksym/s

    // The table in `text`; nullopt when the text has no [NAME] block at all.
    static std::optional<ScanTable> read(std::string_view text);
};

} // namespace orbedit::edit
