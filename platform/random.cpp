#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nb {

std::int32_t SeededRandom::range(std::int32_t lo, std::int32_t hi) {
    if (hi <= lo) return lo;
    // Lemire's multiply-shift: the high half of next * span is the value. Low halves below
    // 2^32 mod span would make some values one draw more likely, so those draws are redone
    // (for a die, 4 in 2^32 of them).
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo);
    std::uint64_t m = std::uint64_t(next()) * span;
    if (std::uint32_t(m) < span) {
        const std::uint64_t threshold = ((std::uint64_t(1) << 32) - span) % span;
        while (std::uint32_t(m) < threshold) m = std::uint64_t(next()) * span;
    }
    return static_cast<std::int32_t>(lo + std::int64_t(m >> 32));
}

float SeededRandom::range(float a, float b) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    // 0 and 2^32 - 1 map to the bounds exactly.
    const double u = next() / 4294967295.0;
    return std::clamp(float(lo + (double(hi) - lo) * u), lo, hi);
}

namespace {

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

std::int32_t ScriptedRandom::range(std::int32_t lo, std::int32_t hi) {
    ++draws_;
    if (!queued_.empty()) {
        const double v = queued_.front();
        queued_.pop_front();
        // An empty or reversed range can only give lo, so lo is the value that fits it.
        if (hi <= lo ? v == lo : (v == std::floor(v) && v >= lo && v < hi))
            return static_cast<std::int32_t>(v);
        if (error_.empty())
            error_ = "queued value " + number(v) + " does not fit integer draw [" + std::to_string(lo) +
                     ", " + std::to_string(hi) + ")";
    }
    return seeded_.range(lo, hi);
}

float ScriptedRandom::range(float a, float b) {
    ++draws_;
    const float lo = std::min(a, b), hi = std::max(a, b);
    if (!queued_.empty()) {
        const double v = queued_.front();
        queued_.pop_front();
        if (v >= lo - 1e-6 && v <= hi + 1e-6) return std::clamp(float(v), lo, hi);
        if (error_.empty())
            error_ = "queued value " + number(v) + " does not fit real draw [" + number(lo) + ", " +
                     number(hi) + "]";
    }
    return seeded_.range(lo, hi);
}

}  // namespace nb
