/*
 * Pairs a name with a recipe for each screen, so a parameterised test can walk one list: it sets
 * up a harness, calls the recipe, then inspects what is on screen. A recipe puts its stored values
 * or history in place first, loads the scene next, and only then runs time and presses inputs.
 * Recipes clear nothing, so each wants a harness of its own: "tutorial" and "stats empty" rely on
 * nothing having been stored before them.
 */
#pragma once
// Every screen of the game, reached on the headless harness: for the tests that look at what
// a frame shows (contrast, large text, target sizes).
#include <functional>
#include <ostream>
#include <vector>

#include "harness/harness.h"
#include "platform/history.h"

namespace nb {

struct Screen {
    // Also becomes part of a test's name, with each character that is not a letter or digit turned
    // into "_" ("fail panel" gives "fail_panel_large"), so names must still differ after that.
    const char* name;
    std::function<void(Harness&)> reach;
};

// Call it before the load. The "tutorial" and "question" screens differ only by this call: without
// it, Add opens under its tutorial.
inline void tutorialDone(Harness& h) {
    for (const char* k : {"tutorial", "tutorial2X", "tutorial3X", "tutorialInverse", "tutorialNext", "tutorialAverage"})
        h.store().setInt(k, 1);
}

// A history of every kind of play for the Stats screen: 24 runs over the six modes with rising
// and falling scores, practice rounds and three days of the daily challenge.
inline void someHistory(Harness& h) {
    // The evening after the last run's day (21 to 23 December), and the same day as the last daily
    // record.
    h.clock().set({{2026, 12, 24}, 18, 0, 0});
    const char* modes[] = {"Add", "DoubleIT", "TrippleIT", "InverseIT", "NextNumber", "Avarage"};
    for (int i = 0; i < 24; ++i) {
        PlayRecord r;
        r.kind = PlayKind::Run;
        r.mode = modes[i % 6];
        r.startedAt = "2026-12-2" + std::to_string(i / 8 + 1) + " 12:00:00";
        // Between 3 and 13 right answers, jumping about: runs 0 to 4 get 3, 10, 6, 13 and 9.
        const int right = 3 + (i * 7) % 11;
        for (int q = 0; q < right; ++q) r.add(Outcome::Right, 700 + (q * 389 + i * 97) % 2600);
        // Every third run ends on a time-out, the others on a wrong answer.
        r.add(i % 3 ? Outcome::Wrong : Outcome::TimeOut, 5000);
        // Add scores one point an answer, the other five modes five: run 1 has 10 right and scores
        // 50.
        r.score = right * (i % 6 == 0 ? 1 : 5);
        r.finished = true;
        h.history().keep(r);
    }
    for (int i = 0; i < 3; ++i) {
        PlayRecord p;
        p.kind = PlayKind::Practice;
        p.mode = "Add";
        // Questions 0, 4 and 8 are wrong, so a round scores 7 of 10. The score is counted from the
        // answers, so it is set after them.
        for (int q = 0; q < 10; ++q) p.add(q % 4 ? Outcome::Right : Outcome::Wrong, 1500 + q * 400);
        p.score = p.count(Outcome::Right);
        p.finished = true;
        h.history().keep(p);
        PlayRecord d;
        d.kind = PlayKind::Daily;
        d.mode = "Daily";
        // The 22nd to the 24th, a different day for each record; 12 of 15 are right.
        d.day = "2026-12-2" + std::to_string(2 + i);
        d.ranked = true;
        for (int q = 0; q < 15; ++q) d.add(q % 5 ? Outcome::Right : Outcome::Wrong, 1200 + q * 150);
        d.score = d.count(Outcome::Right);
        d.finished = true;
        h.history().keep(d);
    }
}

inline const std::vector<Screen>& screens() {
    // Built on first call, so it is ready even when a test suite asks for it during static
    // initialisation.
    static const std::vector<Screen> s{
        {"menu", [](Harness& h) { h.load("MainMenu"); h.run(0.5); }},
        {"tutorial", [](Harness& h) { h.load("Add"); h.run(1.5); }},
        {"question", [](Harness& h) { tutorialDone(h); h.load("Add"); h.run(1.5); }},
        {"triple question", [](Harness& h) { tutorialDone(h); h.store().setInt("Score2", 300); h.load("TrippleIT"); h.run(1.5); }},
        {"fail panel", [](Harness& h) {
             tutorialDone(h);
             // One life is left, so the single wrong tap below ends the run.
             h.store().setInt("Counter", 2);
             h.load("DoubleIT");
             h.run(1.5);
             h.engine().tap("Wrong");
             h.run(0.5);
         }},
        {"pause card", [](Harness& h) { tutorialDone(h); h.load("Avarage"); h.run(1.5); h.engine().click("pauseButton"); h.run(0.1); }},
        {"options", [](Harness& h) { h.load("Options"); h.run(0.2); }},
        {"level", [](Harness& h) { h.store().setInt("Levels", 12); h.load("GamePlay"); h.run(0.5); }},
        {"level failed", [](Harness& h) { h.store().setInt("Levels", 30); h.load("GamePlay"); h.run(0.3); h.engine().click("Wrong"); h.run(0.8); }},
        {"reset asked", [](Harness& h) { h.load("GamePlay"); h.run(0.3); h.engine().click("resetAsk"); h.run(0.1); }},
        {"all solved", [](Harness& h) { h.store().setInt("Levels", 51); h.load("GamePlay"); h.run(0.3); }},
        {"practice", [](Harness& h) { h.load("Practice"); h.run(0.3); }},
        {"practice worked answer", [](Harness& h) { h.load("Practice"); h.run(0.3); h.engine().tap("Wrong"); h.run(0.1); }},
        {"practice setup", [](Harness& h) { h.load("Practice"); h.run(0.3); h.engine().click("openSetup"); h.run(0.1); }},
        {"practice summary", [](Harness& h) {
             h.load("Practice");
             h.run(0.3);
             // Ten answers finish the round: numbers 0, 3, 6 and 9 are wrong, the other six right.
             // Each is followed by a press of goOn before the next.
             for (int i = 0; i < 10; ++i) {
                 h.engine().tap(i % 3 ? "Right" : "Wrong");
                 h.run(0.7);
                 h.engine().click("goOn");
                 h.run(0.1);
             }
         }},
        {"daily", [](Harness& h) { h.load("Daily"); h.run(0.3); h.engine().tap("Wrong"); h.run(0.5); h.engine().tap("Right"); h.run(0.5); }},
        {"daily result", [](Harness& h) {
             h.load("Daily");
             h.run(0.3);
             // Fifteen answers, four of them wrong (0, 4, 8 and 12), with no goOn press between
             // them.
             for (int i = 0; i < 15; ++i) {
                 h.engine().tap(i % 4 ? "Right" : "Wrong");
                 h.run(0.5);
             }
         }},
        {"stats empty", [](Harness& h) { h.load("Stats"); h.run(0.2); }},
        {"stats", [](Harness& h) { someHistory(h); h.load("Stats"); h.run(0.2); }},
        {"stats export", [](Harness& h) { someHistory(h); h.load("Stats"); h.run(0.2); h.engine().click("onExport"); h.run(0.1); }},
        {"stats export no folder", [](Harness& h) {
             someHistory(h);
             h.load("Stats");
             h.run(0.2);
             // Set before the click, since it is the next export that fails.
             h.exporter().failNext("Not saved: progress is kept in memory only, so there is no folder to save in.");
             h.engine().click("onExport");
             h.run(0.1);
         }},
        {"stats export refused", [](Harness& h) {
             someHistory(h);
             h.load("Stats");
             h.run(0.2);
             // Longer than the other refusal, with a path that has no space to wrap at.
             h.exporter().failNext("Not saved: cannot create /home/ada-lovelace/.local/share/numblaze/history.csv.tmp: "
                                   "No space left on device");
             h.engine().click("onExport");
             h.run(0.1);
         }},
        {"ad test panel", [](Harness& h) { h.load("AdTestPanel"); h.run(0.3); }},
    };
    return s;
}

// GoogleTest finds this through the type's namespace, so it must stay in nb; failures then print
// the name instead of the struct's raw bytes.
inline void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

}  // namespace nb
