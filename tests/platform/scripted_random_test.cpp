// The scripted random service: queued values in draw order, then the seeded mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/random.h"

namespace nb {
namespace {

TEST(ScriptedRandom, IntegerDrawsStayInHalfOpenRange) {
    // The cases cover ranges below, across and above zero, a range with a single value, and the
    // widest bounds the type allows.
    struct Case {
        std::int32_t lo, hi;
    } cases[] = {{0, 6}, {1, 7}, {-3, 3}, {0, 2}, {5, 6}, {-10, -4}, {0, 50},
                 {INT32_MIN, INT32_MAX}, {-1, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        // A fixed seed makes the 4000 draws the same on each run, so a failure can be repeated.
        ScriptedRandom r(7);
        std::set<std::int32_t> seen;
        for (int i = 0; i < 4000; ++i) {
            const std::int32_t v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        // Widened before subtracting: INT32_MAX - INT32_MIN is 4294967295, which overflows 32
        // bits.
        const long long span = (long long)c.hi - c.lo;
        // With at most 50 values, 4000 draws give about 80 for each, so a value that is absent
        // points to a mapping that cannot reach it. The two huge ranges cannot be covered this
        // way.
        if (span <= 50) {
            EXPECT_EQ((long long)seen.size(), span) << "every value comes up";
        }
        EXPECT_TRUE(r.error().empty());
    }
}

TEST(ScriptedRandom, EmptyOrReversedIntegerRangeGivesLo) {
    ScriptedRandom r(3);
    for (auto [lo, hi] : std::vector<std::pair<int, int>>{{4, 4}, {9, 2}, {0, 0}, {-1, -5}}) {
        EXPECT_EQ(r.range(lo, hi), lo);
    }
    // A draw with one possible result still counts as a draw: four cases, four draws.
    EXPECT_EQ(r.draws(), 4u);
    // The only value such a draw can give also fits it when queued.
    r.queue(4);
    EXPECT_EQ(r.range(4, 4), 4);
    r.queue(9);
    EXPECT_EQ(r.range(9, 2), 9);
    EXPECT_TRUE(r.error().empty()) << r.error();
    // A queued misfit does not leak out as the result. The draw still gives 4, and the 5 appears
    // only in the error.
    r.queue(5);
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.error(), "queued value 5 does not fit integer draw [4, 4)");
}

TEST(ScriptedRandom, RealDrawsStayBetweenTheBoundsInEitherOrder) {
    struct Case {
        float a, b;
    } cases[] = {{0, 1}, {1, 0}, {-2.5f, 2.5f}, {2.5f, -2.5f}, {3, 3}, {-1e6f, 1e6f}, {0.1f, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        ScriptedRandom r(11);
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Each starts at the opposite end, so the first draw replaces both. For {3, 3} the ends
        // coincide and both stay 3.
        float least = hi, most = lo;
        for (int i = 0; i < 4000; ++i) {
            const float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LE(least, lo + (hi - lo) * 0.01f);
        // For -2.5 to 2.5 the margin is 0.05: the least draw must be -2.45 or lower and the
        // greatest 2.45 or higher.
        EXPECT_GE(most, hi - (hi - lo) * 0.01f);
    }
}

TEST(ScriptedRandom, QueuedValuesComeFirstInDrawOrder) {
    ScriptedRandom r(5);
    // One queue of doubles feeds both kinds of draw. The five values go to an integer draw, three
    // real draws and an integer draw, in that order, so a draw added or removed in between shifts
    // all the later ones.
    r.queue(2);
    r.queue(-0.5);
    r.queue(0);
    r.queue(1);  // both bounds are included in a real draw
    r.queue(5);
    EXPECT_EQ(r.queued(), 5u);
    EXPECT_EQ(r.range(0, 6), 2);
    EXPECT_FLOAT_EQ(r.range(-1.0f, 1.0f), -0.5f);
    // The bounds are reversed, yet the queued 0 fits as the lower end of [0, 1].
    EXPECT_FLOAT_EQ(r.range(1.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(r.range(0.0f, 1.0f), 1.0f);
    EXPECT_EQ(r.range(0, 6), 5);
    EXPECT_EQ(r.queued(), 0u);
    EXPECT_TRUE(r.error().empty()) << r.error();
    EXPECT_EQ(r.draws(), 5u);
}

TEST(ScriptedRandom, MisfitIsRecordedNamingTheDraw) {
    struct Case {
        double value;
        bool integer;
        std::string error;
    } cases[] = {
        {6, true, "queued value 6 does not fit integer draw [0, 6)"},
        {-1, true, "queued value -1 does not fit integer draw [0, 6)"},
        {2.5, true, "queued value 2.5 does not fit integer draw [0, 6)"},
        {1.5, false, "queued value 1.5 does not fit real draw [-1, 1]"},
        {-1.25, false, "queued value -1.25 does not fit real draw [-1, 1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ScriptedRandom r(9);
        r.queue(c.value);
        if (c.integer) {
            const auto v = r.range(0, 6);
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 6);
        } else {
            // Drawn with reversed bounds, while the expected message names them in rising order as
            // [-1, 1].
            const float v = r.range(1.0f, -1.0f);
            // After a misfit the draw still has to give something within its bounds, so the code
            // under test can play on until the error is looked at.
            EXPECT_GE(v, -1);
            EXPECT_LE(v, 1);
        }
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(r.queued(), 0u) << "the misfit is used up";
    }
}

TEST(ScriptedRandom, FirstMisfitIsKeptUntilCleared) {
    ScriptedRandom r;
    r.queue(9);
    r.queue(7);
    r.queue(3);
    // The first draw meets 9 and records it. The second meets 7, also outside [0, 6), and must not
    // overwrite that message.
    r.range(0, 6);
    r.range(0, 6);
    EXPECT_EQ(r.error(), "queued value 9 does not fit integer draw [0, 6)");
    EXPECT_EQ(r.range(0, 6), 3) << "later queued values still count";
    r.clearError();
    EXPECT_TRUE(r.error().empty());
}

TEST(ScriptedRandom, SameSeedSameSequence) {
    auto sequence = [](ScriptedRandom& r) {
        std::vector<double> out;
        // Integer and real draws alternate, so the comparison covers both mappings and the
        // generator state they advance together, 400 values in all.
        for (int i = 0; i < 200; ++i) {
            out.push_back(r.range(0, 1000));
            out.push_back(r.range(-3.0f, 3.0f));
        }
        return out;
    };
    ScriptedRandom a(42), b(42), c(43);
    const auto first = sequence(a);
    EXPECT_EQ(first, sequence(b));
    EXPECT_NE(first, sequence(c));
    // By now c has made 400 draws from seed 43; seeding must wipe out that progress as well as
    // change the seed.
    c.seed(42);
    EXPECT_EQ(first, sequence(c)) << "seeding again starts the sequence again";
    // Queued values do not disturb the seeded sequence that follows them.
    ScriptedRandom d(42);
    d.queue(1);
    d.queue(0.5);
    // These two draws use up the queue, so all the values compared below come from the seed.
    d.range(0, 6);
    d.range(0.0f, 1.0f);
    EXPECT_EQ(first, sequence(d));
}

}  // namespace
}  // namespace nb
