#include "backends/common/keyboard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace nb::backend {

RefRect referenceRect(const Engine& engine, const GameObject& o) {
    Vec2 c{o.position().x, o.position().y};
    Vec2 s = o.size();
    if (o.space() == Space::World) {
        c = engine.toReference(o.position());
        const float ppu = engine.pixelsPerWorldUnit();
        s = {s.x * ppu * o.localScale().x, s.y * ppu * o.localScale().y};
    }
    s = {std::fabs(s.x), std::fabs(s.y)};  // a mirrored object covers the same place
    return {c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
}

std::vector<Focusable> focusables(const Engine& engine) {
    std::vector<Focusable> out;
    for (GameObject* o : engine.sceneObjects()) {
        auto* b = o->get<Button>();
        if (!b || !b->interactable || !o->activeInHierarchy()) continue;
        // Where it takes a press (at least Engine::kMinTarget across), as the pointer finds it.
        const Engine::RefBox t = engine.targetBox(*o);
        const RefRect r{t.centre.x - t.size.x / 2, t.centre.y - t.size.y / 2, t.size.x, t.size.y};
        if (r.w <= 0 || r.h <= 0) continue;
        if (engine.hitTest(r.center()) != o) continue;  // covered: a pointer could not press it
        const Image* img = o->get<Image>();
        out.push_back({o->name(), r, img && img->shape == Shape::Rounded ? img->radius : 0, b->focusOrder, b->primary});
    }
    // Rows are found first, so that the order is a strict one whatever the layout. Both sorts
    // end on the index, so that ties keep the order they had (scene order, then top to bottom).
    // (Only targets a pointer reaches are here, so every position is a finite number.)
    std::vector<std::size_t> idx(out.size());
    const auto reordered = [&] {
        std::vector<Focusable> v;
        v.reserve(out.size());
        for (std::size_t i : idx) v.push_back(std::move(out[i]));
        return v;
    };
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
        const float ya = out[a].rect.center().y, yb = out[b].rect.center().y;
        return ya != yb ? ya < yb : a < b;
    });
    out = reordered();
    std::vector<int> row(out.size(), 0);
    for (std::size_t i = 1, r = 0, start = 0; i < out.size(); ++i) {
        if (out[i].rect.center().y - out[start].rect.center().y > 12) {
            ++r;
            start = i;
        }
        row[i] = int(r);
    }
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
        if (out[a].order != out[b].order) return out[a].order < out[b].order;
        if (row[a] != row[b]) return row[a] < row[b];
        const float xa = out[a].rect.center().x, xb = out[b].rect.center().x;
        return xa != xb ? xa < xb : a < b;
    });
    return reordered();
}

std::vector<RefRect> inputRects(const Engine& engine) {
    std::vector<RefRect> out;
    for (GameObject* o : engine.sceneObjects()) {
        if (!o->activeInHierarchy() || !(o->get<Button>() || o->get<TapTarget>())) continue;
        out.push_back(referenceRect(engine, *o));
    }
    return out;
}

namespace {

struct AnswerInput {
    GameObject* object = nullptr;
};

// The answer object when it takes input: an enabled tap target or an interactable button.
AnswerInput answerInput(Engine& engine, std::string_view name) {
    GameObject* o = engine.find(name);
    if (!o || !o->activeInHierarchy()) return {};
    auto* t = o->get<TapTarget>();
    auto* b = o->get<Button>();
    return (t && t->enabled) || (b && b->interactable) ? AnswerInput{o} : AnswerInput{};
}

}  // namespace

bool hasAnswers(Engine& engine) {
    return answerInput(engine, "Right").object && answerInput(engine, "Wrong").object;
}

bool answer(Engine& engine, Side side) {
    const AnswerInput r = answerInput(engine, "Right"), w = answerInput(engine, "Wrong");
    if (!r.object || !w.object) return false;
    const RefRect rr = referenceRect(engine, *r.object), wr = referenceRect(engine, *w.object);
    const bool rightIsLeft = rr.center().x <= wr.center().x;
    const bool pickRight = (side == Side::Left) == rightIsLeft;
    const Vec2 at = (pickRight ? rr : wr).center();
    if (engine.hitTest(at) != (pickRight ? r : w).object) return false;
    engine.pointerTap(at);
    return true;
}

namespace {

bool shown(Engine& engine, const char* name) {
    GameObject* o = engine.find(name);
    return o && o->activeInHierarchy();
}

// Clicks the button as a player could: only when it takes input and nothing covers it.
bool clickReachable(Engine& engine, const char* name) {
    GameObject* o = engine.find(name);
    if (!o || !o->activeInHierarchy()) return false;
    if (engine.hitTest(referenceRect(engine, *o).center()) != o) return false;
    engine.click(name);
    return true;
}

}  // namespace

