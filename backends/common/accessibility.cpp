#include "backends/common/accessibility.h"

#include <fmt/format.h>

#include "platform/accessible.h"

namespace nb::backend {

std::vector<AccessibleInput> accessibleInputs(const Engine& engine) {
    std::vector<AccessibleInput> out;
    const std::vector<GameObject*> objects = engine.sceneObjects();
    for (const Focusable& f : focusables(engine)) {
        // The focusable is the active object of that name (the one a press reaches).
        const GameObject* o = nullptr;
        for (const GameObject* c : objects)
            if (c->name() == f.name && c->activeInHierarchy()) {
                o = c;
                break;
            }
        out.push_back({f.name, o ? accessibleName(*o) : f.name, f.rect});
    }
    return out;
}

namespace {
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            out += fmt::format("\\u{:04x}", c);
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}
}  // namespace

std::string toJson(const std::vector<AccessibleInput>& inputs) {
    std::string s = "[";
    for (const AccessibleInput& i : inputs) {
        if (s.size() > 1) s += ",";
        s += fmt::format("{{\"id\":{},\"name\":{},\"x\":{},\"y\":{},\"w\":{},\"h\":{}}}", jsonString(i.object),
                         jsonString(i.name), i.rect.x, i.rect.y, i.rect.w, i.rect.h);
    }
    return s + "]";
}

}  // namespace nb::backend
