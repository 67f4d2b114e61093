#include "backends/sdl/synth.h"

#include <algorithm>
#include <cmath>

namespace nb::sdl {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Raised-cosine ramps at both ends so nothing clicks.
double edges(double t, double length, double attack, double release) {
    if (t < attack) return 0.5 - 0.5 * std::cos(kTwoPi / 2 * t / attack);
    if (t > length - release) {
        const double u = std::max(0.0, length - t) / release;
        return 0.5 - 0.5 * std::cos(kTwoPi / 2 * u);
    }
    return 1;
}

// A wooden-sounding tick: a sine that glides down a little and dies away fast.
std::vector<float> tap(int rate) {
    const double length = 0.09;
    std::vector<float> out(std::size_t(length * rate));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double freq = 660 + 260 * std::exp(-t * 60);
        phase += kTwoPi * freq / rate;
        const double body = std::sin(phase) + 0.25 * std::sin(2 * phase);
        out[i] = float(0.22 * body * std::exp(-t * 38) * edges(t, length, 0.002, 0.02));
    }
    return out;
}

// A gentle "uh-oh": a low hum with a slow wobble, stepping down in pitch, soft at both ends.
std::vector<float> buzz(int rate) {
    const double length = 0.34;
    std::vector<float> out(std::size_t(length * rate));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double step = t < length / 2 ? 196 : 165;  // G3 then E3
        const double freq = step * (1 + 0.01 * std::sin(kTwoPi * 7 * t));
        phase += kTwoPi * freq / rate;
        // A few soft harmonics give the hum its reedy colour without any harshness.
        const double body = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        out[i] = float(0.2 * body * edges(t, length, 0.02, 0.12));
    }
    return out;
}

}  // namespace

std::vector<float> synthesize(std::string_view clip, int sampleRate) {
    if (sampleRate < 8000) return {};
    if (clip == "tap") return tap(sampleRate);
    if (clip == "buzz") return buzz(sampleRate);
    return {};
}

}  // namespace nb::sdl
