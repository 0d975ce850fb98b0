#pragma once

#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace orbedit::testsupport {

// A virtual X server (Xvfb on a free display) with the openbox window manager, for tests that need a real window
// manager's stacking and focus. Started before the QApplication exists, so that Qt connects to it.
class VirtualDesktop {
public:
    VirtualDesktop() = default;
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // Starts the server and sets DISPLAY. False, with whyNot() saying what is missing, when it cannot.
    bool start();
    // Waits until the window manager has taken the screen over (needs the QApplication's event loop for xprop).
    bool waitForWindowManager(int timeoutMs);
    void stop();

    bool running() const { return m_server > 0; }
    const QString& whyNot() const { return m_whyNot; }

    // What the window manager says: the active window and the managed windows from bottom to top.
    struct Stacking {
        std::uint64_t active = 0;
        std::vector<std::uint64_t> bottomToTop;
        std::uint64_t top() const { return bottomToTop.empty() ? 0 : bottomToTop.back(); }
    };
    static Stacking stacking();

private:
    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    QString m_whyNot;
};

} // namespace orbedit::testsupport
