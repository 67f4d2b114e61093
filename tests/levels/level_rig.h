#pragma once
// The level scene on the headless harness, with a few readers of what a player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/game_manager_script.h"
#include "game/state/modes.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "tests/game_scenes.h"

namespace nb::test {

using testing::gameScenes;

inline std::string levelName(int index) { return "Levels" + std::to_string(index); }

struct LevelRig {
    Harness h{gameScenes()};

    // Loads the level scene with "Levels" at `stored` (nullopt: missing) and runs the frames
    // that show it.
    void open(std::optional<int> stored) {
        if (stored) h.store().setInt(key::Levels, *stored);
        h.load(scene::GamePlay);
        h.frame();
        h.frame();
    }
    GameManagerScript& gm() { return *h.object("GameManagerScript").get<GameManagerScript>(); }
    std::vector<int> shownLevels() {
        std::vector<int> out;
        for (int i = 0; i < GameManagerScript::kLevelCount; ++i)
            if (h.object(levelName(i)).activeSelf()) out.push_back(i);
        return out;
    }
    bool active(std::string_view name) { return h.object(name).activeInHierarchy(); }
    Button& button(std::string_view name) { return *h.object(name).get<Button>(); }
    int count(const std::vector<std::string>& lines, std::string_view line) {
        return int(std::count(lines.begin(), lines.end(), line));
    }
    int events(std::string_view line) { return count(h.events().lines(), line); }
    // Frames until the clock has timed out (its component goes with the time-out).
    void runToTimeOut(double limit = 20) {
        for (double t = 0; t < limit && h.find("timerScript")->get<QuestionTimer>(); t += 0.05)
            h.frame(0.05);
    }
};

// What a level shows a player: its question, its dice and the two numbers on the buttons.
struct Shown {
    std::string prompt;
    std::vector<int> faces;
    std::string rightText, wrongText;
    Vec3 rightPos, wrongPos;
};

inline Shown shown(LevelRig& r, int index) {
    Shown s;
    GameObject& level = r.h.object(levelName(index));
    for (GameObject* c : level.children()) {
        if (c->name() == levelName(index) + "Prompt") s.prompt = c->get<Text>()->text;
        if (auto* img = c->get<Image>(); img && img->sprite.rfind("die-", 0) == 0)
            s.faces.push_back(std::stoi(img->sprite.substr(4)));
    }
    s.rightText = r.h.text("Right");
    s.wrongText = r.h.text("Wrong");
    s.rightPos = r.h.object("Right").position();
    s.wrongPos = r.h.object("Wrong").position();
    return s;
}

// The answer to a prompt about some dice, worked out as a player would; nullopt when the
// prompt is not a known question or the average is not a whole number.
inline std::optional<int> solve(const std::string& prompt, const std::vector<int>& faces) {
    int sum = 0;
    for (int f : faces) sum += f;
    const int k = int(faces.size());
    if (prompt == "Sum?") return sum;
    if (prompt == "Double the sum?") return 2 * sum;
    if (prompt == "Triple the sum?") return 3 * sum;
    if (prompt == "Negative sum?") return -sum;
    if (prompt == "Sum plus one?") return sum + 1;
    if (prompt == "Average?" && k > 0 && sum % k == 0) return sum / k;
    return std::nullopt;
}

}  // namespace nb::test
