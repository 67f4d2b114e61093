#pragma once
// The game's one random mapping, used by every host (desktop, browser, runner, tests), so one
// seed gives the same dice everywhere: std::mt19937 (its sequence is fixed by the C++
// standard, unlike the standard distributions) mapped to ranges without bias.
#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "platform/services.h"

namespace nb {

class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }

    // [lo, hi), every value equally likely; an empty or reversed range gives lo and draws
    // nothing.
    std::int32_t range(std::int32_t lo, std::int32_t hi) override;
    // Between a and b, both included, in either order; a and b themselves can come out.
    float range(float a, float b) override;
    // The generator's next 32 bits as they are.
    std::uint32_t next() { return static_cast<std::uint32_t>(gen_()); }

private:
    std::mt19937 gen_;
};

// Values given in advance first, in draw order, then the seeded mapping: scripts and tests
// choose the dice they need. A queued value that does not fit the draw that takes it is
// recorded as an error (and a seeded value is used instead).
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::uint32_t seed = 1) : seeded_(seed) {}
    void seed(std::uint32_t s) { seeded_.seed(s); }
    void queue(double value) { queued_.push_back(value); }
    std::size_t queued() const { return queued_.size(); }
    std::int32_t range(std::int32_t lo, std::int32_t hi) override;
    float range(float a, float b) override;
    // The first misfit, e.g. "queued value 7 does not fit integer draw [0, 6)".
    const std::string& error() const { return error_; }
    void clearError() { error_.clear(); }
    std::uint64_t draws() const { return draws_; }

private:
    SeededRandom seeded_;
    std::deque<double> queued_;
    std::string error_;
    std::uint64_t draws_ = 0;
};

}  // namespace nb
