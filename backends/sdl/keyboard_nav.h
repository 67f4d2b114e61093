#pragma once
// Keyboard play on the engine's scene: the answer keys and a focus ring over the buttons a
// player could press right now. No SDL here; the app maps keys to these calls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/overlays.h"
#include "engine/engine.h"

namespace nb::sdl {

// A button the player can reach: active, interactable and not covered at its centre.
struct Focusable {
    std::string name;
    RefRect rect;
    float radius = 0;  // corner radius of its image
};

std::vector<Focusable> focusables(const Engine& engine);
// Every active input of the scene (buttons and tap targets), for keeping overlays off them.
std::vector<RefRect> inputRects(const Engine& engine);
// The reference rectangle of an object (world objects through the camera).
RefRect referenceRect(const Engine& engine, const GameObject& o);

enum class AnswerSide { Left, Right };
// Taps the answer object sitting on that side, as a player's tap would (its button and its tap
// target): of "Right" and "Wrong", the one with the smaller x is on the left. False when the
// scene has no answer pair taking input, or something covers the answer.
bool answer(Engine& engine, AnswerSide side);
bool hasAnswers(Engine& engine);

enum class Move { Next, Previous, Up, Down, Left, Right };

class FocusNavigator {
public:
    // Moves the focus; the first move only shows the ring on the first button.
    void move(Engine& engine, Move m);
    // Presses the focused button through Engine::click; false when nothing is focused.
    bool press(Engine& engine);
    // Keeps the focus on a button that still exists; forgets it on a new scene.
    void refresh(const Engine& engine);
    void hide() { visible_ = false; }
    bool visible() const { return visible_ && focused_.has_value(); }
    const std::optional<std::string>& focused() const { return focused_; }
    // The ring around the focused button, if shown.
    void append(const Engine& engine, DrawList& list) const;

private:
    std::optional<std::string> focused_;
    std::uint64_t load_ = 0;  // the scene load the focus belongs to
    bool visible_ = false;
};

}  // namespace nb::sdl
