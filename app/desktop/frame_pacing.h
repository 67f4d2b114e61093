#pragma once
// When the window loop runs its next frame, and how much time that frame covers. While
// something moves, one display refresh after the last frame (input waits for it); while nothing
// does, until input the game takes, the ad service's next change or a slow heartbeat for game
// code that counts time without showing it; while hidden, rarely, and the time spent hidden is
// not caught up on.
#include <cstdint>
#include <optional>

namespace nb::desktop {

// The monotonic clock, in nanoseconds and in seconds.
std::int64_t monotonicNs();
double monotonicSeconds();

enum class Activity {
    Busy,    // something moves or the screen changed: frames at the display's rate
    Idle,    // nothing moves: a frame when something happens
    Hidden,  // minimised or hidden: no frames
};

class FramePacer {
public:
    static constexpr double kIdleHeartbeat = 0.25;  // seconds between idle frames at most
    static constexpr double kHiddenWake = 1.0;      // seconds between looks while hidden

    // `period`: seconds per display refresh. The first frame is due at `now`.
    FramePacer(double period, double now);

    // When the next frame is due (a time on the same clock as `now`). `wakeIn`: seconds until
    // something outside the game changes on its own, if anything will.
    double deadline(Activity activity, double now, std::optional<double> wakeIn) const;
    // Whether input that arrives while waiting should start the frame at once.
    static bool inputStartsFrame(Activity activity) { return activity == Activity::Idle; }
    // Milliseconds to wait for events until `deadline`; 0 or less means poll and go on.
    static int waitMs(double deadline, double now);

    // A frame starts at `now`: returns the seconds it covers.
    double startFrame(double now);
    // The loop looked while hidden at `now`: that time is not handed to the next frame.
    void skipHidden(double now) { lastTurn_ = now; }

private:
    double period_;
    double lastTurn_;
    double frameStart_;
};

}  // namespace nb::desktop
