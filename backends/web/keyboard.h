#pragma once
// Keyboard play, as on the desktop: Left/Right or 1/2 answer with the number in the left or
// right slot; Tab, Shift+Tab and the arrows move a focus ring among the buttons a player could
// press right now; Enter or Space presses the focused one. The page maps its key codes here.
#include <optional>
#include <string>
#include <vector>

#include "backends/web/overlay.h"
#include "engine/engine.h"

namespace nb::web {

enum class Key { Left, Right, Up, Down, Tab, BackTab, Enter, Space, One, Two, Escape };

// The reference rectangle of an object, world objects through the camera.
RefRect referenceRect(const Engine& engine, const GameObject& o);

// A button the player can reach: active, interactable and not covered at its centre.
struct Focusable {
    std::string name;
    RefRect rect;
    float radius = 0;  // corner radius of its image
};
std::vector<Focusable> focusables(const Engine& engine);

enum class Side { Left, Right };
// Answers with the object ("Right" or "Wrong") in that slot: the one with the smaller x is on
// the left. Its tap target fires, else its button is clicked. False when there is no answer
// pair that takes input.
bool answer(Engine& engine, Side side);

class KeyboardPlay {
public:
    // Handles a key for the game; false when the key means nothing here.
    bool key(Engine& engine, Key k);
    // A pointer was used: the ring hides until the next key.
    void hide() { visible_ = false; }
    bool visible() const { return visible_ && focused_.has_value(); }
    const std::optional<std::string>& focused() const { return focused_; }
    // Keeps the focus on a button that still exists; forgets it on a new scene.
    void refresh(const Engine& engine);
    void appendRing(const Engine& engine, DrawList& list) const;

private:
    enum class Move { Next, Previous, Up, Down, Left, Right };
    void move(const Engine& engine, Move m);
    bool press(Engine& engine);

    std::optional<std::string> focused_;
    std::string scene_;
    bool visible_ = false;
};

}  // namespace nb::web
