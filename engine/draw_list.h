#pragma once
// What a frame shows, in the 720 x 1280 reference space, back to front. Backends only
// rasterise this list, so desktop and browser look the same.
#include <string>
#include <vector>

#include "engine/shapes.h"
#include "platform/scene_object.h"

namespace nb {

constexpr float kRefWidth = 720.0f;
constexpr float kRefHeight = 1280.0f;

struct DrawCmd {
    enum class Kind { Rect, Circle, Text, Sprite } kind = Kind::Rect;
    float x = 0, y = 0, w = 0, h = 0;  // bounding box, top left origin
    float radius = 0;                   // corner radius of a rect
    Color color;
    std::string text;    // Text: the string; Sprite: the sprite id
    float fontSize = 0;
    Align align = Align::Center;
    bool bold = false;
    // Text that must stay on one line (a shrink-to-fit label): never wrapped; a backend whose
    // font runs a little wider than the engine's metrics scales it down into its box.
    bool oneLine = false;
    const GameObject* source = nullptr;  // for tests; valid only until the next scene load
    // (A new field that painters read belongs in sameCommand too, backends/common/damage.cpp.)
};

using DrawList = std::vector<DrawCmd>;

// The primitives a backend provides; `paint` turns the list into calls on them.
class Painter {
public:
    virtual ~Painter() = default;
    virtual void roundRect(float x, float y, float w, float h, float radius, Color c) = 0;
    virtual void circle(float cx, float cy, float r, Color c) = 0;
    virtual void text(const DrawCmd& cmd) = 0;
    // A vector shape (engine/shapes.h) filling the box, anti-aliased; `id` names it for a
    // painter that keeps what it rasterised.
    virtual void shape(std::string_view id, const VectorShape& shape, float x, float y, float w, float h,
                       Color c) = 0;
};

// Draws every command; sprites are drawn from primitives and vector shapes (dice, hearts, icons).
void paint(const DrawList& list, Painter& painter);
void paint(const DrawCmd& cmd, Painter& painter);
void paintSprite(const std::string& id, float x, float y, float w, float h, Color tint,
                 Painter& painter);

}  // namespace nb
