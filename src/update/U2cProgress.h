#pragma once

#include <string>

namespace orbedit::update {

// The three bars of the panel "U2C Conversion Setting" and the labels beside them: `pb1`/`lbu1` (satellites),
// `pb2`/`lbu2` (transponders), `pb3`/`lbu3` (channels).
enum class U2cBar { Satellites, Transponders, Channels };

// Where the renumbering and the conversion report how far they are. Every call is optional to handle; the
// defaults ignore it. The loops call step() once per table row, so a window repaints only as often as it likes.
class U2cProgress {
public:
    virtual ~U2cProgress() = default;

    // `lbprog`: "Prepare in progress...", "Convert in progress...".
    virtual void stage(const std::string& text) { (void)text; }
    // The bars back to 0 and the labels back to "Sat ", "Tp ", "Channel ".
    virtual void reset() {}
    // A bar's position and maximum, and the number its label shows (labelText(bar, number)).
    virtual void step(U2cBar bar, int value, int maximum, int labelNumber) {
        (void)bar;
        (void)value;
        (void)maximum;
        (void)labelNumber;
    }

    // "Sat ", "Tp ", "Channel ".
    static std::string labelPrefix(U2cBar bar);
    // "Sat 3".
    static std::string labelText(U2cBar bar, int number) { return labelPrefix(bar) + std::to_string(number); }
};

} // namespace orbedit::update
