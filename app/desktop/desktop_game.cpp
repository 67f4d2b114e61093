#include "app/desktop/desktop_game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "ads/simulated_ad_service.h"
#include "app/sim/scenario.h"
#include "backends/sdl/damage.h"
#include "backends/sdl/data_dir.h"
#include "backends/sdl/icon.h"
#include "backends/sdl/keyboard_nav.h"
#include "backends/sdl/overlays.h"
#include "backends/sdl/png.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_painter.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/share_bridge.h"
#include "backends/sdl/ttf.h"
#include "engine/engine.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "store/memory_store.h"
#include "store/paths.h"
#include "store/sqlite_store.h"

namespace nb::desktop {

namespace {

using namespace nb::sdl;

constexpr Color kBars = Color::rgb(0x0b1024);   // the letterbox around the reference space
constexpr Color kStage = Color::rgb(0x243b6b);  // under the scene's own backdrop

std::int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double seconds() { return double(monotonicNs()) * 1e-9; }

class StdRandom final : public Random {
public:
    explicit StdRandom(std::uint32_t seed) : gen_(seed) {}
    std::int32_t range(std::int32_t lo, std::int32_t hi) override {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<std::int32_t>(lo, hi - 1)(gen_);
    }
    float range(float a, float b) override {
        if (a > b) std::swap(a, b);
        if (a == b) return a;
        // Both bounds included.
        return std::clamp(std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1))(gen_), a, b);
    }

private:
    std::mt19937 gen_;
};

class GameLog final : public Log {
public:
    explicit GameLog(bool verbose) : verbose_(verbose) {}
    void write(std::string_view line) override {
        if (verbose_) std::fprintf(stderr, "numblaze: log: %.*s\n", int(line.size()), line.data());
    }

private:
    bool verbose_;
};

bool setClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

// A question is being asked: its answers take input and game time runs, so its time bar
// moves every frame (also where the bar is hidden).
bool questionRunning(Engine& engine) {
    if (engine.timeScale() <= 0) return false;
    for (const char* name : {"Right", "Wrong"}) {
        GameObject* o = engine.find(name);
        if (!o || !o->activeInHierarchy()) continue;
        auto* t = o->get<TapTarget>();
        auto* b = o->get<Button>();
        if ((t && t->enabled) || (b && b->interactable)) return true;
    }
    return false;
}

std::string storePathFor(const Settings& s, std::string& failure) {
    if (!s.store.path.empty()) return s.store.path;
    try {
        return defaultStorePath();
    } catch (const StorePathError& e) {
        failure = e.what();
        return {};
    }
}

SimulatedAdOptions adOptions(const Settings& s) {
    SimulatedAdOptions o;
    o.testMode = s.ads.testMode;
    return o;
}

// Everything one run of the game needs, in the order it is made.
class Session {
public:
    Session(const CommandLine& options, const Settings& settings, const SceneRegistry& scenes)
        : options_(options),
          settings_(settings),
          scenes_(scenes),
          random_(options.seed ? *options.seed : std::random_device{}()),
          log_(options.verbose),
          android_([this](const ShareRequest& r) { sheet_.open(r); }),
          sheet_(setClipboard),
          ads_(adOptions(settings)) {}

    int run();

private:
    bool openStore();
    void makeEngine(int outputW, int outputH);
    int runWindow();
    int runScreenshot();
    int runScript(Engine*& engine);
    bool handle(const SDL_Event& e);  // true when the game or an overlay took it
    void handleKey(const SDL_KeyboardEvent& k);
    void pointer(Vec2 ref);
    void setHidden(bool hidden);
    void setFocused(bool focused);
    void afterFrame(Engine& engine);
    void compose(Engine& engine, DrawList& out) const;
    void render(const DrawList& list, const SDL_Rect* area = nullptr);  // area: only that part
    void present();
    void dumpLayout(Engine& engine);
    void toggleMute();
    std::string startScene() const {
        return options_.scene ? *options_.scene : std::string(kFirstScene);
    }

