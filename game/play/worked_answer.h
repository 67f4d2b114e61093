#pragma once
// The worked answer of a question, as Practice shows it after a miss: the dice's pips and the
// mode's rule written out, then the answer. "3 + 5 = 8", "2 x (3 + 5) = 16",
// "3 x (3 + 5) = 24", "(3 + 5 + 4) / 3 = 4", "-(3 + 5) = -8", "3 + 5 + 1 = 9".
#include <cstdint>
#include <span>
#include <string>

#include "game/generator/generator_row.h"

namespace nb {

// `faces` are the question's face indexes (index i shows the value i + 1), die 1 first.
std::string workedAnswer(const GeneratorRow& row, std::span<const std::int32_t> faces);

}  // namespace nb
