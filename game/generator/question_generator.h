#pragma once
// The dice question generator: throws the dice, shows them, works out the right answer by the
// mode's rule and one wrong answer close to it, writes both into the answer labels and puts
// the labels on the two answer slots in random order. One implementation; a mode differs only
// by its GeneratorRow.
//
// Draws, in this order, all from the one shared Random (the order is part of the behaviour:
// the same values must give the same question):
//   faces (die 1, 2, 3, 4; the average mode's redraws in place), per die x then y of its copy,
//   the wrong offset, the small-number replacement (only when it applies), slot s1, slot s2.
// A copy drawn onto or against an earlier one stands at the nearest free spot instead
// (dice_table.h); that takes no draws.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/modes.h"
#include "platform/fault.h"
#include "platform/scene_object.h"

namespace nb {

// An answer label as a scene wires it: a text label, or in label-object scenes the object
// whose first text label (on itself or among its children) shows the number.
struct AnswerLabel {
    Text* label = nullptr;
    GameObject* object = nullptr;

    AnswerLabel& operator=(Text* t) {
        label = t;
        object = nullptr;
        return *this;
    }
    AnswerLabel& operator=(GameObject* o) {
        object = o;
        label = nullptr;
        return *this;
    }
    // Where the number goes, and what the placement moves.
    Text& text(bool labelObjects) const {
        if (!labelObjects) return *label;
        Text* t = object->getInChildren<Text>();
        NB_REQUIRE(t, "scene fault: \"" + object->name() + "\" holds no Text");
        return *t;
    }
    GameObject& holder(bool labelObjects) const {
        return labelObjects ? *object : label->gameObject();
    }
};

// The scene-wired fields a question is built from.
struct DiceBoard {
    std::int32_t faces = 0;                  // N, the length of `dice`
    std::span<GameObject* const> objects;    // die 1 is entry 0; templates of the copies
    std::span<GameObject* const> diceSprites;  // entry i shows face value i + 1
    AnswerLabel right;
    AnswerLabel wrong;
    bool labelObjects = false;
    std::span<Text* const> slots;  // the two answer slots; only their positions are read
    std::int32_t spread = 0;       // L, for WrongOffset::Spread
};

// What one call built, for callers that want to look (the game ignores it).
struct BuiltQuestion {
    std::vector<std::int32_t> faces;  // final face indexes, die 1 first
    std::int32_t right = 0;
    std::int32_t wrong = 0;
    std::int32_t rightSlot = 0;
    std::int32_t wrongSlot = 0;
};

struct GeneratorServices {
    Random& random;
    World& world;
    Log& log;
};

// Builds one question of the given size (TwoDice, ThreeDice, FourDice or FourDiceHigher).
BuiltQuestion buildQuestion(const GeneratorRow& row, Tier size, const DiceBoard& board,
                            const GeneratorServices& s);

// The label text of a value: the row's prefix, then the decimal digits.
std::string answerText(const GeneratorRow& row, std::int32_t value);

}  // namespace nb
