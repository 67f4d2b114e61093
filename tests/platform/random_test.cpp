// The one random mapping every host uses: the same seed gives the same draws everywhere, and
// every value of a range is equally likely.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/random.h"

namespace nb {
namespace {

// Golden draws: a change here moves every seeded game on every host (and the pinned traces).
TEST(SeededRandom, FirstDrawsArePinned) {
    SeededRandom raw(1);
    const std::vector<std::uint32_t> words{raw.next(), raw.next(), raw.next(), raw.next(), raw.next()};
    EXPECT_EQ(words, (std::vector<std::uint32_t>{1791095845u, 4282876139u, 3093770124u, 4005303368u, 491263u}))
        << "the standard's mt19937";

    SeededRandom dice(42);
    std::vector<std::int32_t> faces;
    for (int i = 0; i < 12; ++i) faces.push_back(dice.range(1, 7));
    EXPECT_EQ(faces, (std::vector<std::int32_t>{3, 5, 6, 2, 5, 5, 4, 4, 1, 3, 1, 1}));

    SeededRandom wide(7);
    std::vector<std::int32_t> any;
    for (int i = 0; i < 4; ++i) any.push_back(wide.range(INT32_MIN, INT32_MAX));
    EXPECT_EQ(any, (std::vector<std::int32_t>{-1819742034, -1171069757, 1202242072, -777508363}));

    SeededRandom reals(7);
    const float expected[] = {-0.847383439540863f, -0.5453218221664429f, 0.5598375797271729f, -0.36205554008483887f};
    for (float e : expected) EXPECT_FLOAT_EQ(reals.range(-1.0f, 1.0f), e);

    // Integer and real draws interleaved take one word each.
    SeededRandom mixed(2024);
    EXPECT_EQ(mixed.range(1, 7), 4);
    EXPECT_EQ(mixed.range(0, 100), 75);
    EXPECT_FLOAT_EQ(mixed.range(0.0f, 1.0f), 0.6991087198257446f);
    EXPECT_EQ(mixed.range(-3, 4), 2);
}

TEST(SeededRandom, EmptyOrReversedRangesGiveLoAndDrawNothing) {
    SeededRandom a(3), b(3);
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(9, 2), 9);
    EXPECT_FLOAT_EQ(a.range(2.5f, 2.5f), 2.5f);  // a real draw of one value still takes a word
    b.next();
    EXPECT_EQ(a.next(), b.next());
}

// A span that does not divide 2^32: plain multiply-shift would give a third of the values two
// words each (those at a multiple of 3 from lo, half of all draws); redrawing the overhang
// makes them a third.
TEST(SeededRandom, ASpanThatDoesNotDivideTwoToThe32IsStillFair) {
    SeededRandom r(11);
    const std::int32_t lo = INT32_MIN, hi = 1 << 30;  // span 3 * 2^30
    const int n = 30000;
    int multiples = 0;
    for (int i = 0; i < n; ++i) {
        const std::int64_t v = r.range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        multiples += (v - lo) % 3 == 0;
    }
    EXPECT_NEAR(double(multiples) / n, 1.0 / 3, 0.02);
}

TEST(SeededRandom, EveryFaceOfADieComesUpAsOften) {
    SeededRandom r(5);
    int count[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++count[r.range(1, 7) - 1];
    for (int c : count) EXPECT_NEAR(c, n / 6, 400);
}

TEST(SeededRandom, SeedingAgainStartsTheSequenceAgain) {
    SeededRandom r(99);
    const std::int32_t first = r.range(0, 1000000);
    r.range(0, 1000000);
    r.seed(99);
    EXPECT_EQ(r.range(0, 1000000), first);
}

}  // namespace
}  // namespace nb
