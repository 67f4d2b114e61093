// What putting one frame on the window costs on SDL's software renderer at 450 x 800, on the
// frames of a real question: the 1.3 s fade-in (a translucent panel over the whole stage) and
// the time bar draining after it. "Layered" is the game's way (the picture under the panel kept
// apart, only what changed sent); "Whole" paints and sends every frame in full, for comparison.
// SDL's dummy video driver: the cost of the X server's copy is not in these figures
// (scripts/bench-desktop.sh measures the real window). Counters: the slowest frame, in ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/desktop/presenter.h"
#include "backends/sdl/ttf.h"
#include "harness/harness.h"
#include "scenes/registry.h"

namespace nb {
namespace {

struct Frames {
    std::vector<DrawList> fade, bar, all;
};

// The draw lists of a question's first 4.5 s, frame by frame at 60 Hz.
const Frames& questionFrames() {
    static const Frames frames = [] {
        static SceneRegistry scenes;
        registerGameScenes(scenes);
        Harness h(scenes);
        h.store().setInt("tutorial", 1);  // the clock runs at once
        h.load("Add");
        Frames f;
        for (int i = 0; i < 270; ++i) {
            h.frame();
            const DrawList& list = h.engine().drawList();
            const bool fading = std::any_of(list.begin(), list.end(), [](const DrawCmd& c) {
                return c.w >= kRefWidth && c.h >= kRefHeight && c.color.a > 0 && c.color.a < 1;
            });
            (fading ? f.fade : f.bar).push_back(list);
            f.all.push_back(list);
        }
        return f;
    }();
    return frames;
}

class Window {
public:
    Window() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
        sdl::WindowOptions o;
        o.software = true;
        std::string error;
        ok_ = window_.open(o, error);
        if (ok_) presenter_ = std::make_unique<desktop::Presenter>(window_);
    }
    ~Window() {
        presenter_.reset();
        sdl::ttf::unload();
        window_.close();
        SDL_Quit();
    }
    bool ok() const { return ok_; }
    desktop::Presenter& presenter() { return *presenter_; }
    sdl::SdlWindow& window() { return window_; }

private:
    sdl::SdlWindow window_;
    std::unique_ptr<desktop::Presenter> presenter_;
    bool ok_ = false;
};

template <class Show>
void run(benchmark::State& state, const std::vector<DrawList>& frames, Show show) {
    Window w;
    if (!w.ok() || frames.empty()) {
        state.SkipWithError("no offscreen window or no frames");
        return;
    }
    // The first frame paints everything; it is a scene's first, not one of these.
    w.presenter().next() = frames.front();
    show(w);
    std::size_t i = 1, slowestAt = 0;
    double slowest = 0;
    for (auto _ : state) {
        w.presenter().next() = frames[i % frames.size()];
        const auto t0 = std::chrono::steady_clock::now();
        show(w);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (ms > slowest) {
            slowest = ms;
            slowestAt = i % frames.size();
        }
        ++i;
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_frame"] = double(slowestAt);
}

void layered(Window& w) { w.presenter().show(); }
void whole(Window& w) {
    w.presenter().render(w.presenter().next());
    SDL_RenderPresent(w.window().renderer());
}

void BM_FadeFrame_Layered(benchmark::State& s) { run(s, questionFrames().fade, layered); }
void BM_FadeFrame_Whole(benchmark::State& s) { run(s, questionFrames().fade, whole); }
void BM_BarFrame_Layered(benchmark::State& s) { run(s, questionFrames().bar, layered); }
void BM_BarFrame_Whole(benchmark::State& s) { run(s, questionFrames().bar, whole); }
// The question's frames in order, the fade's end and the bar's start included.
void BM_QuestionFrames_Layered(benchmark::State& s) { run(s, questionFrames().all, layered); }
BENCHMARK(BM_QuestionFrames_Layered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeFrame_Layered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeFrame_Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarFrame_Layered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarFrame_Whole)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nb