    const CommandLine& options_;
    const Settings& settings_;
    const SceneRegistry& scenes_;

    StdRandom random_;
    GameLog log_;
    NoticeBanner banner_;
    MuteButton mute_;
    FocusNavigator focus_;
    DesktopAndroidBridge android_;
    ShareSheet sheet_;
    bool sheetFocusShown_ = false;
    SdlAudio audio_;
    SimulatedAdService ads_;
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<scenario::Runner> runner_;  // --script: its headless game is the one shown

    SdlWindow window_;
    std::unique_ptr<SdlPainter> painter_;
    DrawList shown_, next_;
    bool dirty_ = true;
    bool hidden_ = false;
    bool focusLost_ = false;
    bool paused_ = false;
    bool quit_ = false;
    bool firstFrame_ = true;
    bool shownReported_ = false;
    std::string layout_;  // last layout printed by --dump-layout
};

bool Session::openStore() {
    std::string failure;
    const std::string path = storePathFor(settings_, failure);
    if (path.empty()) {
        const std::string text = "Progress is not being saved: " + failure;
        std::fprintf(stderr, "numblaze: %s\n", text.c_str());
        banner_.push(text);
        store_ = std::make_unique<MemoryStore>();
        return true;
    }
    SqliteStoreOptions o;
    o.onNotice = [this](const StoreNotice& n) {
        std::fprintf(stderr, "numblaze: %s\n", n.text.c_str());
        banner_.push(n.text);
    };
    store_ = std::make_unique<SqliteStore>(path, std::move(o));
    return true;
}

void Session::makeEngine(int outputW, int outputH) {
    PlatformInfo info;
    info.android = options_.android;
    info.screenWidth = outputW;
    info.screenHeight = outputH;
    engine_ = std::make_unique<Engine>(EngineDeps{*store_, ads_, android_, random_, log_, audio_},
                                       scenes_, settings_.gameConfig(), info);
    engine_->tweens().setInstant(settings_.game.reducedMotion);
}

int Session::run() {
    audio_.setMuted(settings_.game.mute || options_.mute);
    mute_.setMuted(audio_.muted());
    if (!options_.script && !scenes_.find(startScene())) {
        std::string names;
        for (auto& n : scenes_.names()) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "numblaze: no scene named \"%s\" (scenes: %s)\n", startScene().c_str(),
                     names.empty() ? "none" : names.c_str());
        return options_.scene ? kExitBadConfig : kExitFailed;
    }
    return options_.screenshot ? runScreenshot() : runWindow();
}

// ---------------------------------------------------------------------------------------------
// Input

void Session::pointer(Vec2 p) {
    focus_.hide();
    sheetFocusShown_ = false;
    if (sheet_.isOpen()) {
        sheet_.handlePointer(p);
        return;
    }
    if (banner_.visible() && banner_.rect().contains(p)) {
        banner_.dismiss();
        return;
    }
    if (mute_.rect().contains(p)) {
        toggleMute();
        return;
    }
    if (ads_.handlePointer(p)) return;
    if (window_.viewport().contains(p)) engine_->pointerTap(p);
}

void Session::toggleMute() {
    audio_.setMuted(!audio_.muted());
    mute_.setMuted(audio_.muted());
    if (!audio_.muted()) audio_.play(std::string("tap"));
}

