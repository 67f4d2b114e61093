/*
 * Reads the system clock as local time, or gives a default LocalTime when no real date results.
 */
#include "app/desktop/local_clock.h"

#include <ctime>

namespace nb::desktop {

LocalTime LocalClock::now() const {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    if (!::localtime_r(&t, &local)) return {};
    // tm counts years from 1900 and months from 0.
    const LocalDate d{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    if (!isRealDate(d.year, d.month, d.day)) return {};
    return {d, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace nb::desktop
