// orbedit-stb-sim: plays the receiver's side of the serial link on a pseudo-terminal. The device path to give
// the editor is printed on the first line of standard output; what happens goes to standard error.
#include "core/AtomicFile.h"
#include "core/EmptyModelFiles.h"
#include "link/ReceiverEmulator.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

using namespace orbedit;

namespace {

// Printed to standard output for --help with status 0, and to standard error after every usage
// error with status 2. It is a raw string, so its line breaks and alignment appear exactly as
// written.
const char* const kHelp = R"(Usage: orbedit-stb-sim [options]

Opens a pseudo-terminal, prints the device path to use on the first line of standard output, and answers
transfers as a receiver does: it signs in a moment after the device is opened, serves a channel, data,
network configuration or logo file on request, and takes files sent to it. Runs until interrupted.

Options:
  --channels FILE       channel file served on a channel request (default: the empty file of --model)
  --model N             receiver model of the default channel file, 1, 2 or 3 (default 1)
  --out DIR             store every file sent to the receiver in DIR (received_N.bin)
  --link PATH           also make PATH a symbolic link to the device
  --boot-delay MS       pause between the device being opened and the boot signature (default 300)
  --reboot-every MS     repeat the boot signature while no request came (default 3000, 0 never)
  --payload N           payload bytes per packet served (default 8188)
  --reply-delay MS      wait MS before each answer, to watch a transfer go slowly
  --once                exit after the first transfer (status 0 when a file was sent or received whole)

Faults:
  --noise N             N random bytes before the boot signature
  --wrong-signature     sign in with "VGX"
  --silent-at LEVEL     stop answering at LEVEL: 1 (no signature); receiving from the receiver 2, 3, 4,
                        6, 7, 8; sending to the receiver 1/2, 5/2, packet, 3.0, 3.1, 4
  --silent-after N      for 6, 7 and packet: N packets still go through first
  --bad-crc N           the first packet served goes out with a wrong CRC N times
  --packet-length N     the first packet served announces length N
  --announce N          the served file's header announces a body of N bytes
  --excess-body         the served file's header announces one byte less than is sent
  --refuse              refuse every request
  --resend N            ask N times for the first packet sent to the receiver
  --flash-fail          report a failed flash write
)";

// Written only by the signal handler and read as the main loop's condition. volatile sig_atomic_t
// is the type a handler may write and the loop must read afresh on each pass.
volatile std::sig_atomic_t g_stop = 0;

// Only sets the flag, so the loop finishes its current pass and then removes the link and closes
// the master before main returns.
void onSignal(int) {
    g_stop = 1;
}

// Uses the steady clock, so boot and reboot deadlines are unaffected by changes to the wall clock;
// only differences between readings matter.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The master is non-blocking, so a write may be partial or fail with EAGAIN while the
// pseudo-terminal's buffer is full. The loop waits 1 ms and retries until every byte has gone. An
// empty vector writes nothing and returns true, which matters because feed often returns no reply.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                ::usleep(1000);
                continue;
            }
            return false;
        }
        // A partial write advances the offset, so the next call resumes at the first unwritten
        // byte.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The defaults here are the ones the help text states; faults is handed unchanged to the emulator.
struct Options {
    std::optional<std::string> channels;
    int model = 1;
    std::optional<std::string> out;
    std::optional<std::string> link;
    int bootDelay = 300;
    int rebootEvery = 3000;
    int replyDelay = 0;
    std::size_t payload = 8188;
    bool once = false;
    link::EmulatorFaults faults;
};

// Base 0 accepts decimal, 0x hex and leading-zero octal. Empty text, trailing characters and
// negative values give nullopt: "300ms" stops at 'm' and is rejected.
std::optional<long> number(const char* s) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 0);
    if (end == s || *end != '\0' || v < 0) {
        return std::nullopt;
    }
    return v;
}

