// Local dates as the daily challenge and the history use them: written and read as
// YYYY-MM-DD, and counted in days so that yesterday and tomorrow are a step away.
#include <gtest/gtest.h>

#include "platform/calendar.h"

namespace nb {
namespace {

TEST(LocalDate, ReadsOnlyRealDatesWrittenYearMonthDay) {
    struct Case {
        const char* text;
        bool real;
    };
    const Case cases[] = {
        {"2026-12-24", true},  {"2028-02-29", true},  {"2000-02-29", true},  {"1970-01-01", true},
        {"9999-12-31", true},  {"2027-02-29", false}, {"1900-02-29", false}, {"2100-02-29", false},
        {"2026-13-01", false}, {"2026-00-10", false}, {"2026-04-31", false}, {"1969-12-31", false},
        {"2026-1-05", false},  {"2026/12/24", false}, {"2026-12-24 ", false}, {"", false},
        {"+026-12-24", false}, {"20261224", false},
    };
    for (const Case& c : cases) {
        const auto d = LocalDate::parse(c.text);
        EXPECT_EQ(d.has_value(), c.real) << c.text;
        if (d) {
            EXPECT_EQ(d->text(), c.text);
        }
    }
}

TEST(LocalDate, CountsDaysFromTheFirstOfJanuary1970) {
    struct Case {
        LocalDate date;
        std::int32_t days;
    };
    const Case cases[] = {
        {{1970, 1, 1}, 0},       {{2000, 2, 29}, 11016},      {{2026, 12, 24}, 20811},
        {{2028, 2, 29}, 21243},  {{9999, 12, 31}, 2932896},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.dayNumber(), c.days) << c.date.text();
        EXPECT_EQ(LocalDate::fromDayNumber(c.days), c.date);
    }
    EXPECT_EQ((LocalDate{2026, 12, 31}).next(), (LocalDate{2027, 1, 1}));
    EXPECT_EQ((LocalDate{2028, 3, 1}).previous(), (LocalDate{2028, 2, 29}));
    EXPECT_EQ((LocalTime{{2026, 12, 24}, 8, 5, 9}).text(), "2026-12-24 08:05:09");
}

}  // namespace
}  // namespace nb