void Session::handleKey(const SDL_KeyboardEvent& k) {
    const SDL_Keycode key = k.keysym.sym;
    const bool repeat = k.repeat != 0;
    const bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    Engine& e = *engine_;

    if (key == SDLK_ESCAPE && !repeat) {
        // The backend's own sheet and notice close first, as a phone's back key closes dialogs.
        if (sheet_.isOpen()) sheet_.close();
        else if (banner_.visible()) banner_.dismiss();
        else if (!options_.android) return;  // on the desktop Escape is nothing
        else if (!ads_.handleBack()) e.pressBack();
        return;
    }
    if (key == SDLK_m && !repeat) {
        toggleMute();
        return;
    }
    if (sheet_.isOpen()) {
        if (key == SDLK_TAB || key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT) {
            if (sheetFocusShown_) sheet_.moveFocus();
            sheetFocusShown_ = true;
        } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) && !repeat) {
            if (sheetFocusShown_) sheet_.press(sheet_.focus());
            else sheetFocusShown_ = true;
        }
        return;
    }
    if (ads_.blocksInput()) return;
    const bool answers = hasAnswers(e);
    switch (key) {
        case SDLK_1: case SDLK_KP_1:
            if (!repeat) answer(e, AnswerSide::Left);
            return;
        case SDLK_2: case SDLK_KP_2:
            if (!repeat) answer(e, AnswerSide::Right);
            return;
        case SDLK_LEFT:
            if (answers) { if (!repeat) answer(e, AnswerSide::Left); }
            else focus_.move(e, Move::Left);
            return;
        case SDLK_RIGHT:
            if (answers) { if (!repeat) answer(e, AnswerSide::Right); }
            else focus_.move(e, Move::Right);
            return;
        case SDLK_UP: focus_.move(e, Move::Up); return;
        case SDLK_DOWN: focus_.move(e, Move::Down); return;
        case SDLK_TAB: focus_.move(e, shift ? Move::Previous : Move::Next); return;
        case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE:
            if (!repeat) focus_.press(e);
            return;
        default: return;
    }
}

void Session::setHidden(bool hidden) {
    hidden_ = hidden;
    dirty_ = true;
    const bool paused = hidden_ || focusLost_;
    if (paused != paused_) {
        paused_ = paused;
        engine_->setPaused(paused);
    }
}

void Session::setFocused(bool focused) {
    focusLost_ = !focused;
    setHidden(hidden_);
}