// Returns 2 so that main can end with return usage(...).
int usage(const std::string& error) {
    std::cerr << "orbedit-stb-sim: " << error << "\n\n" << kHelp;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i past the consumed argument, so the value is not read as the next option. It
        // yields nullptr when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto num = [&]() -> std::optional<long> {
            const char* v = value();
            return v ? number(v) : std::nullopt;
        };
        if (a == "-h" || a == "--help") {
            std::cout << kHelp;
            return 0;
        }
        std::optional<long> n;
        // These options take text; the value of --silent-at is kept as given and interpreted by
        // the emulator.
        if (a == "--channels" || a == "--out" || a == "--link" || a == "--silent-at") {
            const char* v = value();
            if (!v) {
                return usage(a + " needs a value");
            }
            if (a == "--channels") {
                o.channels = v;
            } else if (a == "--out") {
                o.out = v;
            } else if (a == "--link") {
                o.link = v;
            } else {
                o.faults.silentAt = v;
            }
            continue;
        }
        // The conditional expression selects a reference to one of the five flags and sets it to
        // true.
        if (a == "--once" || a == "--wrong-signature" || a == "--excess-body" || a == "--refuse" ||
            a == "--flash-fail") {
            (a == "--once"              ? o.once
             : a == "--wrong-signature" ? o.faults.wrongSignature
             : a == "--excess-body"     ? o.faults.excessBody
             : a == "--refuse"          ? o.faults.refuse
                                        : o.faults.flashFails) = true;
            continue;
        }
        // Every remaining option must be followed by a non-negative number. An unknown option
        // therefore consumes the next argument too: "--foo 5" passes here and is rejected at the
        // final else.
        if (!(n = num())) {
            return usage(a == "" ? "empty option" : "unknown option or bad number: " + a);
        }
        // A model outside 1..3, or a payload outside 1..8188, falls through to the final else and
        // is reported as out of range.
        if (a == "--model" && *n >= 1 && *n <= 3) {
            o.model = static_cast<int>(*n);
        } else if (a == "--boot-delay") {
            o.bootDelay = static_cast<int>(*n);
        } else if (a == "--reply-delay") {
            o.replyDelay = static_cast<int>(*n);
        } else if (a == "--reboot-every") {
            o.rebootEvery = static_cast<int>(*n);
        } else if (a == "--payload" && *n >= 1 && *n <= 8188) {
            o.payload = static_cast<std::size_t>(*n);
        } else if (a == "--noise") {
            o.faults.noiseBytes = static_cast<int>(*n);
        } else if (a == "--silent-after") {
            o.faults.silentAfter = static_cast<int>(*n);
        } else if (a == "--bad-crc") {
            o.faults.badCrc = static_cast<int>(*n);
        } else if (a == "--packet-length") {
            o.faults.packetLength = static_cast<std::uint32_t>(*n);
        } else if (a == "--announce") {
            o.faults.announcedBody = static_cast<std::uint32_t>(*n);
        } else if (a == "--resend") {
            o.faults.resendRequests = static_cast<int>(*n);
        } else {
            return usage("unknown option or value out of range: " + a);
        }
    }

    // The channel file is read before the pseudo-terminal is opened, so an unreadable --channels
    // file exits with status 1 without printing a device path.
    std::vector<std::uint8_t> channels;
    if (o.channels) {
        const auto bytes = core::AtomicFile::read(*o.channels);
        if (!bytes) {
            std::cerr << "orbedit-stb-sim: cannot read " << *o.channels << '\n';
            return 1;
        }
        channels = *bytes;
    } else {
        channels = core::EmptyModelFiles::file(static_cast<core::ReceiverModel>(o.model));
    }

    // posix_openpt, grantpt and unlockpt must all succeed before the device end can be opened.
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("orbedit-stb-sim: pseudo-terminal");
        return 1;
    }
    // Copied into a string because ptsname returns a static buffer.
    const std::string device = ::ptsname(master);
    // Raw line on the device side: no echo of what the receiver sends, no translation of bytes.
    termios tio{};
    if (::tcgetattr(master, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B115200);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // Until the device end has been opened and closed once, the master does not report a hang-up; doing that
    // here lets the loop below tell when the editor opens the device.
    const int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        ::close(slave);
    }
    // A previous link or file at PATH is removed first so create_symlink can succeed on a rerun.
    // Failure is reported, but the simulator keeps running.
    if (o.link) {
        std::error_code ec;
        std::filesystem::remove(*o.link, ec);
        std::filesystem::create_symlink(device, *o.link, ec);
        if (ec) {
            std::cerr << "orbedit-stb-sim: cannot link " << *o.link << ": " << ec.message() << '\n';
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // endl flushes, so a program reading standard output through a pipe gets the path at once.
    std::cout << device << std::endl;
    std::cerr << "receiver emulator on " << device << '\n';

    link::ReceiverEmulator receiver(link::ReceiverEmulator::defaultFiles(channels), o.faults, o.payload);
    // deviceOpen: whether the editor currently holds the device. bootAt: when the next boot
    // signature is due, or none.
    bool deviceOpen = false;
    std::optional<std::int64_t> bootAt;
    // stored counts received files already handled, so each file is written once and names keep
    // counting across transfers.
    int stored = 0;
    // endHandled stops the end-of-transfer work from repeating on every pass while transferEnded
    // stays true; a power-on clears it.
    bool endHandled = false;
    int exitCode = 1;
    // Drains the emulator's event list each pass, so messages appear in order and none is printed
    // twice.
    auto report = [&] {
        for (const std::string& e : receiver.takeEvents()) {
            std::cerr << "receiver: " << e << '\n';
        }
    };

    // The 5 ms poll timeout bounds how late a due boot signature or a stop request is noticed.
    while (!g_stop) {
        pollfd p{master, POLLIN, 0};
        ::poll(&p, 1, 5);
        // With nobody at the device end the master reports a hang-up: the receiver is "off".
        if (p.revents & POLLHUP) {
            if (deviceOpen) {
                std::cerr << "receiver: device closed\n";
            }
            deviceOpen = false;
            bootAt.reset();
            ::usleep(5000);
            continue;
        }
        // The first pass without a hang-up means the editor has opened the device. For example,
        // opened at t=1000 with the default delay, the signature goes out at t≥1300.
        if (!deviceOpen) {
            deviceOpen = true;
            bootAt = nowMs() + o.bootDelay;
            std::cerr << "receiver: device opened\n";
        }
        if (p.revents & POLLIN) {
            std::uint8_t buffer[16384];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                // If this input moved the emulator out of waiting for a request, the pending
                // reboot is cancelled so a boot signature cannot break into the transfer.
                const bool wasWaiting = receiver.waitingForRequest();
                const std::vector<std::uint8_t> reply = receiver.feed({buffer, static_cast<std::size_t>(n)});
                // The delay applies only when there is a reply.
                if (!reply.empty() && o.replyDelay > 0) {
                    ::usleep(static_cast<useconds_t>(o.replyDelay) * 1000);
                }
                writeAll(master, reply);
                if (wasWaiting && !receiver.waitingForRequest()) {
                    bootAt.reset();
                }
            }
        }
        // After each signature the next is scheduled rebootEvery later, or never when that is 0.
        // With the defaults: 1300, then 4300, and so on, until a request arrives.
        if (bootAt && nowMs() >= *bootAt) {
            writeAll(master, receiver.powerOn());
            endHandled = false;
            bootAt = o.rebootEvery > 0 ? std::optional<std::int64_t>(nowMs() + o.rebootEvery) : std::nullopt;
        }
        report();
        if (receiver.transferEnded() && !endHandled) {
            endHandled = true;
            // Handles only the files received since the last transfer end; the first is
            // received_1.bin. stored advances even without --out.
            for (; stored < static_cast<int>(receiver.received().size()); ++stored) {
                const auto& f = receiver.received()[static_cast<std::size_t>(stored)];
                if (o.out) {
                    // The file is stored as its header followed by its body.
                    std::vector<std::uint8_t> whole(f.header.begin(), f.header.end());
                    whole.insert(whole.end(), f.body.begin(), f.body.end());
                    const auto path =
                        std::filesystem::path(*o.out) / ("received_" + std::to_string(stored + 1) + ".bin");
                    std::error_code ec;
                    // The error is ignored here; a missing directory then shows up as a failed
                    // write.
                    std::filesystem::create_directories(*o.out, ec);
                    if (core::AtomicFile::write(path, whole) == core::AtomicFile::Status::Ok) {
                        std::cerr << "receiver: stored " << path.string() << '\n';
                    } else {
                        std::cerr << "receiver: cannot store " << path.string() << '\n';
                    }
                }
            }
            if (o.once) {
                // 0 only when the emulator reports the transfer complete.
                exitCode = receiver.transferComplete() ? 0 : 1;
                // Let the last replies leave before the device goes away.
                ::usleep(300000);
                break;
            }
            // The receiver restarts: it signs in when the device is opened again, or after a while if the editor
            // keeps it open. A receiver told to fall silent stays silent.
            bootAt.reset();
            if (o.faults.silentAt.empty() && o.rebootEvery > 0) {
                bootAt = nowMs() + o.rebootEvery;
            }
        }
    }
    if (o.link) {
        std::error_code ec;
        std::filesystem::remove(*o.link, ec);
    }
    ::close(master);
    // Without --once, an interrupt ends with status 0. With --once, an interrupt before any
    // transfer ended leaves exitCode at 1.
    return o.once ? exitCode : 0;
}
