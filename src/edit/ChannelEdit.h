#pragma once

#include "core/ReceiverModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orbedit::edit {

// What Apply of the channel panel writes, as values: the panel maps its fields, picks and boxes to these.
struct ChannelEdit {
    enum class Kind : std::uint8_t { TV = 1, Radio = 2, Data = 3 };

    bool adding = false; // a new service at the end of the table, on `transponder`; otherwise `slot` is changed
    int slot = -1;
    int transponder = -1;
    std::string name; // 8-bit texts, cut to their fields
    std::string provider;
    std::optional<Kind> kind; // none keeps the record's type
    std::uint16_t serviceId = 0;
    // None keeps the record's PID (an entry above the largest PID is not stored).
    std::optional<std::uint16_t> videoPid;
    std::optional<std::uint16_t> audioPid;
    std::optional<std::uint16_t> pcrPid;
    bool scrambled = true;
    bool locked = false;
    // The favourites lists the service is to be in (a list that has it and is not ticked loses every entry of it).
    std::array<bool, core::kFavouriteListCount> favourites{};
    // When changing from a favourites list (0 to 4): that list's title as typed, 8-bit and cut to its field.
    int originList = -1;
    std::string originTitle;
};

} // namespace orbedit::edit
