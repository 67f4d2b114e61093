#pragma once
// --report-timing: when the window was shown and the first frame presented, the frame period,
// every scene load and every presented frame's work (wake-up to present returned, and the
// main thread's CPU time in between), as "timing ..." lines on stdout on the monotonic clock,
// for scripts/bench-desktop.sh. Frame lines are gathered and written a few at a time, so the
// report costs the loop next to nothing.
#include <cstdint>
#include <string>

namespace nb::desktop {

// CPU time of the calling thread, in nanoseconds.
std::int64_t threadCpuNs();

class TimingReport {
public:
    explicit TimingReport(bool enabled) : enabled_(enabled) {}
    ~TimingReport() { flush(); }
    TimingReport(const TimingReport&) = delete;
    TimingReport& operator=(const TimingReport&) = delete;

    bool enabled() const { return enabled_; }
    void shown();                                       // once, the first time the window shows
    void period(double seconds);
    void firstFrame(const std::string& quotedScene);
    // A frame starts with `loads` scenes built so far: the first frame of a new scene is
    // reported as a scene load (a load takes effect at the end of the frame asking for it).
    void frameStarts(std::uint64_t loads, std::int64_t wakeNs);
    void frame(std::int64_t wakeNs, std::int64_t doneNs, std::int64_t cpuNs);
    void flush();

private:
    void line(const std::string& text, bool now);

    bool enabled_;
    bool shownDone_ = false;
    std::uint64_t loads_ = 0;
    std::int64_t newScene_ = -1;  // wake-up of the first frame of a new scene, until it presents
    std::string pending_;
};

}  // namespace nb::desktop
