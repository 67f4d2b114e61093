#pragma once
// Small scenes and a recording page for the browser backend's tests.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/web/web_game.h"
#include "game/extras/socioshare.h"
#include "harness/harness.h"
#include "store/memory_store.h"

namespace nb::web::test {

// Counts what the scene's inputs called.
class Probe final : public Behaviour {
public:
    Probe() {
        expose("RightClicked", [this] { calls.push_back("right"); });
        expose("WrongClicked", [this] { calls.push_back("wrong"); });
        expose("PressA", [this] { calls.push_back("a"); });
        expose("PressB", [this] { calls.push_back("b"); });
        expose("PressC", [this] { calls.push_back("c"); });
        expose("Sound", [this] {
            ctx().audio.play(*gameObject().get<AudioSource>());
        });
    }
    std::string_view className() const override { return "Probe"; }
    void onApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    std::vector<std::string> calls;
};

inline GameObject& rect(SceneBuilder& b, const char* name, Vec2 centre, Vec2 size) {
    GameObject& o = b.object(name);
    o.setPosition({centre.x, centre.y, 0});
    o.setSize(size);
    Image& img = o.add<Image>();
    img.shape = Shape::Rounded;
    img.radius = 16;
    return o;
}

// "Quiz": the answer pair (tap targets, "Wrong" on the left) and three buttons:
//   A and B on one row, C below; a panel "Cover" over C, inactive until a test shows it.
// "Share": a share button wired to the game's own share behaviour.
inline SceneRegistry testScenes() {
    SceneRegistry r;
    r.add("Quiz", [](SceneBuilder& b) {
        GameObject& host = b.object("Probe");
        Probe& p = host.add<Probe>();
        host.add<AudioSource>().clip = "tap";
        GameObject& wrong = rect(b, "Wrong", {180, 800}, {240, 160});
        bindTap(wrong.add<TapTarget>(), p, "WrongClicked");
        GameObject& right = rect(b, "Right", {540, 800}, {240, 160});
        bindTap(right.add<TapTarget>(), p, "RightClicked");
        bindClick(rect(b, "A", {180, 300}, {200, 100}).add<Button>(), p, "PressA");
        bindClick(rect(b, "B", {540, 305}, {200, 100}).add<Button>(), p, "PressB");
        bindClick(rect(b, "C", {360, 1050}, {300, 100}).add<Button>(), p, "PressC");
        rect(b, "Cover", {360, 1050}, {400, 200}).setActive(false);
    });
    r.add("Buttons", [](SceneBuilder& b) {
        GameObject& host = b.object("Probe");
        Probe& p = host.add<Probe>();
        bindClick(rect(b, "A", {180, 300}, {200, 100}).add<Button>(), p, "PressA");
        bindClick(rect(b, "B", {540, 300}, {200, 100}).add<Button>(), p, "PressB");
        bindClick(rect(b, "C", {360, 600}, {300, 100}).add<Button>(), p, "PressC");
    });
    // "Later": a label whose text a call 0.5 s after the start changes.
    r.add("Later", [](SceneBuilder& b) {
        struct Later final : Behaviour {
            Later() {
                expose("Change", [this] { gameObject().get<Text>()->text = "after"; });
            }
            std::string_view className() const override { return "Later"; }
            void start() override { ctx().scheduler.invoke(*this, "Change", 0.5f); }
        };
        GameObject& o = b.object("label");
        o.setPosition({360, 640, 0});
        o.setSize({300, 80});
        o.add<Text>().text = "before";
        o.add<Later>();
    });
    r.add("Share", [](SceneBuilder& b) {
        GameObject& o = b.object("socioshare");
        socioshare& s = o.add<socioshare>();
        bindClick(rect(b, "OnAndroidTextSharingClick", {360, 640}, {300, 100}).add<Button>(), s,
                  "OnAndroidTextSharingClick");
    });
    return r;
}

// The page's canvases, recorded and, with `raster` on, painted in float RGBA pixels: every
// primitive fills its box (a text the box textBox gives it, which runs wider than the
// command's for a long text) with its colour blended over, inside the band and the stage. The
// top canvas starts transparent and keeps its colours premultiplied by their alpha, as a
// browser's does; the page composes base, cover and top as a browser's compositor would.
class FakeCanvas final : public PageCanvas {
public:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };
    using Picture = std::vector<Pixel>;

