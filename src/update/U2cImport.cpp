#include "update/U2cImport.h"

#include "update/DelimitedText.h"
#include "update/U2cPackage.h"

#include <array>
#include <future>
#include <system_error>
#include <unordered_map>

namespace orbedit::update {

namespace u2ctext {

std::optional<std::int32_t> parseNumber(std::string_view s) {
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 10) {
        return std::nullopt;
    }
    std::int64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

} // namespace u2ctext

namespace {

using u2ctext::blank;

enum Column {
    // e_SatList
    kSatName = 1,
    kSatTag = 5,
    kSatMark = 6,
    // e_TpList
    kTpSatellite = 2,
    // e_TR
    kChSatellite = 4,
    kChTransponder = 5,
    kChProvider = 6,
    kChSatelliteName = 7,
    kChVideo = 9,
    kChAudio = 10,
    kChService = 11,
    kChPcr = 12,
};

} // namespace

// One member, read in memory (never written anywhere, whatever its name or folder part), loaded as a table.
std::optional<core::Notice> U2cImport::z2Extract(const U2cPackage& archive, std::string_view member, U2cTable& grid,
                                                 const std::string& displayPath) {
    std::optional<std::string> bytes = archive.extract(member);
    if (!bytes) {
        return notFoundOrCorrupt(displayPath);
    }
    bool tooLarge = false;
    std::optional<U2cTable> parsed = DelimitedText::parse(std::move(*bytes), &tooLarge);
    if (tooLarge) {
        return notFoundOrCorrupt(displayPath);
    }
    if (!parsed) {
        return fileIsEmpty(member, displayPath);
    }
    grid = std::move(*parsed);
    return std::nullopt;
}

core::Notice U2cImport::notFoundOrCorrupt(const std::string& displayPath) {
    return {core::NoticeKind::Error, "File " + displayPath + " not found or corrupt", "", ""};
}

core::Notice U2cImport::fileIsEmpty(std::string_view member, const std::string& displayPath) {
    return {core::NoticeKind::Error, "File is empty: " + std::string(member) + " in " + displayPath, "", ""};
}

U2cImportResult U2cImport::FillAllList(std::span<const std::uint8_t> package, const std::string& displayPath) {
    U2cImportResult result;
    const std::optional<U2cPackage> archive = U2cPackage::open(package);
    if (!archive) {
        result.error = notFoundOrCorrupt(displayPath);
        return result;
    }
    U2cTables tables;
    // The channel table is most of the package: the two others are inflated and read on a thread of their own
    // meanwhile (or here, after it, when no thread can be had). Each member goes into its own table; the package
    // is only read. The first member that fails, in the package's order, gives the message.
    const auto smallMembers = [&] {
        std::array<std::optional<core::Notice>, 2> errors;
        errors[0] = z2Extract(*archive, kSatelliteMember, tables.satellites, displayPath);
        if (!errors[0]) {
            errors[1] = z2Extract(*archive, kTransponderMember, tables.transponders, displayPath);
        }
        return errors;
    };
    std::future<std::array<std::optional<core::Notice>, 2>> beside;
    try {
        beside = std::async(std::launch::async, smallMembers);
    } catch (const std::system_error&) {
        // No thread: the same work in turn.
    }
    const std::optional<core::Notice> channelError = z2Extract(*archive, kChannelMember, tables.channels, displayPath);
    const std::array<std::optional<core::Notice>, 2> errors = beside.valid() ? beside.get() : smallMembers();
    for (const std::optional<core::Notice>* error : {&errors[0], &errors[1], &channelError}) {
        if (*error) {
            result.error = **error;
            return result;
        }
    }
    clean(tables);
    result.tables = std::move(tables);
    return result;
}

void U2cImport::clean(U2cTables& tables) {
    U2cTable& ch = tables.channels;
    // Each row is judged on its own, so one pass removes what the restarting scans removed, and gives the rows it
    // keeps their provider (a row that goes needs none).
    ch.keepRows([&](std::size_t r) {
        for (const int c : {kChTransponder, kChVideo, kChAudio, kChService, kChPcr}) {
            if (blank(ch.cell(r, c))) {
                return false;
            }
        }
        if (blank(ch.cell(r, kChProvider)) && !blank(ch.cell(r, kChSatelliteName)) &&
            !blank(ch.cell(r, kChSatellite))) {
            ch.setCell(r, kChProvider, kEmptyProvider);
        }
        return true;
    });
    U2cTable& tp = tables.transponders;
    tp.keepRows([&](std::size_t r) { return !blank(tp.cell(r, kTpSatellite)); });
}

U2cRenumbering U2cImport::PrepareAllList(U2cTables& tables, U2cProgress* progress) {
    U2cRenumbering result;
    U2cTable& sat = tables.satellites;
    U2cTable& tp = tables.transponders;
    U2cTable& ch = tables.channels;
    const int satRows = static_cast<int>(sat.rowCount());
    // Looked up with views of the cells, without building a string per row.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> newNumberOf;
    // Numbers are nearly always small and written plainly ("7", not "07" or " 7"): those are looked up by value,
    // any other text by text. The two agree, a plain decimal text naming exactly one value.
    constexpr int kDirect = 4096;
    const auto plainValue = [](std::string_view t) {
        if (t.empty() || t.size() > 4 || (t.size() > 1 && t[0] == '0')) {
            return -1;
        }
        int v = 0;
        for (const char c : t) {
            if (c < '0' || c > '9') {
                return -1;
            }
            v = v * 10 + (c - '0');
        }
        return v < kDirect ? v : -1;
    };
    std::vector<int> newNumberOfValue(kDirect, -1);
    std::vector<std::string> numbers;
    int k = -1;
    for (int i = 1; i < satRows; ++i) {
        if (progress) {
            progress->step(U2cBar::Satellites, i, satRows - 1, i);
        }
        if (sat.cell(i, kSatMark) != kMarked) {
            continue;
        }
        std::string name(sat.cell(i, kSatName));
        for (char& c : name) {
            c = c == '/' ? ' ' : c;
        }
        sat.setCell(i, kSatName, name);
        ++k;
        numbers.push_back(std::to_string(k));
        const std::string_view tag = sat.cell(i, kSatTag);
        const int value = plainValue(tag);
        if (value >= 0) {
            if (newNumberOfValue[static_cast<std::size_t>(value)] < 0) {
                newNumberOfValue[static_cast<std::size_t>(value)] = k;
            }
        } else {
            newNumberOf.emplace(std::string(tag), numbers.back());
        }
        sat.setCell(i, kSatTag, numbers.back());
    }
    result.markedSatellites = k + 1;

    const auto renumber = [&](U2cTable& table, int column, U2cBar bar, std::vector<bool>& touched) {
        const int rows = static_cast<int>(table.rowCount());
        touched.assign(table.rowCount(), false);
        for (int j = 0; j < rows; ++j) {
            if (progress) {
                progress->step(bar, j, rows, j);
            }
            const std::string_view old = table.cell(j, column);
            const int value = plainValue(old);
            if (value >= 0) {
                const int n = newNumberOfValue[static_cast<std::size_t>(value)];
                if (n >= 0) {
                    table.setCell(j, column, numbers[static_cast<std::size_t>(n)]);
                    touched[j] = true;
                }
                continue;
            }
            const auto it = newNumberOf.find(old);
            if (it != newNumberOf.end()) {
                table.setCell(j, column, it->second);
                touched[j] = true;
            }
        }
    };
    renumber(tp, kTpSatellite, U2cBar::Transponders, result.transponderRows);
    renumber(ch, kChSatellite, U2cBar::Channels, result.channelRows);
    return result;
}

} // namespace orbedit::update
