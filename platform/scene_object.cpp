#include "platform/scene_object.h"

#include <algorithm>

namespace nb {

std::string_view placementName(BannerPlacement p) {
    switch (p) {
        case BannerPlacement::BottomLeft: return "bottom-left";
        case BannerPlacement::BottomLeftLarge: return "bottom-left-large";
        case BannerPlacement::BottomRight: return "bottom-right";
        case BannerPlacement::BottomRightLarge: return "bottom-right-large";
        case BannerPlacement::Smart: return "smart";
        case BannerPlacement::TopLeft: return "top-left";
        case BannerPlacement::TopLeftLarge: return "top-left-large";
        case BannerPlacement::TopRight: return "top-right";
        case BannerPlacement::TopRightLarge: return "top-right-large";
    }
    return "";
}

void GameObject::addChild(GameObject& child) {
    if (child.parent_) {
        auto& sib = child.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &child), sib.end());
    }
    child.parent_ = this;
    child.space_ = space_;
    child.layer_ = layer_;
    children_.push_back(&child);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (host_) host_->componentAdded(ref);
}

void GameObject::remove(Component& c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it == components_.end()) return;
    c.destroyed_ = true;
    c.life_.reset();
    if (host_) host_->componentRemoving(c);
    auto owned = std::move(*it);
    components_.erase(it);
    if (host_) host_->retire(std::move(owned));
}

bool Behaviour::call(std::string_view name) {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    auto fn = it->second;  // a handler may replace the map entry while running
    fn();
    return true;
}

std::function<void()> Behaviour::handler(std::string_view name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : it->second;
}

void Event::fire() const {
    auto copy = listeners_;  // listeners may add listeners
    for (auto& l : copy) {
        if (l.hasOwner && l.owner.expired()) continue;
        if (l.fn) l.fn();
    }
}

}  // namespace nb

#include "platform/scene_builder.h"

#include <cstdio>
#include <cstdlib>

namespace nb {

static std::function<void()> requireHandler(Behaviour& target, std::string_view handler) {
    auto fn = target.handler(handler);
    if (!fn) {
        // A scene that binds a missing handler is a building fault: stop loudly.
        std::fprintf(stderr, "scene fault: %.*s has no handler %.*s\n",
                     int(target.className().size()), target.className().data(),
                     int(handler.size()), handler.data());
        std::abort();
    }
    return fn;
}

void bindClick(Button& button, Behaviour& target, std::string_view handler) {
    auto fn = requireHandler(target, handler);
    std::string name(handler);
    Behaviour* t = &target;
    button.onClick.add(target, [t, name] { t->call(name); });
}

void bindTap(TapTarget& tap, Behaviour& target, std::string_view handler) {
    requireHandler(target, handler);
    std::string name(handler);
    Behaviour* t = &target;
    tap.onTap.add(target, [t, name] { t->call(name); });
}

}  // namespace nb
