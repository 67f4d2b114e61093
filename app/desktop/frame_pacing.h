#pragma once
// When the window loop runs its next frame, how it waits for it, and how much time that frame
// covers. While something moves, frames come once per display refresh: each deadline one
// period after the last deadline, not after the (always a little late) wake-up, so frames do
// not drift late; a frame late by more than a period starts a new count from itself instead of
// chasing the ones it missed. Where the present waits for the display (vsync), the present
// paces the loop and the deadline follows the frame's start. While nothing moves, the next
// frame waits for input the game takes, the ad service's next change or a slow heartbeat for
// game code that counts time without showing it; while hidden, rarely, and the time spent
// hidden is not caught up on.
//
// Waiting: the coarse part waits for events (input still wakes the loop), to within
// kPreciseMargin of the deadline; the rest is a precise sleep on the monotonic clock.
#include <cstdint>
#include <optional>

namespace nb::desktop {

// The monotonic clock, in nanoseconds and in seconds.
std::int64_t monotonicNs();
double monotonicSeconds();
// Sleeps until `deadline` (monotonic seconds), to well under a millisecond.
void sleepUntil(double deadline);

enum class Activity {
    Busy,    // something moves or the screen changed: frames at the display's rate
    Idle,    // nothing moves: a frame when something happens
    Hidden,  // minimised or hidden: no frames
};

class FramePacer {
public:
    static constexpr double kIdleHeartbeat = 0.25;    // seconds between idle frames at most
    static constexpr double kHiddenWake = 1.0;        // seconds between looks while hidden
    static constexpr double kPreciseMargin = 0.0015;  // the last part of a wait, slept precisely

    // `period`: seconds per display refresh; `vsync`: the present waits for the display. The
    // first frame is due at `now`.
    FramePacer(double period, double now, bool vsync = false);

    // When the next frame is due (a time on the same clock as `now`). `wakeIn`: seconds until
    // something outside the game changes on its own, if anything will.
    double deadline(Activity activity, double now, std::optional<double> wakeIn) const;
    // Whether input that arrives while waiting should start the frame at once.
    static bool inputStartsFrame(Activity activity) { return activity == Activity::Idle; }
    // Whole milliseconds to wait for events before `deadline`, leaving the last
    // kPreciseMargin or more to sleepUntil(); 0 means stop waiting for events.
    static int coarseWaitMs(double deadline, double now);
    // Whether the end of the wait is slept precisely: only frames at the display's rate care.
    static bool preciseEnd(Activity activity) { return activity == Activity::Busy; }

    // A frame starts at `now` after a wait for `activity`: returns the seconds it covers.
    double startFrame(double now, Activity activity);
    // The loop looked while hidden at `now`: that time is not handed to the next frame.
    void skipHidden(double now) { lastTurn_ = now; }

private:
    double period_;
    bool vsync_;
    double lastTurn_;  // when the last frame started
    double due_;       // when the next frame at the display's rate is due
};

}  // namespace nb::desktop
