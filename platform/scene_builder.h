#pragma once
// Scenes are data: a named builder makes the objects, wires behaviours' fields and binds
// buttons. The engine runs the builder when the scene loads.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_object.h"

namespace nb {

// Which answer path the mode scenes wire: tap targets or buttons (with the matching timer).
enum class Wiring { Tap, Button };

struct SceneOptions {
    Wiring wiring = Wiring::Tap;
};

class SceneBuilder {
public:
    virtual ~SceneBuilder() = default;
    // A new object at the root, or as the last child of `parent`.
    virtual GameObject& object(std::string name, GameObject* parent = nullptr) = 0;
    virtual GameObject& camera() = 0;
    virtual const Services& services() const = 0;
    virtual const SceneOptions& options() const = 0;
};

using SceneBuild = std::function<void(SceneBuilder&)>;

class SceneRegistry {
public:
    void add(std::string name, SceneBuild build) { builds_[std::move(name)] = std::move(build); }
    const SceneBuild* find(std::string_view name) const {
        auto it = builds_.find(name);
        return it == builds_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, _] : builds_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, SceneBuild, std::less<>> builds_;
};

// Binds a button's click to a behaviour's public handler by name.
void bindClick(Button& button, Behaviour& target, std::string_view handler);
void bindTap(TapTarget& tap, Behaviour& target, std::string_view handler);

}  // namespace nb