    void resize(const Viewport& v) {
        view = v;
        if (!raster) return;
        // A new size clears both.
        screen.assign(std::size_t(v.pixelW) * std::size_t(v.pixelH), Pixel{});
        top.assign(screen.size(), Pixel{});
    }
    // The picture `list` makes painted whole from nothing on one canvas, in one piece, for
    // comparing.
    Picture whole(const DrawList& list, Color bars) const {
        FakeCanvas fresh;
        fresh.raster = true;
        fresh.resize(view);
        fresh.paintBand(Layer::Base, {0, 0, view.pixelW, view.pixelH}, bars);
        paint(list, fresh);
        fresh.endBand();
        return fresh.screen;
    }
    // What the page shows: the base canvas, the cover over it, the top canvas over that.
    Picture composed() const {
        Picture out = screen;
        const Color c = layers.cover.value_or(Color{0, 0, 0, 0});
        const bool withTop = layers.top;
        for (std::size_t i = 0; i < out.size(); ++i) {
            Pixel& p = out[i];
            p = {p.r * (1 - c.a) + c.r * c.a, p.g * (1 - c.a) + c.g * c.a, p.b * (1 - c.a) + c.b * c.a, 1};
            if (!withTop) continue;
            const Pixel& t = top[i];
            p = {t.r + p.r * (1 - t.a), t.g + p.g * (1 - t.a), t.b + p.b * (1 - t.a), 1};
        }
        return out;
    }

    void roundRect(float x, float y, float w, float h, float, Color c) override { fill({x, y, x + w, y + h}, c); }
    void circle(float cx, float cy, float r, Color c) override { fill({cx - r, cy - r, cx + r, cy + r}, c); }
    void text(const DrawCmd& d) override {
        if (!d.text.empty()) fill(textBox(d), d.color);
    }
    void shape(std::string_view, const VectorShape&, float x, float y, float w, float h, Color c) override {
        fill({x, y, x + w, y + h}, c);
    }
    void paintBand(Layer layer, const PixelRect& band, Color bars) override {
        band_ = band;
        layer_ = layer;
        bands.push_back(band);
        (layer == Layer::Top ? topBands : baseBands).push_back(band);
        if (!raster) return;
        const PixelRect a = band.intersection({0, 0, view.pixelW, view.pixelH});
        const Pixel cleared = layer == Layer::Top ? Pixel{} : Pixel{bars.r, bars.g, bars.b, 1};
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) picture()[index(x, y)] = cleared;
    }
    void fillBand(Color c) override {
        ++bandFills;
        if (raster) blend(band_.intersection({0, 0, view.pixelW, view.pixelH}), c);
    }
    void endBand() override { band_ = {}; }
    void shown(const PageLayers& l) override {
        ++presents;
        layers = l;
    }
    RefArea textBox(const DrawCmd& d) override {
        ++measured;
        const float wide = std::max(d.w, 0.6f * d.fontSize * float(d.text.size()));
        const float x0 =
            d.align == Align::Left ? d.x : d.align == Align::Right ? d.x + d.w - wide : d.x + (d.w - wide) / 2;
        const float tall = d.fontSize * 1.2f;
        return {x0, d.y + (d.h - tall) / 2, x0 + wide, d.y + (d.h + tall) / 2};
    }
    bool raster = false;
    Viewport view;
    Picture screen;  // the base canvas
    Picture top;     // the top canvas
    std::vector<PixelRect> bands;  // every band painted, in order, on either canvas
    std::vector<PixelRect> baseBands, topBands;
    int presents = 0, measured = 0, bandFills = 0;
    PageLayers layers;  // as last shown

private:
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(view.pixelW) + std::size_t(x); }
    Picture& picture() { return layer_ == Layer::Top ? top : screen; }
    void fill(const RefArea& b, Color c) {
        if (!raster || band_.empty() || c.a <= 0) return;
        const PixelRect r{int(std::lround(view.offsetX + b.x0 * view.scale)),
                          int(std::lround(view.offsetY + b.y0 * view.scale)),
                          int(std::lround(view.offsetX + b.x1 * view.scale)),
                          int(std::lround(view.offsetY + b.y1 * view.scale))};
        blend(r.intersection(stagePixels(view)).intersection(band_), c);
    }
    // Source over, in premultiplied colours (the base's alpha stays 1).
    void blend(const PixelRect& a, Color c) {
        const float k = std::min(c.a, 1.0f);
        Picture& pic = picture();
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) {
                Pixel& p = pic[index(x, y)];
                p = {p.r * (1 - k) + c.r * k, p.g * (1 - k) + c.g * k, p.b * (1 - k) + c.b * k, p.a * (1 - k) + k};
            }
    }

    PixelRect band_;  // the band being painted
    Layer layer_ = Layer::Base;
};

