#pragma once
// What the game says to a player who listens (platform/announcer.h): scene data beside the
// game's own behaviours, which they only look at. Each question is said as a sentence that can
// be answered ("Sum. Dice 3 and 5. Is it 8 or 4? 5 seconds."), then its result ("Right, plus 1.
// Score 3." / "Wrong, it was 8. 2 lives left."), each panel as it opens, and each screen as it
// comes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene_object.h"

namespace nb {

// The question as a sentence: "INTRO. Dice 3, 5 and 2. Is it 10 or 11? 5 seconds."
std::string questionSentence(const std::string& intro, const std::vector<int>& faces,
                             const std::string& left, const std::string& right, float seconds);
// "5 seconds", "7.5 seconds", "1 second", "No time limit".
std::string secondsPhrase(float seconds);
// "2 lives left", "1 life left", "No lives left".
std::string livesPhrase(std::int64_t lives);
// A panel as a listener hears it: its labels as sentences, then the choices it offers.
std::string panelSentence(const GameObject& panel);

// The question of a mode scene and its result.
class QuestionNarrator final : public Behaviour {
public:
    // Public fields, wired by the scene.
    std::string intro;            // the mode's name: "Sum"
    std::string scoreKey;         // the mode's running score
    GameObject* Manager = nullptr;  // carries the question timer until an answer removes it
    GameObject* tutorialPanel = nullptr;  // the question is asked once this is gone (may be null)

    std::string_view className() const override { return "QuestionNarrator"; }
    void update() override;

private:
    bool asked_ = false, told_ = false;
    std::int32_t score_ = 0, counter_ = 0;
    std::string right_;
};

// The level scene's question (the shown level's prompt and dice) and its result.
class LevelNarrator final : public Behaviour {
public:
    std::vector<GameObject*> Levels;  // the layouts, wired as the level behaviour's
    GameObject* timer = nullptr;      // the object of the level's clock (gone: it timed out)
    std::string_view className() const override { return "LevelNarrator"; }
    void update() override;

private:
    bool asked_ = false, told_ = false;
    std::int32_t level_ = 0;
    std::string right_;
};

// Says each panel of the list as it opens (a rising edge of its active flag).
class PanelNarrator final : public Behaviour {
public:
    std::vector<GameObject*> panels;
    std::string_view className() const override { return "PanelNarrator"; }
    void start() override;
    void update() override;

private:
    std::vector<bool> open_;
};

// Says what a screen is when it comes ("Options. ...").
class ScreenNarrator final : public Behaviour {
public:
    std::string sentence;
    std::string_view className() const override { return "ScreenNarrator"; }
    void start() override;
};

// A label a listener does not need (a worked example drawn beside the words).
class Unspoken final : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<Unspoken>(*this); }
};

}  // namespace nb
