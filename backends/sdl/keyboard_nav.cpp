/*
 * Lets the keyboard act on the scene's buttons. focusables lists the ones a tap could reach, and
 * FocusNavigator remembers one of them by name, moves between them, clicks the chosen one and adds
 * a ring around it to the draw list. The name is looked up afresh for each action, because the
 * scene and its buttons can change between key presses. The two answer objects have their own
 * path: answer picks one by its place on screen and taps its centre.
 */
#include "backends/sdl/keyboard_nav.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nb::sdl {

// Positions are centres, so a 100 by 40 object at (200, 100) gives a rectangle starting at (150,
// 80). World objects are first converted to reference units and scaled; the others are used as
// they stand.
RefRect referenceRect(const Engine& engine, const GameObject& o) {
    Vec2 c{o.position().x, o.position().y};
    Vec2 s = o.size();
    if (o.space() == Space::World) {
        c = engine.toReference(o.position());
        const float ppu = engine.pixelsPerWorldUnit();
        s = {s.x * ppu * o.localScale().x, s.y * ppu * o.localScale().y};
    }
    return {c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
}

std::vector<Focusable> focusables(const Engine& engine) {
    std::vector<Focusable> out;
    for (GameObject* o : engine.sceneObjects()) {
        auto* b = o->get<Button>();
        if (!b || !b->interactable || !o->activeInHierarchy()) continue;
        const RefRect r = referenceRect(engine, *o);
        if (r.w <= 0 || r.h <= 0) continue;
        // Reachable by a pointer at its centre: nothing covers it.
        if (engine.hitTest(r.center()) != o) continue;
        const Image* img = o->get<Image>();
        out.push_back({o->name(), r, img && img->shape == Shape::Rounded ? img->radius : 0});
    }
    // Reading order: rows top to bottom, then left to right.
    std::stable_sort(out.begin(), out.end(), [](const Focusable& a, const Focusable& b) {
        const float ay = a.rect.center().y, by = b.rect.center().y;
        if (std::fabs(ay - by) > 12) return ay < by;
        return a.rect.center().x < b.rect.center().x;
    });
    return out;
}

// Looser than focusables: disabled or covered buttons and tap targets are included as long as they
// are active.
std::vector<RefRect> inputRects(const Engine& engine) {
    std::vector<RefRect> out;
    for (GameObject* o : engine.sceneObjects()) {
        if (!o->activeInHierarchy() || !(o->get<Button>() || o->get<TapTarget>())) continue;
        out.push_back(referenceRect(engine, *o));
    }
    return out;
}

namespace {

GameObject* answerObject(Engine& engine, std::string_view name) {
    GameObject* o = engine.find(name);
    if (!o || !o->activeInHierarchy()) return nullptr;
    auto* t = o->get<TapTarget>();
    auto* b = o->get<Button>();
    return (t && t->enabled) || (b && b->interactable) ? o : nullptr;
}

}  // namespace

bool hasAnswers(Engine& engine) { return answerObject(engine, "Right") && answerObject(engine, "Wrong"); }

bool answer(Engine& engine, AnswerSide side) {
    GameObject* r = answerObject(engine, "Right");
    GameObject* w = answerObject(engine, "Wrong");
    if (!r || !w) return false;
    const RefRect rr = referenceRect(engine, *r), wr = referenceRect(engine, *w);
    // The side is judged from where the two objects stand now. With Right centred at x 300 and
    // Wrong at 100, rightIsLeft is false and AnswerSide::Left picks Wrong.
    const bool rightIsLeft = rr.center().x <= wr.center().x;
    GameObject* chosen = (side == AnswerSide::Left) == rightIsLeft ? r : w;
    const Vec2 at = (chosen == r ? rr : wr).center();
    // Exactly a player's tap on it: its button and its tap target, unless something covers it.
    if (engine.hitTest(at) != chosen) return false;
    engine.pointerTap(at);
    return true;
}

void FocusNavigator::refresh(const Engine& engine) {
    // A new load drops the focus even if the new scene has a button of the same name, since the
    // remembered name referred to the old one.
    if (engine.sceneLoads() != load_) {
        load_ = engine.sceneLoads();
        focused_.reset();
        return;
    }
    if (!focused_) return;
    const auto list = focusables(engine);
    if (std::none_of(list.begin(), list.end(), [&](const Focusable& f) { return f.name == *focused_; }))
        focused_.reset();
}

void FocusNavigator::move(Engine& engine, Move m) {
    refresh(engine);
    const auto list = focusables(engine);
    if (list.empty()) {
        focused_.reset();
        return;
    }
    auto current = std::find_if(list.begin(), list.end(),
                                [&](const Focusable& f) { return focused_ && f.name == *focused_; });
    // With nothing focused the search ends at list.end() and the first button in the list is
    // taken; a hidden focus reappears where it was.
    if (current == list.end() || !visible_) {
        // The first key shows where the focus is before it moves anything.
        focused_ = current == list.end() ? list.front().name : current->name;
        visible_ = true;
        return;
    }
    const std::size_t i = std::size_t(current - list.begin());
    if (m == Move::Next) {
        focused_ = list[(i + 1) % list.size()].name;
        return;
    }
    if (m == Move::Previous) {
        // Adding list.size() before subtracting keeps the unsigned index from wrapping: from 0 of
        // 3, (0 + 3 - 1) % 3 gives 2.
        focused_ = list[(i + list.size() - 1) % list.size()].name;
        return;
    }
    // Arrows: the nearest button in that direction, favouring ones in line with this one.
    const Vec2 c = current->rect.center();
    const Vec2 dir = m == Move::Up ? Vec2{0, -1} : m == Move::Down ? Vec2{0, 1}
                   : m == Move::Left ? Vec2{-1, 0} : Vec2{1, 0};
    float best = std::numeric_limits<float>::max();
    const Focusable* pick = nullptr;
    for (const Focusable& f : list) {
        if (&f == &*current) continue;
        const Vec2 d{f.rect.center().x - c.x, f.rect.center().y - c.y};
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs double. Going right, a button 100 ahead and level scores 100 and
        // beats one 60 ahead and 30 aside, which scores 120.
        const float score = along + 2 * across;
        if (score < best) {
            best = score;
            pick = &f;
        }
    }
    // With no button in that direction the focus stays put.
    if (pick) focused_ = pick->name;
}

bool FocusNavigator::press(Engine& engine) {
    refresh(engine);
    // A press without a visible focus reveals it through move and clicks nothing; the next press
    // clicks.
    if (!focused_ || !visible_) {
        move(engine, Move::Next);
        return false;
    }
    engine.click(*focused_);
    return true;
}

void FocusNavigator::append(const Engine& engine, DrawList& list) const {
    // A const method cannot refresh, so the load count is compared here to keep an old scene's
    // focus off a button of the same name.
    if (!visible() || engine.sceneLoads() != load_) return;
    for (const Focusable& f : focusables(engine)) {
        if (f.name != *focused_) continue;
        const RefRect& r = f.rect;
        constexpr float gap = 7, t = 5;
        // The rectangle grows by 12 on each side, so 100 wide becomes 124, and the radius grows by
        // the same 12 to keep the corners concentric with the button's.
        addRing(list, {r.x - gap - t, r.y - gap - t, r.w + 2 * (gap + t), r.h + 2 * (gap + t)},
                f.radius + gap + t, t, Color::rgb(0xfdfbf5));
        return;
    }
}

}  // namespace nb::sdl
