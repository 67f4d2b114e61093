#pragma once
// The game's look, shared by every scene: palette, type sizes, and small makers for the
// pieces scenes are built from. Layout is in the 720 x 1280 reference space (origin top
// left, y down); an object's position is its centre.
#include <string>

#include "platform/palette.h"
#include "platform/scene_builder.h"

namespace nb::style {

// Palette (platform/palette.h, which the backends draw with too).
using palette::kAmber;
using palette::kBackdrops;
using palette::kCard;
using palette::kCoral;
using palette::kInk;
using palette::kLilac;
using palette::kLime;
using palette::kMint;
using palette::kMuted;
using palette::kPaper;
using palette::kRose;
using palette::kShade;
using palette::kSky;

// Type sizes.
inline constexpr float kTitle = 64;
inline constexpr float kHeading = 44;
inline constexpr float kBody = 30;
inline constexpr float kSmall = 24;
inline constexpr float kAnswer = 84;

// The player's large text: labels 1.5 times these sizes, in layouts made to hold them.
inline constexpr float kLargeTextScale = 1.5f;
inline constexpr float kLargeTextCap = 66;  // type this large already is large
bool largeText(const SceneBuilder& b);
// `size` as the player's text size wants it (labels do this themselves).
inline float sized(const SceneBuilder& b, float size) {
    if (!largeText(b) || size >= kLargeTextCap) return size;
    return size * kLargeTextScale < kLargeTextCap ? size * kLargeTextScale : kLargeTextCap;
}

// Bands of the reference space that scenes keep clear: the bottom one holds the banner.
inline constexpr float kBannerTop = 1180;

// The corner every scene keeps for the game's own buttons, at the top right: the speaker, and
// beside it, outermost, the pause button where the scene has one. Nothing else of a scene lies
// there, so neither ever moves or covers a game button.
inline constexpr float kCornerY = 84;
inline constexpr float kCornerButton = 64;
// Their centres lie a whole touch target (100 units) apart, so neither press reaches the other.
inline constexpr float kSpeakerX = 554;
inline constexpr float kPauseX = 654;
// The keyboard reaches the corner after the scene's own buttons.
inline constexpr int kCornerFocusOrder = 1;
// The left edge of the corner, touch target included: a scene's own top row ends before it.
inline constexpr float kCornerLeft = kSpeakerX - 50;

// The question layout the mode scenes and the level scene share: time bar, answer cards and
// the x of the two answer slots.
inline constexpr Vec2 kTimeBarSize{600, 26};
inline constexpr Vec2 kAnswerCardSize{300, 190};
inline constexpr float kAnswerSlotX[2] = {190, 530};

// A filled rectangle (rounded when radius > 0).
Image& panel(SceneBuilder& b, GameObject& o, Vec2 center, Vec2 size, Color color, float radius = 0);
GameObject& panel(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
                  Color color, float radius = 0);

// A text label on a new object.
Text& label(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
            std::string text, float fontSize, Color color = kPaper, bool bold = false,
            Align align = Align::Center);

// A label for a number (a score, a best, an answer): kept on one line at any value a 32-bit
// integer can hold, the type shrinking to fit its box. The box should be a line high
// (fontSize x lineHeightEm, engine/text_fit.h) so that ordinary values keep their size.
Text& number(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
             std::string text, float fontSize, Color color = kPaper, bool bold = true);
// Makes an existing label one that shrinks to fit (a label on a card object).
inline Text& fitted(Text& t) {
    t.fit = TextFit::Shrink;
    return t;
}

// A rounded button with a caption child; returns the button's object.
GameObject& button(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
                   Color fill, std::string caption, float fontSize = kBody, Color ink = kInk);

// A decorative image that lets taps through to what lies below.
Image& decoration(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
                  Color color, Shape shape = Shape::Rounded, float radius = 0);

// Full-screen dimming under a panel's card; it keeps taps from reaching what lies behind it.
// Shown as made: a scene hides the panels that wait for their moment.
GameObject& shade(SceneBuilder& b, std::string name);

// The speaker button ("soundButton", with its SoundSwitch) in the corner.
GameObject& speakerButton(SceneBuilder& b);

// A full-screen backdrop image (Layer::Backdrop) that takes no taps.
GameObject& backdrop(SceneBuilder& b, std::string name, Color color);

}  // namespace nb::style
