#pragma once
// What a mode's questions ask and how their wrong answer is made: the generator's part of a
// mode's row. Plain constant data, so the mode table can hold it.
#include <cstdint>
#include <string_view>

namespace nb {

enum class RightRule {
    Sum,         // S
    Twice,       // 2 S
    Thrice,      // 3 S
    SumPlusOne,  // S + 1
    Average,     // S / k, made whole by redraws
};

// The face indexes one die's draw takes.
class FaceRange {
public:
    // [lowest, end), whatever the number of faces.
    static constexpr FaceRange between(std::int32_t lowest, std::int32_t end) {
        return {lowest, end, false};
    }
    // [lowest, N): up to the last face, N being the number of faces.
    static constexpr FaceRange upToLastFace(std::int32_t lowest) { return {lowest, 0, true}; }

    constexpr std::int32_t lowest() const { return lowest_; }
    // One past the highest index drawn, for a die of `faceCount` faces.
    constexpr std::int32_t end(std::int32_t faceCount) const {
        return toLastFace_ ? faceCount : end_;
    }

private:
    constexpr FaceRange(std::int32_t lowest, std::int32_t end, bool toLastFace)
        : lowest_(lowest), end_(end), toLastFace_(toLastFace) {}
    std::int32_t lowest_;
    std::int32_t end_;
    bool toLastFace_;
};
inline constexpr FaceRange kAllFaces = FaceRange::upToLastFace(0);     // [0, N)
inline constexpr FaceRange kLowFaces = FaceRange::between(0, 3);       // faces 1 to 3
inline constexpr FaceRange kFaceOne = FaceRange::between(0, 1);        // always face 1
inline constexpr FaceRange kHigherFaces = FaceRange::upToLastFace(2);  // faces 3 to N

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

// The right answer's number for dice whose pips sum to `sum` over `dice` dice, as the
// labels write it after the row's prefix.
constexpr std::int32_t rightAnswer(RightRule rule, std::int32_t sum, std::int32_t dice) {
    switch (rule) {
        case RightRule::Sum: return sum;
        case RightRule::Twice: return 2 * sum;
        case RightRule::Thrice: return 3 * sum;
        case RightRule::SumPlusOne: return sum + 1;
        case RightRule::Average: return sum / dice;
    }
    return sum;
}

// The value the right answer stands for: its number, below zero where the labels write a
// minus before it.
constexpr std::int32_t answerValue(const GeneratorRow& row, std::int32_t sum, std::int32_t dice) {
    const std::int32_t n = rightAnswer(row.right, sum, dice);
    return row.prefix == "-" ? -n : n;
}

}  // namespace nb
