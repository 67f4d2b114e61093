#pragma once
// --report-timing: when the window was shown and the first frame presented, the frame period,
// every scene load and every presented frame's work (wake-up to present returned), as
// "timing ..." lines on stdout on the monotonic clock, for scripts/bench-desktop.sh. Frame
// lines are gathered and written a few at a time, so the report costs the loop next to nothing.
#include <cstdint>
#include <string>

namespace nb::desktop {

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
    void sceneLoaded(std::uint64_t loads);              // call after each frame; reports changes
    void frame(std::int64_t wakeNs, std::int64_t doneNs);
    void flush();

private:
    void line(const std::string& text, bool now);

    bool enabled_;
    bool shownDone_ = false;
    std::uint64_t loads_ = 0;
    std::string pending_;
};

}  // namespace nb::desktop
