#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbedit::core {

// Record texts are 8-bit Windows-1252; the rest of the program speaks UTF-8.
std::string cp1252ToUtf8(std::string_view cp1252);
// Characters without a Windows-1252 form become '?'.
std::string utf8ToCp1252(std::string_view utf8);

// A fixed-size text field as it stands in the record: up to the first zero byte or the end of the field.
std::string_view fieldView(const std::uint8_t* field, std::size_t size);
// The same text copied.
std::string readField(const std::uint8_t* field, std::size_t size);
// Writes a text into a fixed-size field: truncated to the field, the rest zero-filled.
void writeField(std::uint8_t* field, std::size_t size, std::string_view text);

} // namespace orbedit::core
