#pragma once
// Image fades and position shakes, advanced on game time.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/player_options.h"
#include "platform/scene_object.h"

namespace nb {

class GameTweens final : public TweenService {
public:
    void fade(Image& image, float from, float to, float duration) override;
    void shake(GameObject& target, const ShakeParams& params) override;

    void advance(float gameDelta);
    void clear();
    // Reduced motion: fades jump to their end, shakes do not move anything. Either set here,
    // or the player's option as it stands when a fade or shake starts.
    void setInstant(bool instant) { instant_ = instant; }
    void follow(const PlayerOptionsService& options) { options_ = &options; }
    bool instant() const { return instant_ || (options_ && options_->get().reducedMotion); }
    bool active() const { return !fades_.empty() || !shakes_.empty(); }
    std::function<void(const GameObject&)> onShake;  // observers (the test harness)

private:
    struct Fade {
        Image* image;
        Lifetime life;
        float from, to, duration;
        double elapsed;
    };
    struct Shake {
        GameObject* target;
        ShakeParams p;
        double elapsed;
        Vec3 applied;
        Vec3 dir;
        int segment;
    };
    Vec3 randomDirection(float previousAngle, float randomness);
    float nextUnit();

    std::vector<Fade> fades_;
    std::vector<Shake> shakes_;
    bool instant_ = false;
    const PlayerOptionsService* options_ = nullptr;
    std::uint32_t rng_ = 0x9e3779b9u;  // private: shakes never consume the game's draws
};

}  // namespace nb
