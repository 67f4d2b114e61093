// The worked answer of each mode's question, written as Practice shows it after a miss.
#include <gtest/gtest.h>

#include <vector>

#include "game/play/worked_answer.h"
#include "game/state/modes.h"

namespace nb {
namespace {

TEST(WorkedAnswer, WritesTheRuleOfEachModeOutWithTheDicePips) {
    struct Case {
        std::string_view scene;
        std::vector<std::int32_t> faces;  // face indexes: a face shows its index + 1
        const char* worked;
    };
    const Case cases[] = {
        {scene::Add, {2, 4}, "3 + 5 = 8"},
        {scene::Add2, {0, 5, 2}, "1 + 6 + 3 = 10"},
        {scene::DoubleIt, {2, 4}, "2 x (3 + 5) = 16"},
        {scene::TripleIt, {2, 4, 0}, "3 x (3 + 5 + 1) = 27"},
        {scene::Average, {2, 4, 3}, "(3 + 5 + 4) / 3 = 4"},
        {scene::Average, {5, 1}, "(6 + 2) / 2 = 4"},
        {scene::Average, {5, 5, 2, 2}, "(6 + 6 + 3 + 3) / 4 = 4"},
        {scene::InverseIt, {2, 4}, "-(3 + 5) = -8"},
        {scene::NextNumber, {2, 4}, "3 + 5 + 1 = 9"},
        {scene::NextNumber, {5, 5, 5, 5}, "6 + 6 + 6 + 6 + 1 = 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(workedAnswer(requireMode(c.scene).generator, c.faces), c.worked);
    }
}

}  // namespace
}  // namespace nb
