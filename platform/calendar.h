#pragma once
// The player's calendar: the local date and time, as the host's clock tells them. The daily
// challenge is the same for everyone on a date, and the history notes when each play began.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nb {

struct LocalDate {
    int year = 1970, month = 1, day = 1;

    // "2026-12-24"
    std::string text() const;
    // A real date written as text() writes it (years 1970 to 9999); nothing for anything else.
    static std::optional<LocalDate> parse(std::string_view text);
    // Days since 1970-01-01 (proleptic Gregorian), and back.
    std::int32_t dayNumber() const;
    static LocalDate fromDayNumber(std::int32_t days);
    LocalDate next() const { return fromDayNumber(dayNumber() + 1); }
    LocalDate previous() const { return fromDayNumber(dayNumber() - 1); }

    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

struct LocalTime {
    LocalDate date;
    int hour = 0, minute = 0, second = 0;
    // "2026-12-24 18:05:09"
    std::string text() const;
};

bool isRealDate(int year, int month, int day);

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// A clock that stands where it is set: tests, scripts (`date`), and a host that has none.
class PinnedClock final : public Clock {
public:
    explicit PinnedClock(LocalTime at = {{2026, 1, 1}, 12, 0, 0}) : at_(at) {}
    LocalTime now() const override { return at_; }
    void set(LocalTime at) { at_ = at; }
    void setDate(LocalDate d) { at_.date = d; }

private:
    LocalTime at_;
};

}  // namespace nb