bool togglePause(Engine& engine) {
    if (shown(engine, "pausePanel")) return clickReachable(engine, "resumeButton");
    return clickReachable(engine, "pauseButton");
}

bool escape(Engine& engine) {
    if (shown(engine, "pausePanel")) return clickReachable(engine, "resumeButton");
    for (auto [card, cancel] : {std::pair{"resetConfirm", "resetCancel"}, {"restartConfirm", "restartCancel"}})
        if (shown(engine, card)) return clickReachable(engine, cancel);
    return clickReachable(engine, "pauseButton");
}

bool leaveToMenu(Engine& engine) {
    GameObject* menu = engine.find("PauseMenu");
    auto* pause = menu ? menu->get<Behaviour>() : nullptr;
    return pause && pause->call("Home");
}

bool FocusNavigator::sameScene(const Engine& engine) const {
    return options_.forget == FocusOptions::Forget::OnEveryLoad ? engine.sceneLoads() == load_
                                                                : engine.sceneName() == scene_;
}

void FocusNavigator::refresh(const Engine& engine) {
    if (!sameScene(engine)) {
        load_ = engine.sceneLoads();
        scene_ = engine.sceneName();
        focused_.reset();
        return;
    }
    if (engine.sceneLoads() != load_) {
        // The same scene again (the next question). Its answers are named for being right or
        // wrong, not for where they stand: a focus kept on "Right" would give the next answer
        // away, so it starts afresh there.
        load_ = engine.sceneLoads();
        if (focused_ && (*focused_ == "Right" || *focused_ == "Wrong")) focused_.reset();
    }
    if (!focused_) return;
    const auto list = focusables(engine);
    if (std::none_of(list.begin(), list.end(), [&](const Focusable& f) { return f.name == *focused_; }))
        focused_.reset();
}

void FocusNavigator::move(const Engine& engine, Move m) {
    refresh(engine);
    const auto list = focusables(engine);
    if (list.empty()) {
        focused_.reset();
        return;
    }
    auto current = std::find_if(list.begin(), list.end(),
                                [&](const Focusable& f) { return focused_ && f.name == *focused_; });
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
        focused_ = list[(i + list.size() - 1) % list.size()].name;
        return;
    }
    // Arrows: the nearest button in that direction, favouring ones in line with this one.
    const Vec2 c = current->rect.center();
    const Vec2 dir = m == Move::Up     ? Vec2{0, -1}
                     : m == Move::Down ? Vec2{0, 1}
                     : m == Move::Left ? Vec2{-1, 0}
                                       : Vec2{1, 0};
    float best = std::numeric_limits<float>::max();
    const Focusable* pick = nullptr;
    for (const Focusable& f : list) {
        if (&f == &*current) continue;
        const Vec2 d{f.rect.center().x - c.x, f.rect.center().y - c.y};
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        const float score = along + 2 * std::fabs(d.x * dir.y - d.y * dir.x);
        if (score < best) {
            best = score;
            pick = &f;
        }
    }
    if (pick) focused_ = pick->name;
}

void FocusNavigator::focusOn(const Engine& engine, const std::string& name) {
    refresh(engine);
    focused_ = name;
    visible_ = true;
}

bool FocusNavigator::press(Engine& engine) {
    refresh(engine);
    if (!visible_ || !focused_) {
        // The first key shows the ring; where the focus already lies on a button (kept from
        // the scene's last load) or the scene names the button Enter means, it presses it too.
        const auto list = focusables(engine);
        const bool kept = focused_ && std::any_of(list.begin(), list.end(),
                                                  [&](const Focusable& f) { return f.name == *focused_; });
        if (!kept) {
            auto primary = std::find_if(list.begin(), list.end(), [](const Focusable& f) { return f.primary; });
            if (primary == list.end()) {
                move(engine, Move::Next);
                return false;
            }
            focused_ = primary->name;
        }
        visible_ = true;
    }
    // As a player's tap on it: an answer card takes answers through its tap target on one
    // wiring and its button on the other, and a click alone reached only the button.
    for (const Focusable& f : focusables(engine))
        if (f.name == *focused_) {
            engine.pointerTap(f.rect.center());
            return true;
        }
    engine.click(*focused_);
    return true;
}

void FocusNavigator::append(const Engine& engine, DrawList& list) const {
    if (!visible() || !sameScene(engine)) return;
    for (const Focusable& f : focusables(engine)) {
        if (f.name != *focused_) continue;
        constexpr float gap = 7, t = 5;
        addRing(list, f.rect.grown(gap + t), f.radius + gap + t, t, options_.ring);
        return;
    }
}

}  // namespace nb::backend
