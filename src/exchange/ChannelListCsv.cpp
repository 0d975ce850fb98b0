/*
 * Writes every service of the database as a CSV row under kHeader, and reads the favourite lists
 * back from such a file. write gathers all list memberships into one vector sorted by slot and
 * walks it in step with the service slots, so the favourites column comes from a single forward
 * pass. Satellite and transponder columns are built once per record and reused, and each row is
 * assembled in a fixed RowWriter buffer before going into one output string. readReference splits
 * the text with CsvTable, finds columns by header name, turns each row that has memberships into a
 * ReferenceEntry, and orders each list by the positions the file gives.
 */
#include "exchange/ChannelListCsv.h"

#include "core/Text.h"
#include "exchange/CsvTable.h"
#include "views/ViewTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace orbedit::exchange {

namespace {

using favourites::OrbitalPosition;
using favourites::ReferenceEntry;

// The apostrophe is in the set too, so a name that already begins with one gets a second: "'x"
// goes out as "''x", and rawText, which strips one apostrophe only before a character of this set,
// reads it back as "'x".
constexpr std::string_view kFormulaStarts = "=+-@\t\r'";

void appendNumber(std::string& out, unsigned long value) {
    char buffer[24];
    // An unsigned long has at most 20 decimal digits, so 24 characters always hold it.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// Whether a text of the file goes out as it is: plain ASCII without a comma, a quote or a line break, and not
// beginning like a formula. Most names do.
bool goesOutAsItIs(std::string_view raw) {
    if (!raw.empty() && kFormulaStarts.find(raw.front()) != std::string_view::npos) {
        return false;
    }
    // A byte from 0x80 up is a cp1252 character that must be converted to UTF-8, so any such byte
    // sends the text through appendText's conversion.
    return std::all_of(raw.begin(), raw.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != ',' && c != '"' && c != '\r' && c != '\n';
    });
}

// A text of the file, in UTF-8, kept from being read as a formula.
void appendText(std::string& out, std::string_view raw) {
    if (goesOutAsItIs(raw)) {
        out += raw;
        return;
    }
    // E.g. "=SUM" goes out as "'=SUM", and "-5dB" as "'-5dB".
    const bool formula = !raw.empty() && kFormulaStarts.find(raw.front()) != std::string_view::npos;
    std::string text = formula ? "'" : "";
    // Conversion comes before appendField, so quoting is decided on the UTF-8 bytes; a comma or
    // quote in the name then makes the field quoted with its quotes doubled.
    text += core::cp1252ToUtf8(raw);
    CsvTable::appendField(out, text);
}

// "None", "1/2" ... "7/8", then "Auto" for 6 and 7, as the lists show them.
constexpr std::string_view kFecNames[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8", "Auto", "Auto"};

// One row, written into a buffer large enough for any row but its favourites: the file is some 8,000 rows of
// twenty short fields, and appending each field to a growing string costs more than making it.
class RowWriter {
public:
    // Two texts of 30 and 20 characters, each character at most 3 bytes of UTF-8 or a doubled quote, quoted, an
    // apostrophe in front; the satellite columns (made by appendText too) and the numbers need far less.
    static constexpr std::size_t kCapacity = 1024;

    // Only the end pointer is reset; the same buffer serves every row, so writing a row allocates
    // nothing.
    void clear() { m_end = m_buffer; }
    std::string_view text() const { return {m_buffer, static_cast<std::size_t>(m_end - m_buffer)}; }
    void put(char c) { *m_end++ = c; }
    void put(std::string_view s) {
        std::memcpy(m_end, s.data(), s.size());
        m_end += s.size();
    }
    // The pointer std::to_chars returns is the end of the digits it wrote and becomes the new end
    // of the row.
    void number(unsigned long value) { m_end = std::to_chars(m_end, m_buffer + kCapacity, value).ptr; }
    // Only texts that need converting or quoting build a temporary string; all others are copied
    // straight into the buffer.
    void text(std::string_view raw) {
        if (goesOutAsItIs(raw)) {
            put(raw);
            return;
        }
        std::string field;
        appendText(field, raw);
        put(field);
    }

private:
    char m_buffer[kCapacity];
    char* m_end = m_buffer;
};

// The list memberships of every service, as (slot, list, position) in the order the column lists them.
struct Membership {
    int slot;
    int list;
    int position;
    // Ordering by slot first lets write consume memberships in step with its slot loop; within a
    // slot, list and then position give the order "1:4 3:17".
    friend bool operator<(const Membership& a, const Membership& b) {
        return std::tie(a.slot, a.list, a.position) < std::tie(b.slot, b.list, b.position);
    }
};

// Only spaces and tabs are removed, at both ends.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

template <typename T> std::optional<T> number(std::string_view s) {
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be the number: "", "12a" and a value beyond T's range all give nullopt;
    // std::from_chars accepts no leading "+", and no "-" for an unsigned T.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// The text written by appendText, back in the file's 8-bit form.
std::string rawText(std::string_view field) {
    // E.g. "'=SUM" reads back as "=SUM" and "''x" as "'x", while "'x" stays "'x", because x is no
    // formula start.
    if (field.size() > 1 && field.front() == '\'' && kFormulaStarts.find(field[1]) != std::string_view::npos) {
        field.remove_prefix(1);
    }
    return core::utf8ToCp1252(field);
}

// Index of each wanted header in a row, -1 until found; only satellite may stay -1 once the header
// is read.
struct Columns {
    int name = -1;
    int satellite = -1;
    int position = -1;
    int frequency = -1;
    int polarization = -1;
    int serviceId = -1;
    int favourites = -1;
};

// An entry waiting for its list, kept with the position the file claims for it so the list can be
// ordered afterwards.
struct ListEntry {
    int position;
    int row;
    ReferenceEntry entry;
};

} // namespace

std::string ChannelListCsv::write(const core::ChannelDatabase& db, const ListSlots& lists) {
    // List and position are written 1-based: the service at index 3 of list 0, in slot 42, becomes
    // {42, 1, 4}.
    std::vector<Membership> memberships;
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        const auto& slots = lists[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < slots.size(); ++i) {
            memberships.push_back({slots[i], k + 1, static_cast<int>(i) + 1});
        }
    }
    std::sort(memberships.begin(), memberships.end());
    auto member = memberships.begin();

    // The satellite and transponder columns of each satellite and transponder, made once: thousands of services
    // share a few of them.
    std::array<std::optional<std::string>, core::kSatelliteSlots> satelliteColumns;
    // Each satellite's two columns are built on first use and cached; the returned reference stays
    // valid because each optional lives in a fixed array that never moves.
    const auto satelliteText = [&](int satellite) -> const std::string& {
        std::optional<std::string>& columns = satelliteColumns[static_cast<std::size_t>(satellite)];
        if (!columns) {
            const core::SatelliteRecord sat = db.satellite(satellite);
            columns.emplace();
            appendText(*columns, sat.name());
            *columns += ',';
            *columns += favourites::compactPositionText({sat.position(), static_cast<std::uint8_t>(sat.direction())});
        }
        return *columns;
    };
    std::string transponderColumns;
    // Every transponder's columns live in one shared string as (offset, length), not as views,
    // since appending may move the string's storage. Length 0 marks one not built yet; a built one
    // is never empty, since it holds at least its commas.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> transponderSpans(db.transponderCount(), {0, 0});
    const auto transponderText = [&](int transponder) -> std::string_view {
        auto& [offset, length] = transponderSpans[static_cast<std::size_t>(transponder)];
        if (length == 0) {
            const core::TransponderRecord& tp = db.transponder(transponder);
            offset = static_cast<std::uint32_t>(transponderColumns.size());
            // Four columns: MHz, H or V, symbol rate and FEC name, e.g. "11727,V,27500,3/4".
            appendNumber(transponderColumns, tp.frequency() / 1000);
            transponderColumns += tp.polarization() == 1 ? ",V," : ",H,";
            appendNumber(transponderColumns, tp.symbolRate());
            transponderColumns += ',';
            transponderColumns += kFecNames[tp.fec()];
            length = static_cast<std::uint32_t>(transponderColumns.size()) - offset;
        }
        return std::string_view(transponderColumns).substr(offset, length);
    };

    std::string out;
    // Roughly 110 bytes per row plus the header, so building the whole file seldom reallocates.
    out.reserve(static_cast<std::size_t>(db.serviceCount()) * 110 + kHeader.size() + 2);
    out += kHeader;
    out += "\r\n";
    RowWriter row;
    for (int slot = 0; slot < db.serviceCount(); ++slot) {
        const core::ServiceRecord& s = db.service(slot);
        const views::ServicePlace place = views::placeOf(db, s);
        row.clear();
        row.number(static_cast<unsigned long>(slot));
        row.put(',');
        row.text(s.serviceName());
        row.put(',');
        row.text(s.providerName());
        // Type 1 is TV, 2 Radio, anything else Data; the commas around it close the provider
        // column and open the satellite column.
        row.put(s.serviceType() == 1 ? ",TV," : s.serviceType() == 2 ? ",Radio," : ",Data,");
        // Without a satellite both its columns stay empty: this comma and the one added below.
        if (place.satellite >= 0) {
            row.put(satelliteText(place.satellite));
        } else {
            row.put(',');
        }
        row.put(',');
        if (place.transponder >= 0) {
            row.put(transponderText(place.transponder));
        } else {
            // Three commas leave the four transponder columns empty.
            row.put(",,,");
        }
        for (const std::uint16_t v : {s.serviceId(), s.videoPid(), s.audioPid(), s.pcrPid()}) {
            row.put(',');
            row.number(v);
        }
        row.put(s.scrambled() ? ",1" : ",0");
        // The trailing comma opens the favourites column, which stays empty for a service in no
        // list.
        row.put(s.locked() ? ",1," : ",0,");
        out += row.text();
        while (member != memberships.end() && member->slot < slot) {
            ++member; // a list entry beyond the service table names nothing
        }
        // Takes every membership of this slot, separated by single spaces; `member` stays on the
        // first entry of a later slot for the next row.
        for (bool first = true; member != memberships.end() && member->slot == slot; ++member, first = false) {
            if (!first) {
                out += ' ';
            }
            appendNumber(out, static_cast<unsigned long>(member->list));
            out += ':';
            appendNumber(out, static_cast<unsigned long>(member->position));
        }
        out += "\r\n";
    }
    return out;
}

ChannelListCsv::ReadResult ChannelListCsv::readReference(std::string_view text) {
    ReadResult result;
    // The separator is whichever the header row uses: a spreadsheet set to a language whose decimal mark is the
    // comma saves semicolons.
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    // The semicolon is chosen only when the header row has one and no comma; a header with both is
    // read as comma-separated.
    const char separator =
        firstLine.find(',') == std::string_view::npos && firstLine.find(';') != std::string_view::npos ? ';' : ',';
    std::string error;
    const std::optional<CsvTable> table = CsvTable::parse(text, separator, error);
    if (!table) {
        result.error = error;
        return result;
    }
    // CsvTable drops empty lines, so a text made only of blank lines also ends here.
    if (table->rows.empty()) {
        result.error = "the file is empty";
        return result;
    }
    const std::vector<std::string>& header = table->rows.front();
    Columns c;
    const std::pair<const char*, int*> wanted[] = {{"name", &c.name},
                                                   {"satellite", &c.satellite},
                                                   {"position", &c.position},
                                                   {"frequency", &c.frequency},
                                                   {"polarization", &c.polarization},
                                                   {"service_id", &c.serviceId},
                                                   {"favourites", &c.favourites}};
    for (std::size_t i = 0; i < header.size(); ++i) {
        for (const auto& [name, column] : wanted) {
            // Names are compared after trimming blanks, so " name " matches; if a name appears
            // twice, the first column keeps it.
            if (trimmed(header[i]) == name && *column < 0) {
                *column = static_cast<int>(i);
            }
        }
    }
    std::string missing;
    for (const auto& [name, column] : wanted) {
        // Only satellite may be absent. All other missing columns are named together, e.g.
        // "position, favourites".
        if (*column < 0 && column != &c.satellite) {
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    }
    if (!missing.empty()) {
        result.error = "line " + std::to_string(table->lines.front()) + ": the header has no column " + missing;
        return result;
    }

    std::array<std::vector<ListEntry>, core::kFavouriteListCount> lists;
    for (std::size_t r = 1; r < table->rows.size(); ++r) {
        const std::vector<std::string>& row = table->rows[r];
        const std::string where = "line " + std::to_string(table->lines[r]) + ": ";
        // Every row must have as many fields as the header, so the column indexes found there are
        // always in range.
        if (row.size() != header.size()) {
            result.error =
                where + std::to_string(row.size()) + " fields where the header has " + std::to_string(header.size());
            return result;
        }
        const std::string_view memberships = trimmed(row[static_cast<std::size_t>(c.favourites)]);
        if (memberships.empty()) {
            continue; // in no list: the row is not needed
        }
        ReferenceEntry e;
        e.name = rawText(row[static_cast<std::size_t>(c.name)]);
        if (c.satellite >= 0) {
            e.satelliteName = rawText(row[static_cast<std::size_t>(c.satellite)]);
        }
        // An empty position leaves e.position unset; a position that does not parse fails the
        // whole read.
        if (const std::string_view p = trimmed(row[static_cast<std::size_t>(c.position)]); !p.empty()) {
            e.position = favourites::parseCompactPosition(p);
            if (!e.position) {
                result.error = where + "position \"" + std::string(p) + "\" is not like 19.2E";
                return result;
            }
        }
        const std::string_view f = trimmed(row[static_cast<std::size_t>(c.frequency)]);
        const std::string_view pol = trimmed(row[static_cast<std::size_t>(c.polarization)]);
        // Frequency and polarization go together: both empty means no transponder, while one
        // without the other fails the number or the H/V test.
        if (!f.empty() || !pol.empty()) {
            const auto mhz = number<std::uint32_t>(f);
            // 4294967 MHz is the largest value whose kHz value still fits 32 bits: 4,294,967,000
            // is below 4,294,967,295.
            if (!mhz || *mhz > 4294967 || (pol != "H" && pol != "V")) {
                result.error = where + "frequency \"" + std::string(f) + "\" and polarization \"" + std::string(pol) +
                               "\" are not a transponder";
                return result;
            }
            e.transponder = favourites::TransponderTuning{*mhz * 1000, pol == "V" ? 1 : 0};
        }
        if (const std::string_view sid = trimmed(row[static_cast<std::size_t>(c.serviceId)]); !sid.empty()) {
            // number<std::uint16_t> gives nullopt for anything above 65535.
            e.serviceId = number<std::uint16_t>(sid);
            if (!e.serviceId) {
                result.error = where + "service_id \"" + std::string(sid) + "\" is not a number from 0 to 65535";
                return result;
            }
        }
        // "1:4 3:17": list 1 at position 4, list 3 at position 17.
        std::size_t at = 0;
        while (at < memberships.size()) {
            // Tokens are split at single spaces; a doubled space gives an empty token, which is
            // skipped.
            const std::size_t end = std::min(memberships.find(' ', at), memberships.size());
            const std::string_view token = memberships.substr(at, end - at);
            at = end + 1;
            if (token.empty()) {
                continue;
            }
            const std::size_t colon = token.find(':');
            // A token without a colon reads an empty list part, which number refuses, so "4" alone
            // is an error.
            const auto list = number<int>(token.substr(0, colon == std::string_view::npos ? 0 : colon));
            const auto position = colon == std::string_view::npos ? std::nullopt : number<int>(token.substr(colon + 1));
            // Lists run from 1 to kFavouriteListCount; positions need only be at least 1, since
            // they serve just to order the entries.
            if (!list || !position || *list < 1 || *list > core::kFavouriteListCount || *position < 1) {
                result.error = where + "favourites \"" + std::string(token) + "\" is not like 1:4";
                return result;
            }
            // The entry is copied into every list the row names, so each list holds its own copy.
            lists[static_cast<std::size_t>(*list - 1)].push_back({*position, static_cast<int>(r), e});
        }
    }
    favourites::FavouriteReference reference;
    // Gaps in positions are dropped: positions 2, 5 and 9 become the first three entries of the
    // list.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        // Positions give the order; rows that claim the same position keep the file's order.
        std::stable_sort(lists[k].begin(), lists[k].end(),
                         [](const ListEntry& a, const ListEntry& b) { return a.position < b.position; });
        reference.lists[k].reserve(lists[k].size());
        for (ListEntry& le : lists[k]) {
            reference.lists[k].push_back(std::move(le.entry));
        }
    }
    result.reference = std::move(reference);
    return result;
}

} // namespace orbedit::exchange
