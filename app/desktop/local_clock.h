#pragma once
// The computer's local date and time (the daily challenge's day, when plays began).
#include "platform/calendar.h"

namespace nb::desktop {

class LocalClock final : public Clock {
public:
    LocalTime now() const override;
};

}  // namespace nb::desktop
