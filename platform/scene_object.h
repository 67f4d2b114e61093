#pragma once
// The scene-object model that game code touches: objects with name, tag, active flag,
// position and scale, holding components that can be looked up and removed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/services.h"
#include "platform/types.h"

namespace nb {

class GameObject;
class Behaviour;

// A component's class, told apart without run-time type information (the browser build has
// none: it costs the download the name of every class and lambda): the address of a variable
// of the class's own.
using ComponentType = const void*;
template <class T>
inline char kComponentTag = 0;  // not const: a constant could share its address with another
template <class T>
ComponentType componentType() {
    return &kComponentTag<T>;
}

// Where an object lives: UI objects in the 720 x 1280 reference space (origin top left,
// y down), world objects in the main camera's units (y up).
enum class Space { UI, World };

// Draw order: layers first, scene order within a layer.
enum class Layer { Backdrop = 0, World = 1, UI = 2 };

class Component {
public:
    Component() = default;
    // A copy is a new component of the same class: its own lifetime, no owner until attached.
    Component(const Component& other)
        : type_(other.type_), foundAs_(other.foundAs_), life_(std::make_shared<int>(0)) {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;
    GameObject& gameObject() const { return *owner_; }
    bool destroyed() const { return destroyed_; }
    Lifetime lifetime() const { return life_; }
    // A copy for GameObject cloning; components that cannot be copied return null.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // clone(), found as the same class as this one whichever way clone() made it.
    std::unique_ptr<Component> copy() const {
        std::unique_ptr<Component> c = clone();
        if (c) {
            c->type_ = type_;
            c->foundAs_ = foundAs_;
        }
        return c;
    }
    // The class it was added as (GameObject::add), the base it is found as too (its class's
    // `FoundAs`, if it names one), and itself as a behaviour if it is one.
    ComponentType type() const { return type_; }
    ComponentType foundAs() const { return foundAs_; }
    virtual Behaviour* asBehaviour() { return nullptr; }

private:
    friend class GameObject;
    ComponentType type_ = nullptr;
    ComponentType foundAs_ = nullptr;
    GameObject* owner_ = nullptr;
    bool destroyed_ = false;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

// A base class whose subclasses are looked up as it names itself: `using FoundAs = Base;`.
template <class T>
concept FoundAsBase = requires { typename T::FoundAs; } && std::is_same_v<typename T::FoundAs, T>;

// `c` as a T, or null. T is Component, Behaviour, a final class or a FoundAs base, so that a
// component is a T exactly when it was added as one or as a subclass of that base.
template <class T>
T* componentAs(Component* c);

// What the engine learns about the objects it owns.
class ObjectHost {
public:
    virtual ~ObjectHost() = default;
    virtual void componentAdded(Component& c) = 0;
    virtual void componentRemoving(Component& c) = 0;
    virtual void retire(std::unique_ptr<Component> c) = 0;  // freed at a safe point
};

class GameObject {
public:
    GameObject(std::string name, ObjectHost* host) : name_(std::move(name)), host_(host) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return active_ && (!parent_ || parent_->activeInHierarchy()); }
    void setActive(bool a) { active_ = a; }

    Vec3 position() const { return parent_ ? parent_->position() + local_ : local_; }
    void setPosition(Vec3 world) { local_ = parent_ ? world - parent_->position() : world; }
    Vec3 localPosition() const { return local_; }
    void setLocalPosition(Vec3 p) { local_ = p; }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }

