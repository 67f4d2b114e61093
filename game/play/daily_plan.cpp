/*
 * Turns a date into a plan through a single random stream, so the order of the draws is part of
 * the result: adding, dropping or moving one changes the plans. The modes are drawn and shuffled
 * first, then each question takes its own seed.
 */
#include "game/play/daily_plan.h"

#include <utility>
#include <vector>

#include "game/play/question_board.h"
#include "platform/random.h"

namespace nb {

namespace {
// Indexed by question number after the shuffle, which moves only the modes, so the sizes keep this
// order.
constexpr Tier kSizes[kDailyQuestions] = {
    Tier::TwoDice,   Tier::TwoDice,   Tier::TwoDice,   Tier::TwoDice,   Tier::TwoDice,
    Tier::ThreeDice, Tier::ThreeDice, Tier::ThreeDice, Tier::ThreeDice, Tier::ThreeDice,
    Tier::FourDice,  Tier::FourDice,  Tier::FourDice,  Tier::FourDiceHigher, Tier::FourDiceHigher,
};
}  // namespace

std::uint32_t dailySeed(const LocalDate& date) {
    // Month and day each get two digits, so different dates do not share a seed: 20260000 + 1200 +
    // 24 = 20261224.
    return std::uint32_t(date.year * 10000 + date.month * 100 + date.day);
}

DailyPlan dailyPlan(const LocalDate& date) {
    SeededRandom r(dailySeed(date));
    const std::vector<const PlayMode*> modes = menuModes();
    const auto n = std::int32_t(modes.size());
    std::vector<const PlayMode*> order;
    for (int twice = 0; twice < 2; ++twice) order.insert(order.end(), modes.begin(), modes.end());
    while (order.size() < std::size_t(kDailyQuestions)) order.push_back(modes[std::size_t(r.range(0, n))]);
    // Fisher-Yates, from the last place down.
    for (std::int32_t i = kDailyQuestions - 1; i > 0; --i) std::swap(order[std::size_t(i)], order[std::size_t(r.range(0, i + 1))]);
    DailyPlan plan;
    for (int i = 0; i < kDailyQuestions; ++i) plan[std::size_t(i)] = {order[std::size_t(i)], kSizes[i], r.next()};
    return plan;
}

}  // namespace nb
