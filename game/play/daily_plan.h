#pragma once
// The daily challenge's fifteen questions for a date: the same for every player on that local
// date, on every host. Each question is a mode of the menu, a size and a seed; the seed's own
// SeededRandom gives the question's draws, so the dice, the answers and their slots follow
// from the date alone.
//
// The date's seed is its digits (20261224) through SeededRandom (platform/random.h); from
// that one stream, in this order: the modes (each of the six twice and three more, then
// shuffled), then each question's seed. Sizes rise through the challenge: five questions of
// two dice, five of three, three of four and two of four dice with higher numbers.
#include <array>
#include <cstdint>

#include "game/state/modes.h"
#include "platform/calendar.h"

namespace nb {

inline constexpr int kDailyQuestions = 15;

struct PlannedQuestion {
    const PlayMode* mode = nullptr;
    Tier size = Tier::TwoDice;
    std::uint32_t seed = 0;
};

using DailyPlan = std::array<PlannedQuestion, kDailyQuestions>;

std::uint32_t dailySeed(const LocalDate& date);
DailyPlan dailyPlan(const LocalDate& date);

}  // namespace nb
