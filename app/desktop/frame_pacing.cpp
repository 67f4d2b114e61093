#include "app/desktop/frame_pacing.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace nb::desktop {

std::int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double monotonicSeconds() { return double(monotonicNs()) * 1e-9; }

FramePacer::FramePacer(double period, double now) : period_(period), lastTurn_(now), frameStart_(now - period) {}

double FramePacer::deadline(Activity activity, double now, std::optional<double> wakeIn) const {
    switch (activity) {
        case Activity::Hidden: return now + kHiddenWake;
        case Activity::Busy: return frameStart_ + period_;
        case Activity::Idle: break;
    }
    double wait = kIdleHeartbeat;
    if (wakeIn) wait = std::min(wait, *wakeIn);
    return now + wait;
}

int FramePacer::waitMs(double deadline, double now) { return int(std::ceil((deadline - now) * 1000)); }

double FramePacer::startFrame(double now) {
    frameStart_ = now;
    const double dt = now - lastTurn_;
    lastTurn_ = now;
    return dt;
}

}  // namespace nb::desktop
