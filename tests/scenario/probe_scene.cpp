/*
 * Builds two small scenes that turn what a script does into things it can read back: log lines,
 * service events, object state. The builders create the objects and bind taps and clicks to
 * handlers by name; the behaviour on the first scene exposes those names and calls one or more
 * services from each. The builder fills the behaviour's object pointers, so they must be set
 * before its awake runs. Scripts depend on the order of the random draws: the integer face in
 * awake, the real x in start, then one real for each copy made.
 */
#include "tests/scenario/probe_scene.h"

#include <string>
#include <tuple>

namespace nb {

namespace {

// The words are the ones a script writes after `ad finish`, so a logged outcome reads the same as
// the command that caused it.
const char* outcomeName(ShowResult r) {
    switch (r) {
        case ShowResult::Finished: return "watched";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Failed: return "failed";
    }
    return "?";
}

class Probe final : public Behaviour, public AdListener {
public:
    Text* title = nullptr;
    AudioSource* tapSound = nullptr;
    GameObject* die = nullptr;

    // Handlers are exposed by name here so that the scene builder can bind to them as soon as the
    // behaviour exists. The lambdas call ctx() only when they run, not during construction.
    Probe() {
        expose("RightClicked", [this] { rightClicked(); });
        expose("onPlay", [this] {
            ctx().log.write("play");
            ctx().scenes.load("Second Scene");
        });
        expose("onQuit", [this] { ctx().app.quit(); });
        expose("Locked", [this] { ctx().log.write("locked clicked"); });
        expose("later", [this] {
            ctx().log.write("later");
            title->text = "Later";
        });
        expose("onAds", [this] { ads(); });
        expose("onShare", [this] { share(); });
    }
    std::string_view className() const override { return "Probe"; }

    // Draws here happen while the scene loads, so a script's `load` takes them.
    void awake() override {
        // The integer upper bound is excluded, so the sprite runs from die0 to die5; a queued 4
        // gives die4.
        die->get<SpriteRenderer>()->sprite = "die" + std::to_string(ctx().random.range(0, 6));
    }
    void start() override {
        auto& c = ctx();
        c.log.write(c.app.isAndroid() ? "started on android" : "started on desktop");
        // This is the second draw of a load, taken on the first frame. Both real bounds are
        // included, so a queued 1 puts the die at exactly 1 2 0.
        die->setPosition({c.random.range(-1.0f, 1.0f), 2, 0});
        c.scheduler.invoke(*this, "later", 0.5f);
    }
    // Turns polled state into log lines. The back key sets the time scale to a fixed 0.5, so
    // pressing it again does not halve it further.
    void update() override {
        auto& c = ctx();
        if (c.input.backKeyDown()) {
            c.log.write("back");
            c.time.setTimeScale(0.5f);
        }
        GameObject* sel = c.world.selected();
        // Logging only on a change keeps quiet frames out of the log. The remembered pointer
        // starts null, so nothing is logged until something is first selected.
        if (sel != lastSelected_) {
            c.log.write("selected " + (sel ? sel->name() : std::string("none")));
            lastSelected_ = sel;
        }
    }
    void onApplicationPause(bool paused) override { ctx().log.write(paused ? "paused" : "resumed"); }

    void onAdReady(const std::string& p) override { ctx().log.write("ad ready " + p); }
    void onAdStarted(const std::string& p) override { ctx().log.write("ad started " + p); }
    void onAdFinished(const std::string& p, ShowResult r) override {
        ctx().log.write("ad finished " + p + " " + outcomeName(r));
    }
    void onAdError(const std::string& m) override { ctx().log.write("ad error " + m); }

private:
    // Sound comes before shake, and scripts expect the two events in that order. The copy keeps
    // the die's current sprite but takes a newly drawn x.
    void rightClicked() {
        auto& c = ctx();
        c.log.write("Right clicked");
        c.audio.play(*tapSound);
        c.tweens.shake(c.world.mainCamera(), ShakeParams{});
        GameObject& copy = c.world.instantiate(*die);
        copy.setPosition({c.random.range(-2.0f, 2.0f), 0, 0});
    }
    // Each call adds the listener again, so after two clicks one notification is logged twice.
    // Passing lifetime() ties the listener to this behaviour, and it goes when the scene is
    // replaced.
    void ads() {
        auto& c = ctx();
        c.ads.initialize(c.config.adGameId, c.config.adTestMode);
        c.ads.addListener(*this, lifetime());
        if (!c.ads.isReady("rewardedVideo")) c.log.write("not ready");
        // The show request is made whether or not the ad was ready, so a script sees the same
        // requests in both cases.
        c.ads.show("rewardedVideo");
        c.ads.hideBanner(BannerPlacement::TopLeft);
        c.ads.showBanner(BannerPlacement::Smart);
        c.ads.showInterstitial();
    }
    void share() {
        auto& a = ctx().android;
        const std::string send = a.staticStringField("android.content.Intent", "ACTION_SEND");
        AndroidObject intent = a.newObject("android.content.Intent", {});
        a.call(intent, "setAction", {send});
        // The field is read while the argument list is built, so its event precedes the putExtra
        // event. The quotes and the newline in the text exercise the escaping of events.
        a.call(intent, "putExtra", {a.staticStringField("android.content.Intent", "EXTRA_TEXT"),
                                    std::string("Play \"Numblaze\"\nnow")});
        AndroidObject activity = a.currentActivity();
        AndroidObject chooser = a.callStatic("android.content.Intent", "createChooser",
                                             {intent, std::string("Share")});
        a.call(activity, "startActivity", {chooser});
    }

