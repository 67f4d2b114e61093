#include "app/desktop/timing_report.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/desktop/frame_pacing.h"

namespace nb::desktop {

void TimingReport::line(const std::string& text, bool now) {
    pending_ += text;
    pending_ += '\n';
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

void TimingReport::sceneLoaded(std::uint64_t loads) {
    if (loads == loads_) return;
    // The first load is the start-up one, before any frame.
    if (enabled_ && loads_ != 0) line(fmt::format("timing scene {}", monotonicNs()), false);
    loads_ = loads;
}

void TimingReport::frame(std::int64_t wakeNs, std::int64_t doneNs) {
    if (enabled_) line(fmt::format("timing frame {} {}", wakeNs, doneNs), false);
}

}  // namespace nb::desktop
