/*
 * Writes a question's sum out as text by the mode's row, taking the result from the same
 * rightAnswer rule that the row names, so that the working and the answer agree.
 */
#include "game/play/worked_answer.h"

namespace nb {

std::string workedAnswer(const GeneratorRow& row, std::span<const std::int32_t> faces) {
    std::string pips;
    std::int32_t sum = 0;
    for (std::int32_t f : faces) {
        if (!pips.empty()) pips += " + ";
        pips += std::to_string(f + 1);
        sum += f + 1;
    }
    const std::int32_t dice = std::int32_t(faces.size());
    const std::string answer = std::string(row.prefix) + std::to_string(rightAnswer(row.right, sum, dice));
    std::string working;
    // Each rule needs its own case: without one the working stays empty before the equals sign.
    // Faces 2 and 4 under Twice give pips "3 + 5", sum 8 and "2 x (3 + 5) = 16".
    switch (row.right) {
        case RightRule::Sum: working = pips; break;
        case RightRule::Twice: working = "2 x (" + pips + ")"; break;
        case RightRule::Thrice: working = "3 x (" + pips + ")"; break;
        case RightRule::SumPlusOne: working = pips + " + 1"; break;
        case RightRule::Average: working = "(" + pips + ") / " + std::to_string(dice); break;
    }
    // The negative mode's answer is the sum with a minus before it.
    if (!row.prefix.empty()) working = std::string(row.prefix) + "(" + working + ")";
    return working + " = " + answer;
}

}  // namespace nb
