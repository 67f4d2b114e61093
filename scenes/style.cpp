#include "scenes/style.h"

namespace nb::style {

bool largeText(const SceneBuilder& b) { return b.services().playerOptions.get().largeText; }

Image& panel(SceneBuilder&, GameObject& o, Vec2 center, Vec2 size, Color color, float radius) {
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
    o.setSize(size);
    auto& t = o.add<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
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
    GameObject& o = panel(b, name, parent, center, size, fill, std::min(size.x, size.y) * 0.35f);
    o.add<Button>();
    if (!caption.empty())
        label(b, name + "Caption", &o, center, size, std::move(caption), fontSize, ink, true);
    return o;
}

Image& decoration(SceneBuilder& b, std::string name, GameObject* parent, Vec2 center, Vec2 size,
                  Color color, Shape shape, float radius) {
    Image& img = panel(b, b.object(std::move(name), parent), center, size, color, radius);
    img.shape = shape;
    img.raycastTarget = false;
    return img;
}

GameObject& shade(SceneBuilder& b, std::string name) {
    return panel(b, std::move(name), nullptr, {360, 640}, {720, 1280}, kShade);
}

GameObject& backdrop(SceneBuilder& b, std::string name, Color color) {
    GameObject& o = b.object(std::move(name), nullptr);
    panel(b, o, {360, 640}, {720, 1280}, color).raycastTarget = false;
    o.setLayer(Layer::Backdrop);
    return o;
}

}  // namespace nb::style
