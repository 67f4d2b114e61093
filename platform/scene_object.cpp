/*
 * Carries out changes to the object tree, calls handlers by name and fires listeners. A
 * component's lifetime token links these: remove() resets it, and fire() then passes over the
 * listeners that component owned.
 */
#include "platform/scene_object.h"

#include <algorithm>

namespace nb {

void GameObject::addChild(GameObject& child) {
    if (child.parent_) {
        auto& sib = child.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &child), sib.end());
    }
    child.parent_ = this;
    child.space_ = space_;
    // Only the child itself takes these; its own children keep the space and layer they had.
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
    // Moved out first so that the erase does not free it: the host decides when, and without a
    // host it dies on return.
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
        // Checked just before each call, since an earlier listener in this round may have removed
        // the owner.
        if (l.hasOwner && l.owner.expired()) continue;
        if (l.fn) l.fn();
    }
}

}  // namespace nb
