#pragma once

#include <string>

namespace orbedit::link {

// What a transfer shows while it runs. Calls come from the thread that runs the transfer.
class LinkObserver {
public:
    virtual ~LinkObserver() = default;
    virtual void log(const std::string& line) = 0;
    // Seconds left while waiting for the boot signature (0 to 10).
    virtual void countdown(int secondsLeft) { (void)secondsLeft; }
    // The receiver has signed in: the countdown gives way to the processing notice.
    virtual void signedIn() {}
    // Upload: the file header was read; progress now counts percent (0 to 100).
    virtual void headerRead() {}
    virtual void progressRange(int maximum) { (void)maximum; }
    virtual void progress(int position) { (void)position; }
    virtual void repaintLog() {}
    // A message box with one OK button.
    virtual void message(const std::string& text, const std::string& caption) {
        (void)text;
        (void)caption;
    }
};

} // namespace orbedit::link
