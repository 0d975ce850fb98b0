#pragma once

#include "core/ChannelDatabase.h"
#include "favourites/FavouriteWorkingLists.h"

#include <array>
#include <string>

namespace orbedit::favourites {

// The 16 columns of a favourites grid as texts. Only the name and the slot are kept in a row; everything else
// is read from the service when shown, so a grid never shows a stale copy of a record.
class FavouriteColumns {
public:
    static constexpr int kCount = 16;
    enum Column { RowHeader = 0, Name = 1, Ca = 2, Lock = 3, Satellite = 4, Slot = 5, Provider = 6 };

    using Texts = std::array<std::string, kCount>;

    static const std::array<const char*, kCount>& headers();
    // Widths as shipped; 0 for the hidden ones.
    static int width(int column);
    // The user sees the row header, the name, "Ca" and "Lock"; the rest is there for matching and printing.
    static bool shown(int column) { return column >= RowHeader && column <= Lock; }
    // "Ca" and "Lock" are centred.
    static bool centred(int column) { return column == Ca || column == Lock; }

    // UTF-8 texts of a row. `main` and `update` are the databases its slot may refer to.
    static Texts texts(const FavouriteRow& row, const core::ChannelDatabase& main, const core::ChannelDatabase& update);

    static std::string fecName(int fec);
    // Name, two blanks, degrees "." tenths, two blanks, "W" or "E".
    static std::string satelliteText(const core::SatelliteRecord& sat);
    // MHz " - " H/V, symbol rate, FEC name.
    static std::string transponderText(const core::TransponderRecord& tp);
};

} // namespace orbedit::favourites