bool Session::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: quit_ = true; return true;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; their own finger events count instead.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
            pointer(window_.viewport().windowToRef(float(ev.button.x), float(ev.button.y)));
            return true;
        case SDL_FINGERDOWN:
            pointer(window_.viewport().touchToRef(ev.tfinger.x, ev.tfinger.y));
            return true;
        case SDL_KEYDOWN: handleKey(ev.key); return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (painter_) painter_->resetDevice();
            dirty_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (ev.window.windowID != window_.id()) return false;
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                    if (options_.reportTiming && !shownReported_) {
                        shownReported_ = true;
                        std::printf("timing shown %lld\n", static_cast<long long>(monotonicNs()));
                        std::fflush(stdout);
                    }
                    setHidden(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: setHidden(false); break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED: setHidden(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: setFocused(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: setFocused(true); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    window_.updateViewport();
                    engine_->platform().screenWidth = window_.viewport().outputW;
                    engine_->platform().screenHeight = window_.viewport().outputH;
                    dirty_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: dirty_ = true; break;
                default: return false;
            }
            return true;
        default: return false;  // mouse motion and the like: no frame for them
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Session::afterFrame(Engine& engine) {
    mute_.place(inputRects(engine));
    focus_.refresh(engine);
    if (!sheet_.isOpen()) sheetFocusShown_ = false;
}

void Session::compose(Engine& engine, DrawList& out) const {
    out = engine.drawList();
    if (&engine == engine_.get()) ads_.appendOverlay(out);
    // A notice lies over the corner the speaker may use; it goes first until dismissed.
    if (!banner_.visible() || !banner_.rect().overlaps(mute_.rect())) mute_.append(out, false);
    banner_.append(out);
    if (!sheet_.isOpen() && !ads_.blocksInput()) focus_.append(engine, out);
    sheet_.append(out, sheetFocusShown_);
}

void Session::render(const DrawList& list, const SDL_Rect* area) {
    SDL_Renderer* r = window_.renderer();
    const Viewport& v = window_.viewport();
    painter_->setViewport(v);
    SDL_RenderSetClipRect(r, area);
    painter_->clear(kBars, kStage);
    // Nothing of the game spills into the letterbox bars.
    SDL_Rect stage{int(std::lround(v.px(0))), int(std::lround(v.py(0))), int(std::lround(kRefWidth * v.scale)),
                   int(std::lround(kRefHeight * v.scale))};
    SDL_Rect clip = stage;
    if (area && !SDL_IntersectRect(area, &stage, &clip)) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    SDL_RenderSetClipRect(r, &clip);
    paint(list, *painter_);
    SDL_RenderSetClipRect(r, nullptr);
}

// Shows next_. SDL's software renderer keeps its picture between presents, so there only what
// changed is painted and sent to the window; a GPU renderer draws the whole frame.
void Session::present() {
    SDL_Renderer* r = window_.renderer();
    const Viewport& v = window_.viewport();
    if (window_.software() && !dirty_) {
        auto d = damage(shown_, next_, [this](const DrawCmd& c) { return painter_->bounds(c); });
        if (!d) return;
        SDL_Rect clip{std::max(d->x0, 0), std::max(d->y0, 0), 0, 0};
        clip.w = std::min(d->x1, v.outputW) - clip.x;
        clip.h = std::min(d->y1, v.outputH) - clip.y;
        if (clip.w <= 0 || clip.h <= 0) return;
        if (clip.w * clip.h < v.outputW * v.outputH / 2) {
            render(next_, &clip);
            SDL_RenderFlush(r);
            SDL_UpdateWindowSurfaceRects(window_.window(), &clip, 1);
            return;
        }
    }
    render(next_);
    SDL_RenderPresent(r);
}

void Session::dumpLayout(Engine& engine) {
    const Viewport& v = window_.viewport();
    std::ostringstream s;
    s << "layout " << quoted(engine.sceneName()) << " window " << v.windowW << "x" << v.windowH << "\n";
    auto line = [&](const char* kind, const RefRect& r, bool reachable, const std::string& name) {
        const Vec2 c = v.refToWindow(r.center());
        const Vec2 size = {r.w * v.scale * v.windowW / v.outputW, r.h * v.scale * v.windowH / v.outputH};
        s << fmt::format("input {} {} {:.0f} {:.0f} {:.0f} {:.0f} {}\n", kind,
                         reachable ? "reachable" : "covered", c.x, c.y, size.x, size.y, quoted(name));
    };
    for (GameObject* o : engine.sceneObjects()) {
        if (!o->activeInHierarchy()) continue;
        auto* b = o->get<Button>();
        auto* t = o->get<TapTarget>();
        if (!(b && b->interactable) && !(t && t->enabled)) continue;
        const RefRect r = referenceRect(engine, *o);
        line(b ? "button" : "tap", r, engine.hitTest(r.center()) == o, o->name());
    }
    line("overlay", mute_.rect(), true, audio_.muted() ? "sound-off" : "sound-on");
    if (sheet_.isOpen()) {
        line("overlay", sheet_.copyRect(), true, "share-copy");
        line("overlay", sheet_.closeRect(), true, "share-close");
    }
    if (banner_.visible()) line("overlay", banner_.closeRect(), true, "notice-close");
    s << "end\n";
    if (s.str() == layout_) return;
    layout_ = s.str();
    std::fputs(layout_.c_str(), stdout);
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------------------------

int Session::runWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "numblaze: cannot start SDL: %s\n", SDL_GetError());
        return kExitFailed;
    }
    WindowOptions wo;
    wo.width = settings_.window.width;
    wo.height = settings_.window.height;
    wo.software = options_.software;
    std::string error;
    if (!window_.open(wo, error)) {
        std::fprintf(stderr, "numblaze: %s\n", error.c_str());
        SDL_Quit();
        return kExitFailed;
    }
    window_.show();
    if (Image8 icon = renderIcon(64); !icon.rgba.empty()) {
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.w, icon.h, 32,
                                                                icon.w * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(window_.window(), s);
            SDL_FreeSurface(s);
        }
    }
    painter_ = std::make_unique<SdlPainter>(window_.renderer());
    openStore();
    makeEngine(window_.viewport().outputW, window_.viewport().outputH);
    engine_->loadNow(startScene());

    const double period = window_.refreshPeriod();
    double lastTurn = seconds(), frameStart = lastTurn - period;
    bool busy = true;
    bool audioOpened = false;
    while (!quit_) {
        // Until the next frame is due: while something moves, one display refresh after the
        // last frame (input waits for it); while nothing does, until input that the game takes,
        // the ad service's next change, or a slow heartbeat for game code that counts time
        // without showing it.
        double deadline;
        if (hidden_) {
            deadline = seconds() + 1.0;
        } else if (busy) {
            deadline = frameStart + period;
        } else {
            double wait = 0.25;
            if (auto w = ads_.wakeIn()) wait = std::min(wait, *w);
            deadline = seconds() + wait;
        }
        bool input = false;
        const bool wasHidden = hidden_;
        for (;;) {
            const int timeoutMs = int(std::ceil((deadline - seconds()) * 1000));
            SDL_Event ev;
            const bool got = timeoutMs > 0 ? SDL_WaitEventTimeout(&ev, timeoutMs) != 0 : SDL_PollEvent(&ev) != 0;
            if (got) {
                input = handle(ev) || input;
                while (!quit_ && SDL_PollEvent(&ev)) input = handle(ev) || input;
            }
            if (quit_ || timeoutMs <= 0 || hidden_ != wasHidden || (input && !busy && !hidden_)) break;
        }
        if (quit_) break;
        const double now = seconds();
        if (hidden_) {
            lastTurn = now;  // no catching up on the time spent hidden
            continue;
        }
        frameStart = now;
        const double dt = now - lastTurn;
        lastTurn = now;
        ads_.tick(dt);
        engine_->frame(dt);
        audio_.idle();
        if (engine_->quitRequested()) break;
        afterFrame(*engine_);
        compose(*engine_, next_);
        const bool changed = dirty_ || !sameList(next_, shown_);
        if (changed) {
            present();
            painter_->endFrame();
            shown_.swap(next_);
            dirty_ = false;
            if (firstFrame_) {
                firstFrame_ = false;
                if (options_.reportTiming) {
                    std::printf("timing first-frame %lld %s\n", static_cast<long long>(monotonicNs()),
                                quoted(engine_->sceneName()).c_str());
                    std::fflush(stdout);
                }
            }
        }
        if (options_.dumpLayout) dumpLayout(*engine_);
        if (!audioOpened) {
            // After the first frame is up, so the window is not kept waiting for a sound device.
            audioOpened = true;
            audio_.open();
        }
        busy = changed || engine_->animating() || ads_.needsRedraw() || questionRunning(*engine_);
    }
    engine_.reset();
    audio_.close();
    painter_.reset();
    ttf::unload();
    window_.close();
    SDL_Quit();
    return kExitOk;
}

