/*
 * Real time for the link: wall-clock milliseconds from the system clock, blocking sleeps on the
 * calling thread, and a one-millisecond pause between polls.
 */
#include "link/LinkClock.h"

#include <chrono>
#include <thread>

namespace orbedit::link {

std::int64_t SystemClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SystemClock::idle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace orbedit::link
