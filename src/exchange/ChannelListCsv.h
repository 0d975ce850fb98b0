#pragma once

#include "core/ChannelDatabase.h"
#include "favourites/FavouriteReference.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::exchange {

// The channel list as a spreadsheet reads it: a header row, then one row per service in slot order, UTF-8 with CR
// LF line ends. Such a file also carries the favourite lists (the `favourites` column), so it serves as the
// reference when favourites are applied from another file.
class ChannelListCsv {
public:
    static constexpr std::string_view kHeader =
        "slot,name,provider,type,satellite,position,frequency,polarization,symbol_rate,fec,service_id,video_pid,"
        "audio_pid,pcr_pid,scrambled,locked,favourites";
    // Files larger than this are no channel list: 8000 rows of at most a few hundred bytes.
    static constexpr std::size_t kMaxFileSize = 16u << 20;

    // Service slots of the five lists, in list order.
    using ListSlots = std::array<std::vector<int>, core::kFavouriteListCount>;

    // The whole file. `lists` gives the `favourites` column: "1:4 3:17" for a service at position 4 of list 1 and
    // 17 of list 3. A text that a spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a
    // carriage return) is written with an apostrophe before it, as is one that begins with an apostrophe.
    static std::string write(const core::ChannelDatabase& db, const ListSlots& lists);

    struct ReadResult {
        std::optional<favourites::FavouriteReference> reference;
        std::string error; // why the text is no such channel list, naming the line
    };
    // The favourite lists of such a file, each entry with the key columns of its row. Columns are found by their
    // header names (a spreadsheet may have moved them or added others); a semicolon instead of the comma is taken
    // too. The file has no titles.
    static ReadResult readReference(std::string_view text);
};

} // namespace orbedit::exchange
