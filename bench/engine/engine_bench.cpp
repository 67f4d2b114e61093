// Engine costs on a scene shaped like a question scene: about 60 objects, four
// behaviours, images, texts, world sprites and a few copies made at start.
#include <benchmark/benchmark.h>

#include <string>

#include "harness/harness.h"

namespace nb {
namespace {

// Stand-ins for the game's behaviours: as many handlers, and per-frame work of the
// same kind (a draining bar, a text written each frame).
class BenchController : public Behaviour {
public:
    // The scene builder must fill score and panel before the first frame, because start()
    // dereferences both without a check.
    Text* score = nullptr;
    Image* panel = nullptr;
    BenchController() {
        // Registers every name with the same counting body, so a handler costs its dispatch and
        // little else. The scene binds its buttons and tap targets by these names, so a renamed
        // entry must be changed there too.
        for (const char* h : {"RightClicked", "WrongClicked", "onretry", "onHome", "ScoreSet",
                              "setprefs", "tutorialOkButton"})
            expose(h, [this] { ++calls; });
    }
    std::string_view className() const override { return "BenchController"; }
    void start() override {
        // Runs the covering panel from 1 to 0 over 1.3 s, which is 78 frames at 60 Hz.
        ctx().tweens.fade(*panel, 1, 0, 1.3f);
        score->text = "Score: " + std::to_string(ctx().prefs.getInt("Score1", 0));
    }
    void update() override {
        if (ctx().input.backKeyDown()) ctx().scenes.load("MainMenu");
    }
    int calls = 0;
};

class BenchTimer : public Behaviour {
public:
    // Set by the scene builder; update() writes through it on every frame.
    Image* timeBar = nullptr;
    float maxTime = 5;
    BenchTimer() {
        expose("ReloadScene", [] {});
        expose("FailPanelShow", [] {});
    }
    std::string_view className() const override { return "BenchTimer"; }
    // Read here and not in the constructor, so a maxTime set while the scene is built still
    // counts.
    void start() override { left_ = maxTime; }
    void update() override {
        left_ -= ctx().time.deltaTime();
        // The refill comes before the division, so the fill amount stays above 0 and never passes
        // 1. With 5 s at 60 Hz the bar starts over about every 300 frames.
        if (left_ <= 0) left_ = maxTime;  // keeps counting for as long as the bench runs
        timeBar->setFillAmount(left_ / maxTime);
    }

private:
    float left_ = 0;
};

class BenchSpawner : public Behaviour {
public:
    // Templates to copy from, owned by the scene. All six must be set before start(), which may
    // pick any of them.
    GameObject* dice[6] = {};
    std::string_view className() const override { return "BenchSpawner"; }
    void start() override {
        for (int i = 0; i < 3; ++i) {
            // The result indexes a six-entry array, so range(0, 6) has to leave out its upper
            // bound. The same die may be picked more than once.
            GameObject& c = ctx().world.instantiate(*dice[ctx().random.range(0, 6)]);
            c.setPosition({ctx().random.range(-2.0f, 2.0f), ctx().random.range(-1.0f, 3.0f), 0});
        }
    }
};

class BenchUi : public Behaviour {
public:
    std::string_view className() const override { return "BenchUi"; }
    void fixedUpdate() override { ++steps; }
    int steps = 0;
};

GameObject& ui(SceneBuilder& b, std::string name, Vec3 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = b.object(std::move(name), parent);
    o.setPosition(pos);
    o.setSize(size);
    return o;
}

Image& image(SceneBuilder& b, std::string name, Vec3 pos, Vec2 size, GameObject* parent = nullptr) {
    return ui(b, std::move(name), pos, size, parent).add<Image>();
}

Text& text(SceneBuilder& b, std::string name, std::string value, Vec3 pos, GameObject* parent = nullptr) {
    // The box is 400 by 80 whatever the string's length.
    Text& t = ui(b, std::move(name), pos, {400, 80}, parent).add<Text>();
    t.text = std::move(value);
    return t;
}

GameObject& button(SceneBuilder& b, std::string name, Behaviour& target, const char* handler,
                   Vec3 pos, GameObject* parent = nullptr) {
    // The name is copied here, not moved, because the label below still needs it. One call
    // therefore makes two objects: the button and its text child.
    GameObject& o = ui(b, name, pos, {300, 100}, parent);
    o.add<Image>().shape = Shape::Rounded;
    bindClick(o.add<Button>(), target, handler);
    text(b, name + "Label", name, {}, &o);
    return o;
}

// Makes 58 objects; the spawner's three copies bring the running scene to 61. The behaviours are
// created first and their pointers filled in as the objects appear, which works because start
// handlers run only in a later frame.
void buildQuestionScene(SceneBuilder& b) {
    GameObject& canvas = ui(b, "Canvas", {360, 640}, {720, 1280});
    for (int i = 0; i < 4; ++i) {
        Image& bg = image(b, "BG" + std::to_string(i), {360, 640}, {720, 1280}, &canvas);
        bg.sprite = "bg";
        bg.gameObject().setLayer(Layer::Backdrop);
        // Only BG1 is active; the other three are built but switched off.
        bg.gameObject().setActive(i == 1);
    }
    auto& manager = b.object("GameManagerScript").add<BenchController>();
    auto& timer = b.object("TimerScript").add<BenchTimer>();
    auto& spawner = b.object("SpawnObjetcs").add<BenchSpawner>();
    b.object("UIManager").add<BenchUi>();

    manager.score = &text(b, "ScoreText", "Score: 0", {360, 80}, &canvas);
    text(b, "BestText", "Best: 0", {360, 150}, &canvas);
    text(b, "ModeText", "Sum", {360, 220}, &canvas);
    for (int i = 0; i < 3; ++i)
        image(b, "chance" + std::to_string(i), {500.0f + 60 * i, 80}, {50, 50}, &canvas).sprite = "heart";
    GameObject& slider = ui(b, "slider", {360, 300}, {600, 30}, &canvas);
    Image& bar = image(b, "timeBar", {}, {600, 30}, &slider);
    bar.filled = true;
    timer.timeBar = &bar;
    for (const char* side : {"Right", "Wrong"}) {
        // The first letter picks the side: "Right" sits at x 200 and calls RightClicked, "Wrong"
        // at x 520 and calls WrongClicked.
        GameObject& o = ui(b, side, {side[0] == 'R' ? 200.0f : 520.0f, 1000}, {250, 150}, &canvas);
        o.add<Image>().shape = Shape::Rounded;
        bindTap(o.add<TapTarget>(), manager, side[0] == 'R' ? "RightClicked" : "WrongClicked");
        o.add<Button>();
        text(b, side[0] == 'R' ? "RightText" : "Wrongtext", "7", {}, &o);
    }
    for (int i = 0; i < 2; ++i) {
        // Index 0 gives pauseButton at x 60 and index 1 backButton at x 660. Both call onHome, and
        // the size set below replaces the helper's 300 by 100.
        GameObject& o = button(b, i ? "backButton" : "pauseButton", manager, "onHome",
                               {60.0f + 600 * i, 60}, &canvas);
        o.setSize({80, 80});
    }
    GameObject& failed = ui(b, "Failedpanel", {360, 640}, {600, 800}, &canvas);
    failed.add<Image>();
    // The panel is switched off, but its title and three buttons are still built, so they add to
    // the cost of a reload.
    failed.setActive(false);
    text(b, "FailedTitle", "Game Over", {0, -300}, &failed);
    button(b, "onretry", manager, "onretry", {0, 0}, &failed);
    button(b, "onHome", manager, "onHome", {0, 150}, &failed);
    button(b, "RewardedAdsButton", manager, "setprefs", {0, 300}, &failed);
    GameObject& tutorial = ui(b, "tutorial", {360, 640}, {600, 600}, &canvas);
    tutorial.add<Image>();
    tutorial.setActive(false);
    text(b, "tutorialText", "Tap the sum", {0, -100}, &tutorial);
    button(b, "tutorialOkButton", manager, "tutorialOkButton", {0, 150}, &tutorial);
    for (int i = 0; i < 10; ++i)
        image(b, "deco" + std::to_string(i), {72.0f * i, 1240}, {40, 40}, &canvas).shape = Shape::Circle;
    for (int i = 0; i < 6; ++i) {
        GameObject& die = b.object("dice" + std::to_string(i));
        die.setSpace(Space::World);
        die.setLayer(Layer::World);
        die.setSize({1, 1});
        // Parks the template far to the left of the -2 to 2 range in which the spawner places its
        // copies.
        die.setPosition({-20, 0, 0});
        die.add<SpriteRenderer>().sprite = "die-" + std::to_string(i + 1);
        spawner.dice[i] = &die;
    }
    // Bare world objects with no component, at x -1.5, -0.5, 0.5 and 1.5.
    for (int i = 0; i < 4; ++i) {
        GameObject& o = b.object("objects" + std::to_string(i));
        o.setSpace(Space::World);
        o.setLayer(Layer::World);
        o.setPosition({-1.5f + i, 1, 0});
    }
    // Covering panel last, so it is drawn over the rest while it fades.
    manager.panel = &image(b, "Panel", {360, 640}, {720, 1280}, &canvas);
    manager.panel->color = Color::rgb(0x000000);
}

// The registry is declared before the harness, so it is destroyed after it. Both scene names share
// one builder, so loading either gives the same content.
struct Fixture {
    SceneRegistry scenes;
    std::unique_ptr<Harness> h;
    Fixture() {
        scenes.add("Add", buildQuestionScene);
        scenes.add("MainMenu", buildQuestionScene);
        h = std::make_unique<Harness>(scenes);
        h->load("Add");
        h->frame();  // start handlers and the copies they make
    }
};

// No frame runs between loads, so this times teardown and building without the start handlers, and
// the objects counter leaves out the spawner's copies.
void BM_SceneReload(benchmark::State& state) {
    Fixture f;
    Engine& e = f.h->engine();
    for (auto _ : state) {
        e.loadNow("Add");
        benchmark::DoNotOptimize(e.sceneObjects().size());
    }
    state.counters["objects"] = double(e.sceneObjects().size());
}
BENCHMARK(BM_SceneReload);

// A reload as the game does it: requested, built at the end of the frame, started in the
// next one (where the copies are made).
void BM_SceneReloadAndFirstFrame(benchmark::State& state) {
    Fixture f;
    Engine& e = f.h->engine();
    for (auto _ : state) {
        e.load("Add");
        e.frame(1.0 / 60);
        e.frame(1.0 / 60);
    }
}
BENCHMARK(BM_SceneReloadAndFirstFrame);

void BM_Frame(benchmark::State& state) {
    Fixture f;
    Engine& e = f.h->engine();
    // 120 frames are 2 s, well over the fade's 1.3 s, so the timed loop sees the steady state.
    for (int i = 0; i < 120; ++i) e.frame(1.0 / 60);  // past the fade-in
    for (auto _ : state) {
        e.frame(1.0 / 60);
        benchmark::DoNotOptimize(e.drawList().data());
    }
    state.counters["objects"] = double(e.sceneObjects().size());
    state.counters["draws"] = double(e.drawList().size());
}
BENCHMARK(BM_Frame);

// The first frames of a question: the covering panel's fade is still running.
void BM_FrameWhileFading(benchmark::State& state) {
    Fixture f;
    Engine& e = f.h->engine();
    // Looked up once, outside the timed loop; the reference holds because nothing here reloads the
    // scene.
    auto& panel = *e.find("Panel")->get<Image>();
    for (auto _ : state) {
        // Restarting the fade on each pass keeps it at its first step, so it never finishes
        // however many iterations run. The restart itself is part of the measured time.
        e.tweens().fade(panel, 1, 0, 1.3f);
        e.frame(1.0 / 60);
        benchmark::DoNotOptimize(e.drawList().data());
    }
}
BENCHMARK(BM_FrameWhileFading);

}  // namespace
}  // namespace nb
