// The main menu on its real scene, with stand-ins for the scenes it leads to.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/menu/ui_manager.h"
#include "game/state/modes.h"
#include "harness/harness.h"
#include "scenes/style.h"

namespace nb {

// Drives the main menu through a simulated engine and checks what a player would notice: best
// scores, banners, the back key, the scene behind a button and the layout. menuScenes registers
// the menu beside one-object scenes, so that a load can complete and be told by its name. A Menu
// owns that registry and the harness. The order is to write the store, call open, then drive
// clicks, back presses or frames, and read labels, logs or the scene name. A scene change shows
// only after a frame, so one runs between a click and its check.
void registerMenuScenes(SceneRegistry&);

namespace {

// Holds the game the way a tutorial or a fail panel does, and offers a way home.
class Holder final : public Behaviour {
public:
    Holder() { expose("onHome", [this] { ctx().scenes.load(scene::MainMenu); }); }
    std::string_view className() const override { return "Holder"; }
    // The scale stays 0 when onHome asks for the menu, so a scale of 1 seen afterwards has to come
    // from the menu itself.
    void start() override { ctx().time.setTimeScale(0); }
};

SceneRegistry menuScenes() {
    SceneRegistry r;
    registerMenuScenes(r);
    auto standIn = [](SceneBuilder& b) { b.object("StandIn"); };
    // Takes the scenes from the mode table, so a mode added there has a scene to load here without
    // a change to this function.
    for (const auto& m : kPlayModes) r.add(std::string(m.scene), standIn);
    r.add(std::string(scene::GamePlay), standIn);
    for (auto extra : {scene::Practice, scene::Daily, scene::Stats}) r.add(std::string(extra), standIn);
    // Going home is wired as a button bound to an exposed handler, so the test leaves the held
    // scene by a click, as a player would.
    r.add("Held", [](SceneBuilder& b) {
        auto& holder = b.object("Holder").add<Holder>();
        auto& home = b.object("onHome");
        bindClick(home.add<Button>(), holder, "onHome");
    });
    return r;
}

struct Menu {
    explicit Menu(bool android = false) : scenes(menuScenes()), h(scenes, options(android)) {}
    static HarnessOptions options(bool android) {
        HarnessOptions o;
        o.android = android;
        return o;
    }
    // Loading alone is not enough: the frame after it lets the menu's behaviours start and fill
    // the labels. Stored values that a test wants shown are written before this call.
    void open() {
        h.load(scene::MainMenu);
        h.frame();
    }
    // Collects what is on screen, keyed by label name. Modes with an empty menuLabel are skipped,
    // so comparing the whole map also catches a label that was added to or dropped from the mode
    // table.
    std::map<std::string, std::string> labels() {
        std::map<std::string, std::string> out;
        for (const auto& m : kPlayModes)
            if (!m.menuLabel.empty()) out[std::string(m.menuLabel)] = h.text(m.menuLabel);
        return out;
    }
    // Must stay declared before h: members are initialised in declaration order, and h is
    // constructed from this registry.
    SceneRegistry scenes;
    Harness h;
};

// Tests start from this map and change one entry, so a score that lands in a second label fails as
// surely as one that is missing.
std::map<std::string, std::string> allLabels(const std::string& value) {
    return {{"highScoreText", value},        {"highScoreText2X", value},
            {"highScoreText3X", value},      {"highScoreTextInverse", value},
            {"highScoreNextNumber", value},  {"highScoreAvarage", value}};
}

TEST(MenuLabels, FreshStoreShowsZeroEverywhere) {
    Menu m;
    m.open();
    EXPECT_EQ(m.labels(), allLabels("0"));
}

TEST(MenuLabels, EachBestScoreGoesToItsOwnLabel) {
    struct Case {
        const char* key;
        std::int32_t value;
        const char* label;
        const char* shown;
    };
    // The values differ from each other, so a crossed pair of key and label cannot pass by chance.
    // 1999999 must appear without separators or shortening, and -4 keeps its sign.
    const Case cases[] = {
        {"highscore", 12, "highScoreText", "12"},
        {"highscore1", 250, "highScoreText2X", "250"},
        {"highscore2", 37, "highScoreText3X", "37"},
        {"highscore3", 8, "highScoreTextInverse", "8"},
        {"highscore4", 1999999, "highScoreNextNumber", "1999999"},
        {"highscore5", -4, "highScoreAvarage", "-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A new menu for each row keeps the scores of earlier rows out of the other five labels,
        // which must still read 0.
        Menu m;
        m.h.store().setInt(c.key, c.value);
        m.h.store().setInt("Score2", 99);  // running scores are not best scores
        m.open();
        auto expected = allLabels("0");
        expected[c.label] = c.shown;
        EXPECT_EQ(m.labels(), expected);
    }
}

TEST(MenuLabels, FilledStoreShowsEveryModeAndWritesNothing) {
    Menu m;
    const std::map<std::string, std::int32_t> stored{{"highscore", 1},  {"highscore1", 22},
                                                     {"highscore2", 333}, {"highscore3", 44},
                                                     {"highscore4", 5},   {"highscore5", 66},
                                                     {"Counter", 2},      {"Score", 7}};
    for (auto& [k, v] : stored) m.h.store().setInt(k, v);
    m.open();
    m.h.run(1.0);
    EXPECT_EQ(m.labels(), (std::map<std::string, std::string>{{"highScoreText", "1"},
                                                              {"highScoreText2X", "22"},
                                                              {"highScoreText3X", "333"},
                                                              {"highScoreTextInverse", "44"},
                                                              {"highScoreNextNumber", "5"},
                                                              {"highScoreAvarage", "66"}}));
    // The expected map is rebuilt with std::less<> because maps with different comparators are
    // different types and have no common ==. Counter and Score are in it too, so a menu that reset
    // a running game would fail.
    EXPECT_EQ(m.h.store().values(), (std::map<std::string, std::int32_t, std::less<>>(stored.begin(), stored.end())));
}

TEST(MenuStart, ResetsTheBannersLeavingOnlyTheSmartOne) {
    Menu m;
    m.open();
    // The smart banner is hidden along with the other eight and shown last. Comparing the whole
    // list pins that order: a show that came before its own hide would leave no banner at all.
    EXPECT_EQ(m.h.events().take(),
              (std::vector<std::string>{"ad hide bottom-left", "ad hide bottom-left-large",
                                        "ad hide bottom-right", "ad hide bottom-right-large",
                                        "ad hide smart", "ad hide top-left", "ad hide top-left-large",
                                        "ad hide top-right", "ad hide top-right-large",
                                        "ad show smart"}));
    // The first take emptied the events, so whatever turns up now was sent during these two
    // seconds.
    m.h.run(2.0);
    EXPECT_TRUE(m.h.events().take().empty());  // once per scene start, nothing per frame
    EXPECT_TRUE(m.h.log().take().empty());
}

// Back presses at the given seconds after the menu has started.
struct BackCase {
    const char* name;
    bool android;
    std::vector<double> presses;
    bool quits;
    // How often "Exit Game!" is expected in the log, which is checked apart from the quit request.
    int exitLines;
};

// Steps frames of 1/60 s up to each press time, then presses and runs the frame that handles it.
// For {0.2, 0.5} the presses fall after 12 and 30 frames, 0.3 s apart. Times must rise: one
// already passed is pressed at once, a frame after the one before.
void pressAt(Menu& m, const std::vector<double>& presses) {
    double now = 0;
    const double dt = 1.0 / 60.0;
    for (double at : presses) {
        // The small margin absorbs rounding in the summed steps; without it a sum just short of
        // the target would cost one more frame and move the press 1/60 s late.
        while (now + 1e-9 < at) {
            m.h.frame(dt);
            now += dt;
        }
        m.h.engine().pressBack();
        m.h.frame(dt);
        now += dt;
    }
    // Leaves time for the last window to close, so a late quit or log line would still be seen by
    // the caller.
    m.h.run(1.0);
}

TEST(MenuBack, TwoPressesWithinHalfASecondQuitOnAndroidOnly) {
    // The gaps of 0.45 s and 0.7 s lie on either side of the half second. With three presses only
    // neighbours matter: 0.2, 0.9, 1.2 quits on the last two, while 0.2, 0.9, 1.6 never has two in
    // one window.
    const BackCase cases[] = {
        {"android, one press", true, {0.2}, false, 0},
        {"android, 0.3 s apart", true, {0.2, 0.5}, true, 1},
        {"android, 0.45 s apart", true, {0.2, 0.65}, true, 1},
        {"android, 0.7 s apart", true, {0.2, 0.9}, false, 0},
        {"android, 0.7 s then 0.3 s", true, {0.2, 0.9, 1.2}, true, 1},
        {"android, 0.7 s then 0.7 s", true, {0.2, 0.9, 1.6}, false, 0},
        {"desktop, 0.3 s apart", false, {0.2, 0.5}, false, 0},
        {"desktop, many presses", false, {0.1, 0.15, 0.2, 0.25, 0.3}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Menu m(c.android);
        m.open();
        m.h.events().take();
        pressAt(m, c.presses);
        EXPECT_EQ(m.h.engine().quitRequested(), c.quits);
        const auto lines = m.h.log().take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Exit Game!"), c.exitLines);
        // Together with the count above, this shows that nothing other than the exit line was
        // logged.
        EXPECT_EQ(lines.size(), std::size_t(c.exitLines));
        EXPECT_EQ(m.h.engine().sceneName(), "MainMenu");  // the back key never leaves the menu
    }
}

TEST(MenuBack, EveryPressOpensItsOwnWindow) {
    // Each press resets the count 0.5 s after itself, whatever later presses did: a window
    // restarted by the next press, or one window for a burst of presses, counts differently.
    Menu m(true);
    m.open();
    // Looks the component up at each call, so the count read is the live one and not a copy from
    // before a press.
    auto clicks = [&] { return m.h.object("UIManager").get<UIManager>()->clicks(); };
    std::vector<int> seen;
    double now = 0;
    for (double at : {0.0, 0.3, 0.6, 0.75, 0.85}) {
        for (; now + 1e-9 < at; now += 1.0 / 60) m.h.frame();
        m.h.engine().pressBack();
        m.h.frame();
        now += 1.0 / 60;
        seen.push_back(clicks());
    }
    // The press at 0.0 resets the count at 0.5, so 0.6 counts as 1 again. The press at 0.3 resets
    // it at 0.8, between 0.75 and 0.85, so the last press reads 1 although the one before it was
    // only 0.1 s earlier. Both times the count reached 2, an exit line was logged.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2, 1}));
    EXPECT_EQ(m.h.log().take(), (std::vector<std::string>{"Exit Game!", "Exit Game!"}));
    m.h.run(0.6);
    EXPECT_EQ(clicks(), 0);
}

TEST(MenuTime, RunsAtScaleOneAfterAHeldScene) {
    Menu m(true);
    m.h.load("Held");
    m.h.frame();
    // Guards the premise: if the scene were not held, the check for scale 1 below would prove
    // nothing.
    ASSERT_EQ(m.h.engine().timeScale(), 0.0f);
    m.h.engine().click("onHome");
    m.h.frame();  // the load takes effect at the end of this frame
    ASSERT_EQ(m.h.engine().sceneName(), "MainMenu");
    // The load has only swapped the scene; this frame starts the menu, and that is when the scale
    // returns to 1.
    m.h.frame();
    EXPECT_EQ(m.h.engine().timeScale(), 1.0f);
    // The back-press window closes after half a second, so two presses 0.6 s apart stay.
    m.h.engine().pressBack();
    m.h.frame();
    // With the scale still at 0, a window measured in game time would stay open through this run
    // and the second press would quit.
    m.h.run(0.6);
    m.h.engine().pressBack();
    m.h.frame();
    EXPECT_FALSE(m.h.engine().quitRequested());
}

TEST(MenuPlay, EachCardLoadsItsModeAndNothingElse) {
    struct Case {
        const char* handler;
        const char* scene;
    };
    const Case cases[] = {
        {"onPlay", "Add"},           {"onPlay2X", "DoubleIT"},        {"onPlay3X", "TrippleIT"},
        {"onPlayInverse", "InverseIT"}, {"onPlayNextNumber", "NextNumber"}, {"onPlayAvarage", "Avarage"},
    };
    for (const auto& c : cases) {
        for (bool byPointer : {false, true}) {
            SCOPED_TRACE(std::string(c.handler) + (byPointer ? " by pointer" : " by name"));
            Menu m;
            // A stored score makes the before and after comparison meaningful: a card that cleared
            // or rewrote it would show up.
            m.h.store().setInt("highscore3", 9);
            m.open();
            const auto before = m.h.store().values();
            if (byPointer) {
                // The badge and the best score are part of the card: a tap there plays too.
                GameObject& card = m.h.object(c.handler);
                // A point 60 units in from the card's left edge, at mid height. The tap goes
                // through hit testing, unlike a click by name, so a child that swallowed it would
                // keep the scene from loading.
                const Vec2 badge{card.position().x - card.size().x / 2 + 60, card.position().y};
                m.h.engine().pointerTap(badge);
            } else {
                m.h.engine().click(c.handler);
            }
            m.h.frame();
            EXPECT_EQ(m.h.engine().sceneName(), c.scene);
            EXPECT_EQ(m.h.store().values(), before);
        }
    }
}

TEST(MenuPlay, HandlersAreReachableByNameOnly) {
    Menu m;
    m.open();
    auto* menu = m.h.object("UIManager").get<UIManager>();
    for (const char* name : {"onPlay", "onPlay2X", "onPlay3X", "onPlayInverse", "onPlayNextNumber",
                             "onPlayAvarage"})
        EXPECT_TRUE(menu->hasHandler(name)) << name;
    // Methods and scene buttons are not handlers by themselves. OpenScene is a button that scene
    // data links to a scene, so the menu must not answer to its name.
    for (const char* name : {"ClickTime", "start", "update", "OpenScene"})
        EXPECT_FALSE(menu->hasHandler(name)) << name;
}

// The labels are the rows': a mode off the menu has none, and an unwired one stops loudly.
TEST(MenuLabelsDeathTest, AModeOffTheMenuHasNoLabelAndAnUnwiredOneIsAFault) {
    UIManager menu;
    // A mode without a label has two outcomes here: this one gives null and can be skipped by the
    // caller, the next one stops the process with the mode named.
    EXPECT_EQ(menu.bestScoreLabel(modeOf(scene::TripleIt)), nullptr);
    EXPECT_DEATH(menu.bestScoreLabel(modeOf(scene::Add2)),
                 "menu: the mode \"New Scene 4\" has no menu label");

    SceneRegistry r;
    r.add(std::string(scene::MainMenu), [](SceneBuilder& b) { b.object("UIManager").add<UIManager>(); });
    // This scene has the manager but no labels. Loading it passes; the fault comes with the first
    // frame. EXPECT_DEATH runs the statement in a child process, so the test itself goes on.
    Harness h(r);
    h.load(scene::MainMenu);
    EXPECT_DEATH(h.frame(), "scene fault: the menu's highScoreText is not wired");
}

TEST(MenuLinks, LevelModeSecondSumPracticeDailyStatsAndShareAreSceneData) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const auto& c : {Case{"OpenScene", "GamePlay"}, Case{"OpenScene2", "New Scene 4"},
                          Case{"onPractice", "Practice"}, Case{"onDaily", "Daily"}, Case{"onStats", "Stats"}}) {
        SCOPED_TRACE(c.button);
        Menu m;
        m.open();
        m.h.engine().click(c.button);
        m.h.frame();
        EXPECT_EQ(m.h.engine().sceneName(), c.scene);
    }
    Menu m;
    m.open();
    m.h.events().take();
    m.h.engine().click("OnAndroidTextSharingClick");
    m.h.frame();
    const auto events = m.h.events().take();
    // Looks for the intent among the events and not for an exact list, so other calls made while
    // sharing do not matter.
    EXPECT_NE(std::find(events.begin(), events.end(), "android new android.content.Intent"), events.end());
    EXPECT_EQ(m.h.engine().sceneName(), "MainMenu");
}

TEST(MenuLayout, EverythingFitsAboveTheBannerBand) {
    Menu m;
    m.open();
    const auto& list = m.h.engine().drawList();
    ASSERT_FALSE(list.empty());
    int cards = 0;
    for (const auto& d : list) {
        // Backdrops may run past the edges and under the banner, so they are left out, as are
        // entries that no object stands behind.
        if (!d.source || d.source->layer() == Layer::Backdrop) continue;
        SCOPED_TRACE(d.source->name());
        EXPECT_GE(d.x, 0);
        EXPECT_GE(d.y, 0);
        // The half unit over 720 allows for rounding in the computed rectangles.
        EXPECT_LE(d.x + d.w, 720.5f);
        EXPECT_LE(d.y + d.h, style::kBannerTop);
        if (d.source->get<Button>()) ++cards;
    }
    EXPECT_EQ(cards, 14);  // practice, daily, stats, six modes, the second sum scene, the levels, share, options,
                           // the speaker
    // Nothing in the banner band takes a tap.
    for (float x = 10; x < 720; x += 50)
        for (float y = style::kBannerTop + 5; y < 1280; y += 25)
            EXPECT_EQ(m.h.engine().hitTest({x, y}), nullptr) << x << "," << y;
}

TEST(MenuLayout, CardsDoNotOverlapAndEachShowsItsModeLine) {
    Menu m;
    m.open();
    std::vector<GameObject*> cards;
    for (const auto& mode : kPlayModes)
        if (!mode.menuHandler.empty()) cards.push_back(&m.h.object(mode.menuHandler));
    // Stops here if the table yields another number of cards; an empty list would pass both loops
    // without checking a thing.
    ASSERT_EQ(cards.size(), 6u);
    for (std::size_t i = 1; i < cards.size(); ++i) {
        // The top of this card minus the bottom of the one before, with y growing downwards. Cards
        // 100 high at y 200 and 320 would give 270 - 250 = 20. Cards out of table order give a
        // negative gap and fail too.
        const float gap = (cards[i]->position().y - cards[i]->size().y / 2) -
                          (cards[i - 1]->position().y + cards[i - 1]->size().y / 2);
        EXPECT_GT(gap, 0) << cards[i]->name();
    }
    for (auto* card : cards) {
        // A name, a one-line description and the best score, all inside the card.
        int texts = 0;
        for (auto* child : card->children())
            if (auto* t = child->get<Text>(); t && !t->text.empty()) {
                ++texts;
                // Compares centres only, and only vertically: a text's middle must lie within half
                // the card's height of the card's middle.
                EXPECT_LE(std::fabs(child->position().y - card->position().y), card->size().y / 2)
                    << child->name();
            }
        EXPECT_GE(texts, 4) << card->name();
    }
}

}  // namespace
}  // namespace nb
