/*
 * Gathers report lines in one buffer and writes them to stdout in batches. frameStarts notes the
 * wake-up of a new scene's first frame and frame reports it, so frameStarts has to come first in
 * each frame.
 */
#include "app/desktop/timing_report.h"

#include <cstdio>
#include <ctime>

#include <fmt/format.h>

#include "app/desktop/frame_pacing.h"

namespace nb::desktop {

std::int64_t threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void TimingReport::line(const std::string& text, bool now) {
    pending_ += text;
    pending_ += '\n';
    // Urgent lines take everything gathered before them along, which keeps the output in order.
    if (now || pending_.size() > 2048) flush();
}

void TimingReport::flush() {
    if (pending_.empty()) return;
    std::fputs(pending_.c_str(), stdout);
    std::fflush(stdout);
    pending_.clear();
}

void TimingReport::shown() {
    if (!enabled_ || shownDone_) return;
    shownDone_ = true;
    line(fmt::format("timing shown {}", monotonicNs()), true);
}

void TimingReport::period(double seconds) {
    if (enabled_) line(fmt::format("timing period {}", std::int64_t(seconds * 1e9)), false);
}

void TimingReport::firstFrame(const std::string& quotedScene) {
    if (enabled_) line(fmt::format("timing first-frame {} {}", monotonicNs(), quotedScene), true);
}

void TimingReport::frameStarts(std::uint64_t loads, std::int64_t wakeNs) {
    // With load counts 1, 1, 2 the first call only records 1, the second returns here and the
    // third marks a new scene.
    if (loads == loads_) return;
    // The first load is the start-up one, before any frame.
    if (loads_ != 0 && newScene_ < 0) newScene_ = wakeNs;
    loads_ = loads;
}

void TimingReport::frame(std::int64_t wakeNs, std::int64_t doneNs, std::int64_t cpuNs) {
    if (!enabled_) return;
    // A negative newScene_ means none is waiting; resetting it below reports each load once.
    if (newScene_ >= 0) line(fmt::format("timing scene {}", newScene_), false);
    newScene_ = -1;
    line(fmt::format("timing frame {} {} {}", wakeNs, doneNs, cpuNs), false);
}

}  // namespace nb::desktop