    GameObject* lastSelected_ = nullptr;
};

class Echo final : public Behaviour {
public:
    std::string_view className() const override { return "Echo"; }
    void start() override { ctx().log.write("second started"); }
};

// The object takes the handler's name, so `click onPlay` both finds the button and says what it
// runs.
GameObject& button(SceneBuilder& b, Behaviour& target, const std::string& handler) {
    GameObject& o = b.object(handler);
    o.setSize({200, 80});
    bindClick(o.add<Button>(), target, handler);
    return o;
}

void buildProbe(SceneBuilder& b) {
    GameObject& root = b.object("Probe");
    Probe& probe = root.add<Probe>();

    GameObject& title = b.object("title");
    title.setPosition({360, 100, 0});
    probe.title = &title.add<Text>();
    probe.title->text = "Hello";

    probe.tapSound = &b.object("tapSound").add<AudioSource>();
    probe.tapSound->clip = "tap";

    GameObject& die = b.object("die");
    die.setSpace(Space::World);
    die.setLayer(Layer::World);
    die.setSize({1, 1});
    die.add<SpriteRenderer>();
    probe.die = &die;

    // A die face the camera shows, and one that waits off camera.
    for (auto [name, at, sprite] : {std::tuple{"face", Vec3{1.5f, 2.5f, 0}, "die-4"},
                                    std::tuple{"faraway", Vec3{-30, 0, 0}, "die-2"}}) {
        // The number ending the sprite name and the width show up in the dice query: face reads as
        // 1.5 2.5 4 0.9.
        GameObject& f = b.object(name);
        f.setSpace(Space::World);
        f.setLayer(Layer::World);
        f.setSize({0.9f, 0.9f});
        f.setPosition(at);
        f.add<SpriteRenderer>().sprite = sprite;
    }

    GameObject& panel = b.object("Panel");
    panel.setPosition({360, 640, 0});
    auto& img = panel.add<Image>();
    img.filled = true;
    // A quarter is exact in binary and a third is not, so the two values cover both plain and
    // rounded output.
    img.setFillAmount(0.25f);
    img.setAlpha(1.0f / 3.0f);
    img.sprite = "panelIcon";
    b.object("caption", &panel).add<Text>().text = "Inside";

    GameObject& drawer = b.object("Drawer");
    bindTap(drawer.add<TapTarget>(), probe, "RightClicked");
    b.object("Hidden", &drawer).add<Text>().text = "secret";
    // Switching off the parent is enough to make Hidden read as inactive, and a tap on Drawer then
    // does nothing.
    drawer.setActive(false);

    GameObject& right = b.object("Right");
    right.setTag("Right");
    right.setPosition({180, 1000, 0});
    right.setSize({200, 120});
    right.add<Image>();
    bindTap(right.add<TapTarget>(), probe, "RightClicked");

    GameObject& off = b.object("Off");
    auto& offTap = off.add<TapTarget>();
    // Here the object stays active and only the component is off, the other way a tap can be
    // refused.
    offTap.enabled = false;
    bindTap(offTap, probe, "RightClicked");

    GameObject& answer = b.object("Answer");
    // The wiring is read while the scene is built, so a later change needs another load to show.
    if (b.options().wiring == Wiring::Tap)
        bindTap(answer.add<TapTarget>(), probe, "RightClicked");
    else
        bindClick(answer.add<Button>(), probe, "RightClicked");

    button(b, probe, "onPlay");
    button(b, probe, "onQuit");
    button(b, probe, "onAds");
    button(b, probe, "onShare");
    // Its handler would log a line, so a log without that line shows the click was refused.
    button(b, probe, "Locked").get<Button>()->interactable = false;
}

void buildSecond(SceneBuilder& b) {
    b.object("Echo").add<Echo>();
    b.object("label").add<Text>().text = "Two";
}

}  // namespace

void registerProbeScenes(SceneRegistry& registry) {
    registry.add("Probe", buildProbe);
    registry.add("Second Scene", buildSecond);
}

}  // namespace nb
