// Additions to stored values: exact inside the 32-bit range, held at its ends.
#include <gtest/gtest.h>

#include "platform/prefs.h"

namespace nb {
namespace {

// Checks 32-bit addition that stops at the limits instead of wrapping: 2147483642 + 6 would be one
// too high and gives 2147483647, while opposite signs stay exact.
TEST(SaturatingAdd, ExactInsideTheRangeAndHeldAtBothLimits) {
    struct Case {
        std::int32_t value, delta, sum;
    };
    constexpr Case kCases[] = {
        {0, 1, 1},
        {41, 6, 47},
        {-5, 3, -2},
        {2147483646, 1, 2147483647},
        {2147483647, 1, 2147483647},
        {2147483642, 6, 2147483647},
        {2147483647, 2147483647, 2147483647},
        {-2147483648, 1, -2147483647},
        {-2147483648, -1, -2147483648},
        {-2147483647, -6, -2147483648},
        {-2147483648, -2147483648, -2147483648},
        {2147483647, -2147483648, -1},
        {-2147483648, 2147483647, -1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(saturatingAdd(c.value, c.delta), c.sum) << c.value << " + " << c.delta;
    // Evaluated by the compiler, where signed overflow is an error, so the function must detect
    // the limit without overflowing.
    static_assert(saturatingAdd(2147483647, 5) == 2147483647);
}

}  // namespace
}  // namespace nb