int Session::runScript(Engine*& engine) {
    std::ifstream in(*options_.script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "numblaze: cannot read the script %s\n", options_.script->c_str());
        return kExitBadConfig;
    }
    std::stringstream text;
    text << in.rdbuf();
    const scenario::ParseResult parsed = scenario::parse(text.str());
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", options_.script->c_str(), parsed.error->line,
                     parsed.error->message.c_str());
        return scenario::kExitScriptError;
    }
    HarnessOptions ho;
    ho.android = options_.android;
    ho.config = settings_.gameConfig();
    runner_ = std::make_unique<scenario::Runner>(scenes_, std::cout, ho);
    if (options_.seed) runner_->harness().random().seed(*options_.seed);
    runner_->harness().engine().tweens().setInstant(settings_.game.reducedMotion);
    const scenario::Outcome out = runner_->run(parsed.commands);
    std::cout.flush();
    if (out.code != scenario::kExitOk) {
        std::fprintf(stderr, "%s:%d: %s\n", options_.script->c_str(), out.line, out.message.c_str());
        return out.code;
    }
    Harness& h = runner_->harness();
    if (h.engine().sceneName().empty()) {
        if (!h.engine().sceneExists(startScene())) {
            std::fprintf(stderr, "numblaze: the script loaded no scene and there is no scene \"%s\"\n",
                         startScene().c_str());
            return kExitBadConfig;
        }
        h.load(startScene());
    }
    engine = &h.engine();
    return kExitOk;
}

