#pragma once

#include <QColor>

#include <cstdint>

namespace orbedit::gui {

// The comparison colours (new green, aqua, cream) are light: made for the dark list boxes of the classic look,
// they would vanish on the light lists of most skins. Entries keep their exact colour as their state; what is
// drawn is the nearest colour that reads on the list's background.

// A toolkit colour value (0x00BBGGRR) as a QColor.
QColor toolkitColour(std::uint32_t value);
// WCAG contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// `colour` where it reads on `background` (contrast at least kReadableContrast); otherwise `colour` mixed toward
// `text` (a colour that reads on that background, such as the palette's text colour) just enough to read.
QColor readableColour(const QColor& colour, const QColor& background, const QColor& text);

inline constexpr double kReadableContrast = 4.5;

} // namespace orbedit::gui