// The page, recorded: what was presented and what the game asked of the browser.
class FakePage final : public PageHost {
public:
    void resizeCanvas(const Viewport& v) override {
        resized.push_back(v);
        fake.resize(v);
    }
    PageCanvas& canvas() override { return fake; }
    bool canShare(const ShareRequest&) override { return webShare; }
    void share(const ShareRequest& r) override {
        shares.push_back(r);
        sharedDuring = inEvent;
    }
    void copyText(const std::string& text) override {
        copies.push_back(text);
        copiedDuring = inEvent;
    }
    void playSound(std::string_view clip) override { sounds.emplace_back(clip); }
    void log(std::string_view line) override { lines.emplace_back(line); }
    void sceneShown(std::string_view scene, bool menu) override {
        scenesShown.push_back(std::string(scene) + (menu ? " (menu)" : ""));
    }
    void accessibleButtons(const std::string& json) override { buttons.push_back(json); }
    void announce(std::string_view sentence, bool speak) override {
        said.emplace_back(sentence);
        if (speak) spoken.emplace_back(sentence);
    }
    bool canSpeak() override { return speech; }
    std::vector<std::string> buttons, said, spoken;
    bool speech = false;
    void wantFrame(const backend::FrameDemand& next) override {
        want = next;
        ++wants;
    }

    bool webShare = false;
    bool inEvent = false;  // set by a test around a page event
    bool sharedDuring = false, copiedDuring = false;
    std::vector<Viewport> resized;
    FakeCanvas fake;
    std::optional<backend::FrameDemand> want;  // the game's last word on its next frame
    int wants = 0;
    std::vector<ShareRequest> shares;
    std::vector<std::string> copies, sounds, lines, scenesShown;
};

// The same test values as the harness's games.
inline GameConfig testConfig() { return HarnessOptions::testConfig(); }

// The canvas's box and whether its pixels are painted (FakeCanvas::raster).
struct GameCanvas {
    float cssW = 450, cssH = 800, dpr = 1;
    bool raster = false;
};
inline void PrintTo(const GameCanvas& c, std::ostream* os) { *os << c.cssW << " x " << c.cssH << " at " << c.dpr; }

struct Game {
    // By default a 450 x 800 CSS box: 0.625 CSS pixels per reference unit, no letterbox.
    explicit Game(const char* scene, const SceneRegistry& r, GameCanvas canvas = {}) : registry(r) {
        WebGameOptions o;
        o.config = testConfig();
        game = std::make_unique<WebGame>(registry, page, store, random, o);
        page.fake.raster = canvas.raster;
        game->resize(canvas.cssW, canvas.cssH, canvas.dpr);
        game->start(scene, now);
    }
    Probe& probe() { return *game->engine().find("Probe")->get<Probe>(); }
    // The CSS point of a reference point in the 450 x 800 box.
    static Vec2 css(Vec2 ref) { return {ref.x * 0.625f, ref.y * 0.625f}; }
    void tapRef(Vec2 ref) {
        now += 16;
        page.inEvent = true;
        const Vec2 c = css(ref);
        game->pointerDown(1, c.x, c.y);
        game->pointerUp(1, c.x, c.y, now);
        page.inEvent = false;
    }
    bool key(Key k, bool repeat = false) {
        now += 16;
        page.inEvent = true;
        const bool used = game->key({k, repeat}, now);
        page.inEvent = false;
        return used;
    }
    // Taps an object at the centre of its rectangle, through the canvas's letterbox.
    void tapObject(std::string_view name) {
        const GameObject* o = game->engine().find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 c = game->viewport().refToCss(backend::referenceRect(game->engine(), *o).center());
        now += 16;
        page.inEvent = true;
        game->pointerDown(1, c.x, c.y);
        game->pointerUp(1, c.x, c.y, now);
        page.inEvent = false;
        if (afterFrame) afterFrame();
    }
    void frames(int n, double stepMs = 1000.0 / 60) {
        for (int i = 0; i < n; ++i) {
            now += stepMs;
            game->animationFrame(now);
            if (afterFrame) afterFrame();
        }
    }
    // Runs frames only when and as the game asks, as page.js does, for up to `ms` of page
    // time; returns the frames run. Stops early when the game waits for input, or after the
    // frame in which `until` comes true.
    int framesAsAsked(double ms, const std::function<bool()>& until = {}) {
        const double end = now + ms;
        int run = 0;
        while (page.want && now < end && !(until && until())) {
            const backend::FrameDemand next = *page.want;
            if (next.everyFrame)
                now += 1000.0 / 60;
            else if (next.wakeIn)
                now += std::ceil(*next.wakeIn * 1000) + 1;  // page.js's timer
            else
                break;
            if (now > end) break;
            game->animationFrame(now);
            if (afterFrame) afterFrame();
            ++run;
        }
        if (!(until && until())) now = std::max(now, end);  // the rest of the time idle
        return run;
    }

    std::function<void()> afterFrame;  // run after each frame a helper runs
    SceneRegistry registry;
    FakePage page;
    MemoryStore store;
    ScriptedRandom random;
    std::unique_ptr<WebGame> game;
    double now = 1000;
};

}  // namespace nb::web::test
