#pragma once
// The main menu: the best score of every mode, one play handler per mode, and the double
// back-press that quits on Android. The handlers and labels come from the mode table: every
// row with a menu entry gets its handler (the row's menuHandler, loading its scene) and its
// label (the row's menuLabel), in table order.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/state/modes.h"
#include "platform/scene_object.h"

namespace nb {

class UIManager final : public Behaviour {
public:
    // Seconds a back press keeps its count standing.
    static constexpr float kClickWindow = 0.5f;

    UIManager();
    std::string_view className() const override { return "UIManager"; }
    void start() override;
    void update() override;

    // The public field of a menu mode's best-score label ("highScoreText2X", ...), wired by
    // the scene. A mode without a menu entry has none: asking for it is a building fault.
    Text*& bestScoreLabel(const PlayMode& mode);

    std::int32_t clicks() const { return click; }

private:
    void ClickTime();

    std::array<Text*, kPlayModes.size()> labels_{};  // by row; null where not wired
    std::int32_t click = 0;
};

}  // namespace nb
