// Fuzzes the table text reader: any text loads as one row per line, and three texts (the input split at its first
// two zero bytes) go through cleaning, renumbering and the conversion, which must give a sound database.
#include "U2cCheck.h"
#include "update/DelimitedText.h"

#include <string_view>

using namespace orbedit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<update::U2cTable> whole = update::DelimitedText::parse(std::string(text));
    std::size_t lines = 0;
    update::DelimitedText::forEachLine(text, [&](std::string_view) { ++lines; });
    fuzz::require(whole ? whole->rowCount() == lines : size == 0);

    update::U2cTables tables;
    update::U2cTable* const parts[] = {&tables.satellites, &tables.transponders, &tables.channels};
    std::string_view rest = text;
    for (int i = 0; i < 3; ++i) {
        const std::size_t cut = i < 2 ? rest.find('\0') : std::string_view::npos;
        const std::string_view part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (std::optional<update::U2cTable> t = update::DelimitedText::parse(std::string(part))) {
            *parts[i] = std::move(*t);
        }
    }
    update::U2cImport::clean(tables);
    fuzz::convertAndCheck(tables, size == 0 ? 0 : data[size - 1]);
    return 0;
}