    // Size of the object's rectangle (UI units, or world units for world objects).
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    Space space() const { return space_; }
    void setSpace(Space s) { space_ = s; }
    Layer layer() const { return layer_; }
    void setLayer(Layer l) { layer_ = l; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Keeps the local position; the child takes the parent's space and layer.
    void addChild(GameObject& child);

    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->type_ = componentType<T>();
        if constexpr (requires { typename T::FoundAs; }) c->foundAs_ = componentType<typename T::FoundAs>();
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    // On this object, then depth-first among its children.
    template <class T>
    T* getInChildren() const {
        if (auto* t = get<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->getInChildren<T>()) return t;
        return nullptr;
    }
    // Destroys the component at once: no further calls, its scheduled work dropped.
    void remove(Component& c);
    template <class T>
    bool removeFirst() {
        if (auto* t = get<T>()) {
            remove(*t);
            return true;
        }
        return false;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void attach(std::unique_ptr<Component> c);

private:
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    Vec3 local_{};
    Vec3 scale_{1, 1, 1};
    Vec2 size_{0, 0};
    Space space_ = Space::UI;
    Layer layer_ = Layer::UI;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    ObjectHost* host_;
};

// A scene behaviour: lifecycle hooks plus public handlers reachable by name, so that
// scenes can bind buttons to them and the scheduler can invoke them.
class Behaviour : public Component {
public:
    Behaviour* asBehaviour() final { return this; }
    virtual std::string_view className() const = 0;
    virtual void awake() {}  // creation hook, before any start handler of the scene
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // Runs the public handler `name`; false if the class has none of that name.
    bool call(std::string_view name);
    bool hasHandler(std::string_view name) const { return handlers_.count(name) != 0; }
    std::function<void()> handler(std::string_view name) const;

    bool started() const { return started_; }
    void markStarted() { started_ = true; }
    void setServices(const Services* s) { services_ = s; }
    const Services& ctx() const { return *services_; }

protected:
    void expose(std::string name, std::function<void()> fn) {
        handlers_[std::move(name)] = std::move(fn);
    }

private:
    std::map<std::string, std::function<void()>, std::less<>> handlers_;
    const Services* services_ = nullptr;
    bool started_ = false;
};

template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_same_v<T, Behaviour>) {
        return c ? c->asBehaviour() : nullptr;
    } else if constexpr (FoundAsBase<T>) {
        return c && c->foundAs() == componentType<T>() ? static_cast<T*>(c) : nullptr;
    } else {
        static_assert(std::is_final_v<T>, "components are found by their exact class: make this one final, "
                                          "or name it as its subclasses' FoundAs");
        return c && c->type() == componentType<T>() ? static_cast<T*>(c) : nullptr;
    }
}

// A click or tap listener that falls silent when its owner is gone.
struct Listener {
    std::function<void()> fn;
    Lifetime owner;
    bool hasOwner = false;
};
class Event {
public:
    void add(std::function<void()> fn) { listeners_.push_back({std::move(fn), {}, false}); }
    void add(const Component& owner, std::function<void()> fn) {
        listeners_.push_back({std::move(fn), owner.lifetime(), true});
    }
    void fire() const;
    std::size_t size() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

enum class Align { Left, Center, Right };

// What a label does with a text that does not fit its box: wrap it onto more lines, or keep it
// on one line and shrink the type until it fits (numbers, which must never break).
enum class TextFit { Wrap, Shrink };

class Text final : public Component {
public:
    std::string text;
    float fontSize = 48;
    Color color = Color::rgb(0xffffff);
    Align align = Align::Center;
    bool bold = false;
    TextFit fit = TextFit::Wrap;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Text>(*this); }
};

enum class Shape { Rect, Rounded, Circle };

class Image final : public Component {
public:
    Color color = Color::rgb(0xffffff);
    Shape shape = Shape::Rect;
    float radius = 0;        // corner radius of Shape::Rounded
    std::string sprite;      // an icon drawn inside the rectangle instead of a fill
    bool filled = false;     // a horizontal fill that shows fillAmount of the width
    bool raycastTarget = true;  // blocks taps on what lies behind it while visible
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : (f == f ? f : 0)); }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }

private:
    float fill_ = 1;
};

class Button final : public Component {
public:
    bool interactable = true;
    Event onClick;
    // The image that shows the button pressed or under the mouse; its own image when unset.
    Image* targetGraphic = nullptr;
    // Keyboard order: every button of a higher order comes after those of a lower one, each
    // order in reading order (the corner's speaker and pause, 1, come after the scene's own).
    int focusOrder = 0;
    // The scene's natural next step (the menu's first mode, a card's OK): the first Enter
    // presses it when no other button has the focus yet.
    bool primary = false;
    // A copy keeps its listeners: the copy's click calls what the original's calls. It shows
    // its states on its own image (the original's graphic is not the copy's).
    std::unique_ptr<Component> clone() const override {
        auto copy = std::make_unique<Button>(*this);
        copy->targetGraphic = nullptr;
        return copy;
    }
};

class TapTarget final : public Component {
public:
    bool enabled = true;
    Event onTap;
    Image* targetGraphic = nullptr;  // as a button's
    std::unique_ptr<Component> clone() const override {
        auto copy = std::make_unique<TapTarget>(*this);
        copy->targetGraphic = nullptr;
        return copy;
    }
};

class SpriteRenderer final : public Component {
public:
    std::string sprite;
    Color tint = Color::rgb(0xffffff);
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<SpriteRenderer>(*this);
    }
};

// The main camera: orthographic, `orthographicSize` world units from centre to top.
class Camera final : public Component {
public:
    float orthographicSize = 5.4f;
};

class AudioSource final : public Component {
public:
    std::string clip;  // id of a sound the audio backend knows ("tap", "buzz")
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<AudioSource>(*this);
    }
};

}  // namespace nb
