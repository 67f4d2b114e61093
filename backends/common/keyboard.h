#pragma once
// Keyboard play on the engine's scene: the answer keys pick the number in the left or right
// slot, and a focus ring walks the buttons a player could press right now. No key codes here;
// each backend maps its own keys to these calls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/overlay.h"
#include "engine/engine.h"
#include "platform/palette.h"

namespace nb::backend {

// The reference rectangle of an object, world objects through the camera.
RefRect referenceRect(const Engine& engine, const GameObject& o);

// A button the player can reach: active, interactable and not covered at its centre.
struct Focusable {
    std::string name;
    RefRect rect;
    float radius = 0;  // corner radius of its image
    int order = 0;     // its button's focusOrder
    bool primary = false;  // its button's primary
};
// By focus order, then in reading order: rows top to bottom (within 12 units is one row), then
// left to right.
std::vector<Focusable> focusables(const Engine& engine);
// Every active input of the scene (buttons and tap targets), for keeping overlays off them.
std::vector<RefRect> inputRects(const Engine& engine);

enum class Side { Left, Right };
// Taps the answer object ("Right" or "Wrong") sitting on that side exactly as a player's tap
// would (its button and its tap target): the one with the smaller x is on the left. False when
// the scene has no answer pair taking input, or something covers the answer (a tutorial card).
bool answer(Engine& engine, Side side);
bool hasAnswers(Engine& engine);

// The pause card of a question or of the level scene. `togglePause` opens it where the
// scene's pause button could be pressed now (not under a tutorial card or a fail panel), and
// resumes when it is open; `escape` does the same and also cancels an open asking card (the
// level scene's restart and reset). False when there was nothing to do.
bool togglePause(Engine& engine);
bool escape(Engine& engine);
// The browser's Back: leaves a question or the level scene through its pause card's Home
// (the scene's own way home). False when the scene has none.
bool leaveToMenu(Engine& engine);

enum class Move { Next, Previous, Up, Down, Left, Right };

struct FocusOptions {
    // Whether the focus is forgotten whenever a scene is built, or only when the scene's name
    // changes (a reload of the same scene then keeps it on a button of the same name).
    enum class Forget { OnEveryLoad, OnNewScene } forget = Forget::OnEveryLoad;
    Color ring = palette::kPaper;
};

class FocusNavigator {
public:
    FocusNavigator() = default;
    explicit FocusNavigator(FocusOptions options) : options_(options) {}

    // Moves the focus; the first move only shows the ring on the first button.
    void move(const Engine& engine, Move m);
    // Presses the focused button as a tap at its middle does (its button and its tap target).
    // With no ring shown it shows the ring instead and returns false.
    bool press(Engine& engine);
    // Keeps the focus on a button that still exists; forgets it on a new scene.
    void refresh(const Engine& engine);
    // A pointer was used: the ring hides until the next key.
    void hide() { visible_ = false; }
    // The focus moved to this button from outside (the browser's own focus on its mirror).
    void focusOn(const Engine& engine, const std::string& name);
    bool visible() const { return visible_ && focused_.has_value(); }
    const std::optional<std::string>& focused() const { return focused_; }
    // The ring around the focused button, if shown.
    void append(const Engine& engine, DrawList& list) const;

private:
    bool sameScene(const Engine& engine) const;

    FocusOptions options_;
    std::optional<std::string> focused_;
    std::uint64_t load_ = 0;  // the scene the focus belongs to, by load or by name
    std::string scene_;
    bool visible_ = false;
};

}  // namespace nb::backend
