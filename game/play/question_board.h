#pragma once
// The question half of the Practice and Daily scenes: the board their scene wires (the
// question layout's own objects, under the mode scenes' names) and the asking of one question
// through the one generator the modes use (buildQuestion, by the mode's GeneratorRow). These
// scenes ask question after question in one load: a new question takes the dice of the one
// before off the table, and the board keeps its own clock (the modes' timers belong to the
// modes' scenes and write the modes' keys).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/generator/question_generator.h"
#include "game/state/modes.h"
#include "platform/player_options.h"
#include "platform/scene_object.h"

namespace nb {

// How a mode is named and asked on screen; the scene wires one per mode it offers (the looks
// are scene data).
struct ModeCaption {
    const PlayMode* mode = nullptr;
    std::string name;    // "DOUBLE"
    std::string prompt;  // "Tap twice the sum"
    Color accent;
};

// Draws taken from another Random and written down, so that the same question can be asked
// again: replaying them gives the same dice, answers and slots.
class DrawRecorder final : public Random {
public:
    explicit DrawRecorder(Random& source) : source_(source) {}
    std::int32_t range(std::int32_t lo, std::int32_t hi) override;
    float range(float a, float b) override;
    const std::vector<double>& draws() const { return draws_; }

private:
    Random& source_;
    std::vector<double> draws_;
};

// The draws written down, in order; past their end (never, for the same question) the range's
// low end.
class DrawReplay final : public Random {
public:
    explicit DrawReplay(std::vector<double> draws) : draws_(std::move(draws)) {}
    std::int32_t range(std::int32_t lo, std::int32_t hi) override;
    float range(float a, float b) override;

private:
    std::vector<double> draws_;
    std::size_t next_ = 0;
};

class QuestionBoard {
public:
    // Wired by the scene.
    std::vector<GameObject*> dice;         // only their number counts: the faces a die has
    std::vector<GameObject*> objects;      // the templates of the dice
    std::vector<GameObject*> diceSprites;  // entry i shows face value i + 1
    Text* RightText = nullptr;
    Text* Wrongtext = nullptr;
    std::vector<Text*> testText;           // the two answer slots
    GameObject* slider = nullptr;          // the time bar's track: shown only with a clock
    Image* timeBar = nullptr;
    Text* modeName = nullptr;
    Text* prompt = nullptr;
    std::vector<ModeCaption> captions;
    std::int32_t spread = 0;               // L of the triple-sum mode, as its own scene has it

    // Builds a question of `mode` sized `size` with the draws `random` gives, after taking the
    // last question's dice away. The answers take taps again; the clock is not started.
    BuiltQuestion ask(const PlayMode& mode, Tier size, Random& random, World& world, Log& log);
    const PlayMode* asked() const { return asked_; }
    // The caption of `mode` (the first wired one when none is).
    const ModeCaption& captionOf(const PlayMode& mode) const;

    // The clock of the question: `seconds` of game time as the player's time allowance
    // stretches them, or none (the bar hidden; also when the allowance has no limit).
    void startClock(std::optional<float> seconds, const TimeAllowance& allowance);
    // The seconds the clock was given; infinity for none.
    float allowedSeconds() const;
    // Counts down by `dt` game seconds; true once, in the frame the time runs out.
    bool tick(float dt);
    void stopClock() { clock_.reset(); }
    bool clockRunning() const { return clock_.has_value(); }

    // Both answers stop (or start again) taking taps.
    void lockAnswers(World& world, bool locked);
    // Game seconds since the question was asked, counted by tick().
    float elapsed() const { return elapsed_; }
    // The question as a listener hears it: "Sum. Dice 3 and 5. Is it 8 or 7? 5 seconds."
    std::string sentence(const std::vector<std::int32_t>& faces) const;

private:
    std::vector<GameObject*> shown_;  // the dice on the table
    std::optional<Color> promptColor_;  // as the scene made it
    const PlayMode* asked_ = nullptr;
    std::optional<float> clock_;
    float limit_ = 0;
    float elapsed_ = 0;
};

// Which of the six modes the menu offers (a row with a menu entry), in table order.
std::vector<const PlayMode*> menuModes();

}  // namespace nb
