#pragma once

#include <cstdint>

namespace orbedit::link {

// Time as the link sees it. Tests inject a clock that moves only when the link pauses or idles, so time-outs are
// reached without sleeping.
class LinkClock {
public:
    virtual ~LinkClock() = default;
    // Wall-clock time in milliseconds since the epoch.
    virtual std::int64_t nowMs() = 0;
    virtual void sleepMs(int ms) = 0;
    // Called between two polls of a wait.
    virtual void idle() = 0;
};

class SystemClock : public LinkClock {
public:
    std::int64_t nowMs() override;
    void sleepMs(int ms) override;
    // A short sleep keeps the polling loop off the processor.
    void idle() override;
};

// Moves only when asked: sleeping advances it by the pause, idling by a fixed step.
class ManualClock : public LinkClock {
public:
    explicit ManualClock(std::int64_t startMs = 1'700'000'000'000, int idleStepMs = 10)
        : m_now(startMs), m_idleStep(idleStepMs) {}
    std::int64_t nowMs() override { return m_now; }
    void sleepMs(int ms) override { m_now += ms; }
    void idle() override { m_now += m_idleStep; }
    void advance(std::int64_t ms) { m_now += ms; }

private:
    std::int64_t m_now;
    int m_idleStep;
};

} // namespace orbedit::link
