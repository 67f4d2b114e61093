/*
 * Turns dates into text and day numbers and back. Parsing admits only dates that isRealDate
 * accepts, while text() and the day-number conversions check nothing, so next() and previous() can
 * step outside the years parse() takes.
 */
#include "platform/calendar.h"

#include <cstdio>

namespace nb {

namespace {
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, as it indexes the table; isRealDate tests the month before it calls this.
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}
}  // namespace

bool isRealDate(int y, int m, int d) {
    return y >= 1970 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysIn(y, m);
}

std::string LocalDate::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year % 10000, month % 100, day % 100);
    return buf;
}

std::string LocalTime::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", hour % 100, minute % 100, second % 100);
    return date.text() + buf;
}

std::optional<LocalDate> LocalDate::parse(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto digits = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            // Digits alone never give a negative value, so -1 can mark a field that holds anything
            // else.
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0 || !isRealDate(y, m, d)) return std::nullopt;
    return LocalDate{y, m, d};
}

// Howard Hinnant's days_from_civil and civil_from_days.
std::int32_t LocalDate::dayNumber() const {
    // Years run from March, which puts the leap day last.
    const int y = year - (month <= 2);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: era 4, yoe 369, doy 306, doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + std::int32_t(doe) - 719468;
}

LocalDate LocalDate::fromDayNumber(std::int32_t z) {
    z += 719468;
    // Division truncates toward zero, so negative values are shifted first to keep doe within 0 to
    // 146096.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = int(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {y + (m <= 2), m, d};
}

}  // namespace nb
