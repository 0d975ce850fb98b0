/*
 * Measures the contrast of two colours by their relative luminance. When a state colour is too
 * faint on a background, it is moved toward the text colour until it reaches kReadableContrast.
 * toolkitColour only unpacks a packed value; readableColour is the only user of the contrast check
 * shown here.
 */
#include "gui/update/StateColours.h"

#include <algorithm>
#include <cmath>

namespace orbedit::gui {

namespace {

double linear(double channel) {
    // The channel is 0 to 1. Below 0.03928 the curve is a straight line; above it, a 2.4 power.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// In whole 8-bit steps, as the colour is painted: the contrast checked is the contrast drawn.
QColor mix(const QColor& a, const QColor& b, double t) {
    const auto channel = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

} // namespace

QColor toolkitColour(std::uint32_t value) {
    // Red is the low byte, so 0x0000FF00 gives pure green.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 on each side keeps the ratio finite for black: white on black gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableColour(const QColor& colour, const QColor& background, const QColor& text) {
    if (contrastRatio(colour, background) >= kReadableContrast) {
        return colour;
    }
    // Twenty steps of 5%. The first mix that reaches the threshold is returned, so the colour
    // moves as little as this step size allows.
    for (int step = 1; step <= 20; ++step) {
        const QColor c = mix(colour, text, step / 20.0);
        if (contrastRatio(c, background) >= kReadableContrast) {
            return c;
        }
    }
    return text;
}

} // namespace orbedit::gui
