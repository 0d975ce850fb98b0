// The window-manager tests' main: a virtual X server with openbox first, then the QApplication on it.
#include "VirtualDesktop.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace orbedit::testsupport {

// Why the tests cannot run here; empty when the desktop is up.
QString g_noDesktop;

} // namespace orbedit::testsupport

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBEDIT_WM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORBEDIT_WM_ASAN)
// libxkbcommon-x11 hands strndup a length beyond the end of an X reply's atom name; strndup stops at the name's
// end, but the sanitizer's string check reads the whole length and stops the run inside QApplication's constructor.
extern "C" const char* __asan_default_options() {
    return "intercept_strndup=0";
}
// Qt's xcb platform talks to the session's D-Bus where there is one; libdbus keeps a buffer of its own until the
// process ends, which the leak check would report as ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    using orbedit::testsupport::g_noDesktop;
    orbedit::testsupport::VirtualDesktop desktop;
    // Listing the tests (at build time) needs no server.
    const bool listing = GTEST_FLAG_GET(list_tests);
    if (listing) {
        g_noDesktop = QStringLiteral("listing only");
    } else if (!desktop.start()) {
        g_noDesktop = desktop.whyNot();
    }
    qputenv("QT_QPA_PLATFORM", desktop.running() ? "xcb" : "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        if (desktop.running() && !desktop.waitForWindowManager(10000)) {
            g_noDesktop = desktop.whyNot();
        }
        result = RUN_ALL_TESTS();
    }
    desktop.stop();
    return result;
}
