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
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/modes.h"
#include "platform/scene_object.h"

namespace nb {

enum class RightRule {
    Sum,         // S
    Twice,       // 2 S
    Thrice,      // 3 S
    SumPlusOne,  // S + 1
    Average,     // S / k, made whole by redraws
};

// The integer range [lo, hi) of a face draw; hi counts from the number of faces N when
// `hiFromN`, so [2, N) is {2, 0, true}.
struct FaceRange {
    std::int32_t lo;
    std::int32_t hi;
    bool hiFromN;
    constexpr std::int32_t upper(std::int32_t n) const { return hiFromN ? n + hi : hi; }
};
inline constexpr FaceRange kAllFaces{0, 0, true};      // [0, N)
inline constexpr FaceRange kLowFaces{0, 3, false};     // [0, 3): faces 1 to 3
inline constexpr FaceRange kFaceOne{0, 1, false};      // [0, 1): always face 1
inline constexpr FaceRange kHigherFaces{2, 0, true};   // [2, N): faces 3 to N

enum class WrongOffset {
    Near,    // d from [-2, 3)
    Spread,  // d from [0, L), L the length of the scene's spread array
};

struct GeneratorRow {
    RightRule right = RightRule::Sum;
    FaceRange extraDice = kFaceOne;      // die 3 of three dice, dice 3 and 4 of four dice
    FaceRange higherDice = kHigherFaces; // dice 3 and 4 of the higher-number question
    bool averageRedraw = false;  // redraw until the average is whole (with two "Index" lines)
    WrongOffset offset = WrongOffset::Near;
    std::int32_t wrongShift = 0;   // the first wrong value is right + d + wrongShift
    std::int32_t apart = 2;        // what the apart rule adds when wrong equals right
    std::string_view prefix = "";  // put before the digits of both labels
};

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
        return labelObjects ? *object->getInChildren<Text>() : *label;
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
