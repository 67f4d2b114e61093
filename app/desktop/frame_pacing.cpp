#include "app/desktop/frame_pacing.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

namespace nb::desktop {

std::int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double monotonicSeconds() { return double(monotonicNs()) * 1e-9; }

void sleepUntil(double deadline) {
    if (!(deadline > 0)) return;
    const auto ns = std::int64_t(deadline * 1e9);
    const timespec t{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

FramePacer::FramePacer(double period, double now, bool vsync)
    : period_(period), vsync_(vsync), lastTurn_(now), due_(now) {}

double FramePacer::deadline(Activity activity, double now, std::optional<double> wakeIn) const {
    switch (activity) {
        case Activity::Hidden: return now + kHiddenWake;
        case Activity::Busy: return due_;
        case Activity::Idle: break;
    }
    double wait = kIdleHeartbeat;
    if (wakeIn) wait = std::min(wait, *wakeIn);
    return now + wait;
}

int FramePacer::coarseWaitMs(double deadline, double now) {
    const double ms = (deadline - now - kPreciseMargin) * 1000;
    return ms >= 1 ? int(std::min(ms, 1e6)) : 0;
}

double FramePacer::startFrame(double now, Activity activity) {
    // At the display's rate the count goes on from the deadline, unless this frame is more than
    // a period late; after an idle or hidden wait, or under vsync, it starts from this frame.
    const bool onTime = activity == Activity::Busy && !vsync_ && now - due_ <= period_;
    due_ = (onTime ? due_ : now) + period_;
    const double dt = now - lastTurn_;
    lastTurn_ = now;
    return dt;
}

}  // namespace nb::desktop
