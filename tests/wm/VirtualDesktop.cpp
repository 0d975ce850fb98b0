/*
 * Starts a headless X server (Xvfb) and the openbox window manager for GUI tests, and reads the
 * window stacking through xprop. start finds all three programs, launches Xvfb with -displayfd,
 * reads the display number it writes into a pipe, exports DISPLAY, then launches openbox; on any
 * failure it stops what it started and leaves the reason in m_whyNot. waitForWindowManager should
 * follow start before windows are checked, since openbox may not have taken the screen yet. stop,
 * which the destructor also calls, ends openbox first and then the server.
 */
#include "VirtualDesktop.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace orbedit::testsupport {

namespace {

// Returns 0 when posix_spawn fails; args is taken by value so the program can be put in front as
// argv[0] and data() gives writable pointers.
pid_t spawn(const std::string& program, std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server and the window manager talk on their own; their chatter would only clutter the test log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so program must be a full path, which findExecutable
    // supplies.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// SIGTERM, then waitpid reaps the child; pid is reset to 0 so a second call, such as the
// destructor after stop, does nothing.
void end(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    pid = 0;
}

} // namespace

VirtualDesktop::~VirtualDesktop() {
    stop();
}

bool VirtualDesktop::start() {
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (server.isEmpty() || wm.isEmpty() || xprop.isEmpty()) {
        m_whyNot = QStringLiteral("needs Xvfb, openbox and xprop (Debian: xvfb openbox x11-utils; "
                                  "scripts/install-deps.sh installs them)");
        return false;
    }
    // The server picks a free display itself and writes its number into the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        m_whyNot = QStringLiteral("no pipe for the display number");
        return false;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC); // only the write end goes to the server
    m_server = spawn(server.toStdString(),
                     {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
    // The parent drops its copy of the write end, so once the server exits read sees end of file
    // and the loop stops instead of waiting out the timeout.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Bytes are read one at a time until a newline, end of file, a failed read or 10 s without
    // data; digits 9 and 9 give ":99".
    while (m_server > 0 && poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (m_server <= 0 || number.empty()) {
        end(m_server);
        m_whyNot = QStringLiteral("Xvfb did not start");
        return false;
    }
    const std::string display = ":" + number;
    // Later children, openbox through spawn's environ and xprop through QProcess, inherit this
    // DISPLAY.
    setenv("DISPLAY", display.c_str(), 1);
    m_windowManager = spawn(wm.toStdString(), {"--sm-disable"});
    if (m_windowManager <= 0) {
        end(m_server);
        m_whyNot = QStringLiteral("openbox did not start");
        return false;
    }
    return true;
}

// Each try waits up to 5 s for xprop and then 50 ms before the next, so one slow run can overshoot
// timeoutMs.
bool VirtualDesktop::waitForWindowManager(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id")) {
            return true;
        }
        QThread::msleep(50);
    }
    m_whyNot = QStringLiteral("openbox did not take the screen over");
    return false;
}

void VirtualDesktop::stop() {
    end(m_windowManager);
    end(m_server);
}

// Returns an empty Stacking if xprop does not finish within 5 s.
VirtualDesktop::Stacking VirtualDesktop::stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW"),
                                          QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    Stacking s;
    if (!xprop.waitForFinished(5000)) {
        return s;
    }
    // The pattern is compiled once and pulls every hex window id from a line.
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QString& line : QString::fromLatin1(xprop.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        auto it = id.globalMatch(line);
        std::vector<std::uint64_t> ids;
        while (it.hasNext()) {
            ids.push_back(it.next().captured().toULongLong(nullptr, 16));
        }
        if (line.startsWith(QStringLiteral("_NET_ACTIVE_WINDOW")) && !ids.empty()) {
            s.active = ids.front();
        } else if (line.startsWith(QStringLiteral("_NET_CLIENT_LIST_STACKING"))) {
            // _NET_CLIENT_LIST_STACKING lists windows from bottom to top, and that order is kept.
            s.bottomToTop = ids;
        }
    }
    return s;
}

} // namespace orbedit::testsupport
