#pragma once
// Every screen of the game, reached on the headless harness: for the tests that look at what
// a frame shows (contrast, large text, target sizes).
#include <functional>
#include <ostream>
#include <vector>

#include "harness/harness.h"

namespace nb {

struct Screen {
    const char* name;
    std::function<void(Harness&)> reach;
};

inline void tutorialDone(Harness& h) {
    for (const char* k : {"tutorial", "tutorial2X", "tutorial3X", "tutorialInverse", "tutorialNext", "tutorialAverage"})
        h.store().setInt(k, 1);
}

inline const std::vector<Screen>& screens() {
    static const std::vector<Screen> s{
        {"menu", [](Harness& h) { h.load("MainMenu"); h.run(0.5); }},
        {"tutorial", [](Harness& h) { h.load("Add"); h.run(1.5); }},
        {"question", [](Harness& h) { tutorialDone(h); h.load("Add"); h.run(1.5); }},
        {"triple question", [](Harness& h) { tutorialDone(h); h.store().setInt("Score2", 300); h.load("TrippleIT"); h.run(1.5); }},
        {"fail panel", [](Harness& h) {
             tutorialDone(h);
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
             for (int i = 0; i < 15; ++i) {
                 h.engine().tap(i % 4 ? "Right" : "Wrong");
                 h.run(0.5);
             }
         }},
    };
    return s;
}

inline void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

}  // namespace nb
