/*
 * Builds the pieces scenes are laid out from, as objects carrying images, texts and buttons. The
 * Image overload of panel() sets up each filled shape, and label() each text; the other makers
 * call these and then adjust what comes back. Text sizes are scaled inside label(), while boxes
 * and centres come from the caller in reference units.
 */
#include "scenes/style.h"

#include <algorithm>
#include <cmath>

#include "game/extras/sound_switch.h"
#include "platform/accessible.h"
#include "platform/required.h"

namespace nb::style {

bool largeText(const SceneBuilder& b) { return b.services().playerOptions.get().largeText; }

Image& panel(SceneBuilder&, GameObject& o, Vec2 center, Vec2 size, Color color, float radius) {
    // A child's centre is given in the same reference space as its parent's, not as an offset:
    // button() passes one centre to both its panel and its caption.
    if (o.parent())
        o.setPosition({center.x, center.y, 0});
    else
        o.setLocalPosition({center.x, center.y, 0});
    o.setSize(size);
    auto& img = o.add<Image>();
    img.color = color;
    img.shape = radius > 0 ? Shape::Rounded : Shape::Rect;
    img.radius = radius;
    return img;
}

GameObject& panel(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
                  Color color, float radius) {
    GameObject& o = b.object(std::move(name), parent);
    panel(b, o, center, size, color, radius);
    return o;
}

Text& label(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
            std::string text, float fontSize, Color color, bool bold, Align align) {
    GameObject& o = b.object(std::move(name), parent);
    o.setPosition({center.x, center.y, 0});
    auto& t = o.add<Text>();
    // Callers pass the unscaled size. One already put through sized() would grow twice, 24 to 36
    // to 54.
    t.fontSize = sized(b, fontSize);
    if (largeText(b)) {
        // Room for the lines the larger type wraps into, estimated on the wide side; the box
        // grows about its centre, and the scene's large-text layout leaves the room.
        std::size_t letters = 0;
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes. This has to come
        // before text is moved from below.
        for (unsigned char ch : text) letters += (ch & 0xc0) != 0x80;
        // For example, 60 letters at size 30 become type of 45; a box 560 wide takes about 20 a
        // line, so 3 lines, and a height of 40 grows to 162.
        const float perLine = size.x / (t.fontSize * 0.62f);
        const float lines = perLine >= 1 ? std::ceil(float(letters) / perLine) : 1;
        size.y = std::max(size.y, std::max(1.0f, lines) * t.fontSize * 1.2f);
    }
    o.setSize(size);
    t.text = std::move(text);
    t.color = color;
    t.bold = bold;
    t.align = align;
    return t;
}

Text& number(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
             std::string text, float fontSize, Color color, bool bold) {
    return fitted(label(b, std::move(name), parent, center, size, std::move(text), fontSize, color, bold));
}

GameObject& button(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
                   Color fill, std::string caption, float fontSize, Color ink) {
    // The name is copied, not moved, because the caption's name is built from it next.
    GameObject& o = panel(b, name, parent, center, size, fill, std::min(size.x, size.y) * 0.35f);
    o.add<Button>();
    if (!caption.empty()) {
        Text& t = label(b, name + "Caption", &o, center, size, std::move(caption), fontSize, ink, true);
        // label() may have made the box taller than the button, so the button's own size is put
        // back before fitting.
        if (largeText(b)) {
            // A caption stays one line on its button; the larger type shrinks only if it must.
            t.gameObject().setSize(size);
            fitted(t);
        }
    }
    return o;
}

Image& decoration(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
                  Color color, Shape shape, float radius) {
    Image& img = panel(b, b.object(std::move(name), parent), center, size, color, radius);
    // Set after panel(), which would otherwise leave a circle of radius 0 as a rectangle.
    img.shape = shape;
    img.raycastTarget = false;
    return img;
}

GameObject& shade(SceneBuilder& b, std::string name) {
    return panel(b, std::move(name), nullptr, {360, 640}, {720, 1280}, kShade);
}

GameObject& speakerButton(SceneBuilder& b) {
    auto& sound = b.object("SoundSwitch").add<SoundSwitch>();
    const Vec2 at{kSpeakerX, kCornerY};
    GameObject& o = button(b, "soundButton", nullptr, at, {kCornerButton, kCornerButton},
                           Color::rgb(0x0b1024, 0.45f), "");
    Image& icon = decoration(b, "soundIcon", &o, at, {kCornerButton * 0.72f, kCornerButton * 0.72f}, kPaper,
                             Shape::Rect);
    // Icon and spoken name both start from the saved option, so they agree before the first press.
    const bool on = b.services().playerOptions.get().sound;
    icon.sprite = SoundSwitch::iconFor(on);
    sound.icon = &icon;
    AudioSource& tap = b.object("soundOnSound").add<AudioSource>();
    tap.clip = "tap";
    sound.onSound = &tap;
    sound.spoken = &o.add<AccessibleName>();
    sound.spoken->name = SoundSwitch::nameFor(on);
    Button& press = requireComponent<Button>(o);
    press.focusOrder = kCornerFocusOrder;
    bindClick(press, sound, "Toggle");
    return o;
}

GameObject& backdrop(SceneBuilder& b, std::string name, Color color) {
    GameObject& o = b.object(std::move(name), nullptr);
    panel(b, o, {360, 640}, {720, 1280}, color).raycastTarget = false;
    o.setLayer(Layer::Backdrop);
    return o;
}

}  // namespace nb::style
