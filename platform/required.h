#pragma once
// What a behaviour needs its scene to hold: an object by name, a component on an object. A
// scene that lacks one was built wrong; rather than dereference null, the lookups stop with a
// line naming the object and the component.
#include <string>
#include <string_view>

#include "platform/fault.h"
#include "platform/scene_object.h"

namespace nb {

template <class T>
inline constexpr std::string_view kComponentName = "the component asked for";
template <> inline constexpr std::string_view kComponentName<Text> = "Text";
template <> inline constexpr std::string_view kComponentName<Image> = "Image";
template <> inline constexpr std::string_view kComponentName<Button> = "Button";
template <> inline constexpr std::string_view kComponentName<TapTarget> = "TapTarget";
template <> inline constexpr std::string_view kComponentName<SpriteRenderer> = "SpriteRenderer";
template <> inline constexpr std::string_view kComponentName<AudioSource> = "AudioSource";
template <> inline constexpr std::string_view kComponentName<Camera> = "Camera";

inline GameObject& requireObject(World& world, std::string_view name) {
    GameObject* o = world.find(name);
    NB_REQUIRE(o, "scene fault: no object named \"" + std::string(name) + "\"");
    return *o;
}

template <class T>
T& requireComponent(const GameObject& object) {
    T* c = object.get<T>();
    NB_REQUIRE(c, "scene fault: \"" + object.name() + "\" has no " +
                      std::string(kComponentName<T>));
    return *c;
}

template <class T>
T& requireComponent(World& world, std::string_view name) {
    return requireComponent<T>(requireObject(world, name));
}

}  // namespace nb
