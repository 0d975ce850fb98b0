#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::edit {

// How the panels read and write their entries. Entries are UTF-8; record texts are 8-bit and converted here.

// Blanks and control characters (bytes up to 0x20) removed at both ends, as the panels trim what was typed.
std::string trimEntry(std::string_view text);

// A whole number typed into a digits field: after trimming, one to `maxDigits` decimal digits and nothing else.
std::optional<std::uint32_t> readDigits(std::string_view text, int maxDigits);

// The channel panel's lenient reading: a number that does not convert counts as 0. Signs are not accepted
// (the fields take digits only) and neither is anything beyond the signed 32-bit range the fields were read into.
std::uint32_t numberOrZero(std::string_view text);

// An entry stored into a fixed 8-bit field: trimmed, converted to Windows-1252, cut to `size` bytes, and blanks
// the cut left at the end dropped. A text of exactly `size` characters fills the field without a terminator.
std::string fieldText(std::string_view utf8, std::size_t size);

// A record's 8-bit text as an entry.
std::string entryText(std::string_view raw);

// `value` with leading zeros to `width` digits ("%05d").
std::string zeroPadded(unsigned value, int width);

// The item a radio group shows for `caption`: -1 for no selection (an empty caption), none for a caption that
// is not among the items.
std::optional<int> choiceIndex(std::span<const char* const> items, std::string_view caption);
std::optional<int> choiceIndex(const std::vector<std::string>& items, std::string_view caption);

// The caption of item `index`, "" for no selection; an index beyond the items selects the last one, as the
// radio groups do when set from a record.
std::string choiceCaption(std::span<const char* const> items, int index);

} // namespace orbedit::edit
