#include "engine/tweens.h"

#include <algorithm>
#include <cmath>

namespace nb {

namespace {
// Share of the duration gone by, 1 once it is over. Elapsed time adds up float frame
// deltas that may each be a hair short, so the end counts within a millionth of a second:
// 78 frames of 1/60 s finish a 1.3 s fade.
float progress(double elapsed, float duration) {
    if (elapsed + 1e-6 >= duration) return 1.0f;
    return float(elapsed / duration);
}
}  // namespace

void GameTweens::fade(Image& image, float from, float to, float duration) {
    // A new fade replaces any running fade of the same image.
    fades_.erase(std::remove_if(fades_.begin(), fades_.end(),
                                [&](const Fade& f) { return f.image == &image; }),
                 fades_.end());
    if (instant() || duration <= 0) {
        image.setAlpha(to);
        return;
    }
    image.setAlpha(from);
    fades_.push_back({&image, image.lifetime(), from, to, duration, 0});
}

void GameTweens::shake(GameObject& target, const ShakeParams& params) {
    if (onShake) onShake(target);
    if (instant() || params.duration <= 0) return;
    shakes_.push_back({&target, params, 0, {}, randomDirection(0, 360), 0});
}

float GameTweens::nextUnit() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return (rng_ & 0xffffff) / float(0xffffff);
}

Vec3 GameTweens::randomDirection(float previousAngle, float randomness) {
    const float angle = previousAngle + 180.0f + (nextUnit() * 2 - 1) * randomness;
    const float rad = angle * 3.14159265f / 180.0f;
    return {std::cos(rad), std::sin(rad), 0};
}

void GameTweens::advance(float dt) {
    for (auto& f : fades_) {
        if (f.life.expired()) continue;
        f.elapsed += dt;
        const float t = progress(f.elapsed, f.duration);
        f.image->setAlpha(t < 1 ? f.from + (f.to - f.from) * t : f.to);  // ends exactly at `to`
    }
    fades_.erase(std::remove_if(fades_.begin(), fades_.end(),
                                [](const Fade& f) {
                                    return f.life.expired() || progress(f.elapsed, f.duration) >= 1;
                                }),
                 fades_.end());

    for (auto& s : shakes_) {
        s.elapsed += dt;
        const float t = progress(s.elapsed, s.p.duration);
        const int segments = std::max(1, s.p.vibrato);
        const int segment = std::min(segments - 1, int(t * segments));
        while (s.segment < segment) {
            const float prev = std::atan2(s.dir.y, s.dir.x) * 180.0f / 3.14159265f;
            s.dir = randomDirection(prev, s.p.randomness);
            ++s.segment;
        }
        const float amplitude = s.p.strength * (s.p.fadeOut ? 1 - t : 1) * (t < 1 ? 1.0f : 0.0f);
        // Ease within a segment so the motion is a wobble, not a jump.
        const float within = t * segments - segment;
        const float wave = std::sin(within * 3.14159265f);
        Vec3 offset{s.dir.x * amplitude * wave, s.dir.y * amplitude * wave, 0};
        if (s.p.snapping) offset = {std::round(offset.x), std::round(offset.y), 0};
        s.target->setLocalPosition(s.target->localPosition() - s.applied + offset);
        s.applied = offset;
    }
    shakes_.erase(std::remove_if(shakes_.begin(), shakes_.end(),
                                 [](const Shake& s) { return progress(s.elapsed, s.p.duration) >= 1; }),
                  shakes_.end());
}

void GameTweens::clear() {
    fades_.clear();
    shakes_.clear();
}

}  // namespace nb