int Session::runScreenshot() {
    // No display needed: SDL's offscreen driver and the software renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "numblaze: cannot start SDL: %s\n", SDL_GetError());
        return kExitFailed;
    }
    WindowOptions wo;
    wo.width = settings_.window.width;
    wo.height = settings_.window.height;
    wo.software = true;
    std::string error;
    if (!window_.open(wo, error)) {
        std::fprintf(stderr, "numblaze: %s\n", error.c_str());
        SDL_Quit();
        return kExitFailed;
    }
    painter_ = std::make_unique<SdlPainter>(window_.renderer());
    Engine* engine = nullptr;
    int frames = options_.frames.value_or(kDefaultScreenshotFrames);
    if (options_.script) {
        if (int code = runScript(engine); code != kExitOk) {
            SDL_Quit();
            return code;
        }
        // A script leaves the game where it wants it: one frame to draw it, unless asked.
        frames = options_.frames.value_or(1);
        for (int i = 0; i < frames; ++i) engine->frame(1.0 / 60);
    } else {
        openStore();
        makeEngine(window_.viewport().outputW, window_.viewport().outputH);
        engine = engine_.get();
        engine->loadNow(startScene());
        for (int i = 0; i < frames; ++i) {
            ads_.tick(1.0 / 60);
            engine->frame(1.0 / 60);
        }
    }
    afterFrame(*engine);
    compose(*engine, next_);
    render(next_);
    Image8 img;
    int code = kExitOk;
    if (!window_.readPixels(img.rgba, img.w, img.h)) {
        std::fprintf(stderr, "numblaze: cannot read the frame back: %s\n", SDL_GetError());
        code = kExitFailed;
    } else if (!writePng(*options_.screenshot, img, error)) {
        std::fprintf(stderr, "numblaze: cannot write the screenshot: %s\n", error.c_str());
        code = kExitFailed;
    }
    if (options_.dumpLayout) dumpLayout(*engine);
    engine_.reset();
    runner_.reset();
    painter_.reset();
    ttf::unload();
    window_.close();
    SDL_Quit();
    return code;
}

}  // namespace

int play(const CommandLine& options, const Settings& settings, const SceneRegistry& scenes) {
    Session session(options, settings, scenes);
    return session.run();
}

int runGame(const std::string& program, const std::vector<std::string>& args,
            const SceneRegistry& scenes) {
    const CommandLineResult cl = parseCommandLine(args);
    if (!cl.ok()) {
        std::fprintf(stderr, "numblaze: %s (see %s --help)\n", cl.error.c_str(), program.c_str());
        return kExitBadConfig;
    }
    if (cl.options.help) {
        std::fputs(usage(program).c_str(), stdout);
        return kExitOk;
    }
    if (cl.options.version) {
        std::printf("%s\n", versionLine().c_str());
        return kExitOk;
    }
    std::string path;
    if (cl.options.settingsFile) {
        path = *cl.options.settingsFile;
    } else {
        path = defaultSettingsPath([](const char* n) -> const char* { return std::getenv(n); });
    }
    SettingsResult settings;
    if (!path.empty()) settings = loadSettingsFile(path, cl.options.settingsFile.has_value());
    if (!settings.ok()) {
        std::fprintf(stderr, "numblaze: %s\n", settings.error->text().c_str());
        std::fprintf(stderr, "numblaze: the game does not start with settings it cannot read; "
                             "fix the file or remove it to use the defaults\n");
        return kExitBadConfig;
    }
    Settings s = settings.settings;
    if (cl.options.storePath) s.store.path = *cl.options.storePath;
    if (cl.options.mute) s.game.mute = true;
    if (const sdl::DataDir& data = sdl::dataDir(); data.path.empty()) {
        std::fprintf(stderr, "numblaze: %s; reinstall the game\n", data.error.c_str());
        return kExitFailed;
    }
    return play(cl.options, s, scenes);
}

}  // namespace nb::desktop
