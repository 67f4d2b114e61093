/*
 * Runs a 2D scene one frame at a time: start handlers, fixed steps, input, updates, scheduled
 * calls, tweens, drawing and scene loads follow each other in a fixed order inside frame(). Input
 * calls and load requests only queue work, which the next frame or the end of the current one
 * picks up, so game handlers never see a scene replaced under them by load(). Hit testing and
 * drawing walk the same object tree in the same layer order and share one box calculation.
 * Behaviours live in a plain pointer list whose entries turn null on removal and are compacted
 * once a frame's handlers are done. Selection, press, hover and camera are raw pointers into the
 * scene and are reset before its objects are freed.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/contrast_theme.h"
#include "engine/text_fit.h"
#include "platform/fault.h"

namespace nb {

namespace {
// Whether a press on the object would count now.
bool takesInput(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    auto* b = o.get<Button>();
    auto* t = o.get<TapTarget>();
    return (b && b->interactable) || (t && t->enabled);
}
}  // namespace

// services_ is declared after the members handed to it, so they are constructed by the time it is
// initialised; keep that order when adding a service.
Engine::Engine(EngineDeps deps, const SceneRegistry& scenes, GameConfig config, PlatformInfo info)
    : registry_(scenes),
      config_(std::move(config)),
      info_(info),
      audio_(deps.audio, playerOptions_),
      services_{deps.prefs, *this,      scheduler_, tweens_, deps.ads, deps.android, deps.random,
                deps.log,   audio_,     *this,      *this,   *this,    *this,        config_,
                playerOptions_, notes_, playerOptions_, announcer_, history_, clock_, exporter_} {
    tweens_.follow(playerOptions_);
    // The host's audio may start muted (a flag, a setting): that is the sound option.
    PlayerOptions start;
    start.sound = !deps.audio.muted();
    // The options are seeded before the apply hook exists, so copying the host's mute state in
    // does not call back out to the host's audio.
    playerOptions_.reset(start);
    // The capture binds to the host's audio object, not to the deps parameter, so it outlives this
    // constructor; the audio object must outlive the engine.
    playerOptions_.apply = [&out = deps.audio](const PlayerOptions& before, const PlayerOptions& now) {
        if (before.sound != now.sound) out.setMuted(!now.sound);
    };
}

// Clears the scene while all members still exist. Plain member destruction would take behaviours_
// and retired_ before objects_, because they are declared later.
Engine::~Engine() { destroyScene(); }

// Drawing and hit testing share it, so a tap lands on what the player sees.
Engine::RefBox Engine::referenceBox(const GameObject& o) const {
    // Objects outside world space already hold reference pixels, so neither the camera nor their
    // local scale enters here.
    if (o.space() != Space::World) return {{o.position().x, o.position().y}, o.size()};
    const float ppu = pixelsPerWorldUnit();
    const Vec3 scale = o.localScale();
    return {toReference(o.position()), {o.size().x * ppu * scale.x, o.size().y * ppu * scale.y}};
}

Engine::RefBox Engine::targetBox(const GameObject& o) const {
    RefBox box = referenceBox(o);
    if (!o.get<Button>() && !o.get<TapTarget>()) return box;
    // The size is made positive first, since a mirrored object has a negative scale. A 40 x 160
    // button becomes 100 x 160 about the same centre.
    box.size = {std::max(std::fabs(box.size.x), kMinTarget), std::max(std::fabs(box.size.y), kMinTarget)};
    return box;
}

// An unknown name returns before anything changes. A known one also cancels a queued load, which
// would otherwise replace this scene at the end of the next frame.
bool Engine::loadNow(std::string_view scene) {
    if (!registry_.find(scene)) return false;
    pendingLoad_.reset();
    build(scene);
    return true;
}

// A second request in the same frame overwrites the first. The name is not checked until build()
// looks it up.
void Engine::load(std::string_view scene) { pendingLoad_ = std::string(scene); }

void Engine::quit() {
    quit_ = true;
    if (onQuit) onQuit();
}

void Engine::frame(double dt) {
    if (!(dt > 0)) dt = 0;  // negative and NaN deltas stand still
    // Cleared before any handler runs, so after the frame it tells changesIn() whether this
    // frame's handlers read the time.
    timeCounted_ = false;
    // 2. start handlers
    startPending();
    // 3. game time and fixed steps
    realDelta_ = std::min(dt, kMaxDelta);
    // Start handlers have already run, so a hold or time scale they set applies to this very
    // frame. The cap comes before the scale: dt 0.5 at scale 2 gives 0.667 s, not 1 s.
    delta_ = held_ || hostHeld_ ? 0.0 : realDelta_ * timeScale_;
    gameTime_ += delta_;
    scheduler_.setNow(gameTime_);
    fixedAccumulator_ += delta_;
    int steps = 0;
    const double frameDelta = delta_;
    // deltaTime() returns delta_, so it must hold the fixed step while fixedUpdate handlers run;
    // the frame's own delta is put back afterwards.
    delta_ = kFixedStep;
    // The small tolerance lets a step run when rounding leaves the accumulator a hair under 0.02.
    // A full 1/3 s at scale 1 holds 16 steps, of which 8 run.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep && steps < kMaxFixedSteps) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
        // Walked by index because a handler may add behaviours and reallocate the vector; removed
        // ones are null until the frame ends.
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started() && b->gameObject().activeInHierarchy()) b->fixedUpdate();
        }
    }
    if (steps == kMaxFixedSteps && fixedAccumulator_ + 1e-9 >= kFixedStep) {
        // The steps the cap held back are dropped, not owed: a later frame with no game
        // time of its own (time scale 0, a zero delta) must not run them.
        fixedAccumulator_ = std::fmod(fixedAccumulator_, kFixedStep);
        // Rounding can leave a remainder just short of a whole step, which the tolerance above
        // would count as a step next frame. In the 1/3 s case about 0.0133 s remains and is kept.
        if (fixedAccumulator_ + 1e-9 >= kFixedStep) fixedAccumulator_ = 0;
    }
    delta_ = frameDelta;
    // 4. input
    backDown_ = backPending_;
    backPending_ = false;
    // The queue is taken over first, so input that a handler sends during dispatch waits for the
    // next frame instead of growing the list being walked.
    auto events = std::move(input_);
    input_.clear();
    for (auto& e : events) dispatch(e);
    // 5. frame handlers
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        // A behaviour added by input or by another update is in the list already, but it has not
        // started and is passed over until the next frame.
        Behaviour* b = behaviours_[i];
        if (b && b->started() && b->gameObject().activeInHierarchy()) b->update();
    }
    // 6. scheduled calls and waits
    scheduler_.runDue(gameTime_);
    // 7. tweens
    tweens_.advance(float(delta_));
    // 8. draw list
    if (drawing_) buildDrawList();
    // 9. end-of-frame waits
    scheduler_.runEndOfFrame();
    // 10. scene load
    if (pendingLoad_) {
        // The request is taken out before building, so a load asked for by the new scene's awake
        // handlers survives and takes effect at the end of the next frame.
        std::string next = std::move(*pendingLoad_);
        pendingLoad_.reset();
        build(next);
    }
    // Nulls are dropped only here, where no loop is holding an index into the list.
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr),
                      behaviours_.end());
    // Components handed over by retire() are freed now, after the handlers that may still have
    // been running on them have returned.
    retired_.clear();
}

void Engine::startPending() {
    // Only what was due when this step began starts now: a behaviour that a start handler
    // creates or activates starts next frame, wherever it stands in creation order.
    starting_.clear();
    for (Behaviour* b : behaviours_)
        if (b && !b->started() && b->gameObject().activeInHierarchy()) starting_.push_back(b);
    for (Behaviour* b : starting_) {
        // Checked again because an earlier start handler in this pass may have destroyed or
        // deactivated this one.
        if (b->destroyed() || b->started() || !b->gameObject().activeInHierarchy()) continue;
        b->markStarted();
        b->start();
    }
    starting_.clear();
}

// Only the name is stored; it is looked up at dispatch, so an object made by this frame's start
// handlers or fixed steps can still be the target.
void Engine::tap(std::string_view name) { input_.push_back({InputEvent::Kind::Tap, std::string(name), {}}); }
void Engine::click(std::string_view name) {
    input_.push_back({InputEvent::Kind::Click, std::string(name), {}});
}
void Engine::pointerTap(Vec2 p) { input_.push_back({InputEvent::Kind::Point, {}, p}); }
void Engine::pointerDown(int id, Vec2 p) { input_.push_back({InputEvent::Kind::Down, {}, p, id}); }
void Engine::pointerMove(int id, Vec2 p) { input_.push_back({InputEvent::Kind::Move, {}, p, id}); }
void Engine::pointerUp(int id, Vec2 p) { input_.push_back({InputEvent::Kind::Up, {}, p, id}); }
void Engine::pointerCancel(int id) { input_.push_back({InputEvent::Kind::Cancel, {}, {}, id}); }
void Engine::pointerLeave(int id) { input_.push_back({InputEvent::Kind::Leave, {}, {}, id}); }
// A flag rather than a queued event: several presses between two frames count as one.
void Engine::pressBack() { backPending_ = true; }

// Unlike the frame's loops, this also reaches active behaviours whose start handler has not run
// yet.
void Engine::setPaused(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->gameObject().activeInHierarchy()) b->onApplicationPause(paused);
    }
}

void Engine::fireTap(GameObject& o) {
    // Needed even after a hit test: pointer input fires the click first, and its handler may have
    // deactivated the object.
    if (!o.activeInHierarchy()) return;
    if (auto* t = o.get<TapTarget>(); t && t->enabled) t->onTap.fire();
}

void Engine::fireClick(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    auto* b = o.get<Button>();
    if (!b) return;
    // Set before the handler runs, so the handler can select something else. A button that is not
    // interactable is selected too, but does not fire.
    selected_ = &o;
    if (b->interactable) b->onClick.fire();
}

// Named events bypass hit testing, so they reach an object that is covered by another; pointer
// events go through what is on top.
void Engine::dispatch(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Tap:
            if (auto* o = find(e.name)) fireTap(*o);
            break;
        case InputEvent::Kind::Click:
            if (auto* o = find(e.name)) fireClick(*o);
            break;
        case InputEvent::Kind::Point: {
            GameObject* o = hitTest(e.point);
            if (!o) {
                selected_ = nullptr;
                break;
            }
            fireClick(*o);  // selects and clicks when it has an interactable button
            fireTap(*o);
            break;
        }
        default: pointerEvent(e); break;
    }
}

// Tracks a single press from Down to Up or Cancel. Down records the target, Move can only take it
// away, and Up fires if the same target is still there.
void Engine::pointerEvent(const InputEvent& e) {
    const bool mine = pointerDown_ && e.pointer == pointer_;
    switch (e.kind) {
        case InputEvent::Kind::Down:
            // The ignored pointer's id is never recorded, so its later moves, release and cancel
            // do not count as ours either.
            if (pointerDown_) return;  // one pointer at a time
            pointerDown_ = true;
            pointer_ = e.pointer;
            pressed_ = hitTest(e.point);
            hovered_ = pressed_;
            if (!pressed_) selected_ = nullptr;  // as a tap on nothing
            return;
        case InputEvent::Kind::Move:
            if (pointerDown_) {
                // Sliding off the target, or the target going out of reach, ends the press.
                if (mine && pressed_ && hitTest(e.point) != pressed_) pressed_ = nullptr;
                // Once the press has slid off, the hover stays empty until release; sliding back
                // does not restore the press.
                if (mine) hovered_ = pressed_;
            } else {
                hovered_ = hitTest(e.point);
            }
            return;
        case InputEvent::Kind::Up: {
            if (!mine) return;
            // The press is ended before any handler fires, so handlers find no pointer held, and
            // the target is kept in a local for the comparison.
            GameObject* target = pressed_;
            pointerDown_ = false;
            pressed_ = nullptr;
            // Tested afresh, since the object may have moved, been covered or been disabled since
            // the press without any Move arriving.
            GameObject* under = hitTest(e.point);
            hovered_ = under;
            if (target && under == target) {
                fireClick(*target);
                fireTap(*target);
            }
            return;
        }
        case InputEvent::Kind::Cancel:
            if (!mine) return;
            pointerDown_ = false;
            pressed_ = nullptr;
            hovered_ = nullptr;
            return;
        case InputEvent::Kind::Leave:
            // Leaving ends only the hover; a press in progress keeps its target until it moves
            // off, is released or is cancelled.
            if (!pointerDown_ || mine) hovered_ = nullptr;
            return;
        default: return;
    }
}

GameObject* Engine::hoveredObject() const {
    // Only what would still take the press shows the hover.
    return hovered_ && takesInput(*hovered_) ? hovered_ : nullptr;
}

const Image* Engine::lookOf(const GameObject* o) const {
    if (!o) return nullptr;
    if (auto* b = o->get<Button>(); b && b->targetGraphic) return b->targetGraphic;
    if (auto* t = o->get<TapTarget>(); t && t->targetGraphic) return t->targetGraphic;
    return o->get<Image>();
}

// Visits roots in creation order and each parent before its children, so within a layer later
// visits lie in front of earlier ones.
template <class F>
void Engine::forEachInOrder(F&& f) const {
    auto visit = [&](auto&& self, const GameObject& o) -> void {
        f(o);
        for (auto* c : o.children()) self(self, *c);
    };
    for (auto& o : objects_)
        if (!o->parent()) visit(visit, *o);
}

std::vector<GameObject*> Engine::sceneObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    forEachInOrder([&](const GameObject& o) { out.push_back(const_cast<GameObject*>(&o)); });
    return out;
}

// The first active match in scene order wins; without one, the first inactive match is returned,
// and null if the name is absent. The walk cannot stop early, so later objects are just skipped.
GameObject* Engine::find(std::string_view name) {
    GameObject* inactive = nullptr;
    GameObject* found = nullptr;
    forEachInOrder([&](const GameObject& o) {
        if (found || o.name() != name) return;
        if (o.activeInHierarchy())
            found = const_cast<GameObject*>(&o);
        else if (!inactive)
            inactive = const_cast<GameObject*>(&o);
    });
    return found ? found : inactive;
}

float Engine::pixelsPerWorldUnit() const {
    auto* cam = camera_ ? camera_->get<Camera>() : nullptr;
    // The size is half the visible height in world units: 5.4 gives 640 / 5.4, about 118.5 pixels
    // per unit.
    const float size = cam ? cam->orthographicSize : 5.4f;
    return (kRefHeight / 2) / size;
}

Vec2 Engine::toReference(Vec3 w) const {
    const Vec3 c = camera_ ? camera_->position() : Vec3{};
    const float ppu = pixelsPerWorldUnit();
    // World y points up and reference y down, hence the minus. With the camera at (0, 0.6) and
    // size 5.4, world (1, 1.6) lands near (478.5, 521.5).
    return {kRefWidth / 2 + (w.x - c.x) * ppu, kRefHeight / 2 - (w.y - c.y) * ppu};
}

GameObject* Engine::hitTest(Vec2 p) const {
    // The topmost thing under the point in draw order wins; an image that is not an input
    // (a panel, a card) blocks what lies behind it.
    const GameObject* top = nullptr;
    // Every hit overwrites the last, so the final one is the frontmost. The layer and tree order
    // must stay the same as in buildDrawList().
    for (int layer = 0; layer <= int(Layer::UI); ++layer) {
        forEachInOrder([&](const GameObject& o) {
            if (int(o.layer()) != layer || !o.activeInHierarchy()) return;
            auto* b = o.get<Button>();
            auto* t = o.get<TapTarget>();
            auto* img = o.get<Image>();
            const bool input = b || t;
            const bool blocker = img && img->raycastTarget && img->alpha() > 0.01f;
            if (!input && !blocker) return;
            // Disabled inputs take part here as well, with their enlarged box, so they shield what
            // lies behind them.
            const RefBox box = input ? targetBox(o) : referenceBox(o);
            if (std::fabs(p.x - box.centre.x) <= std::fabs(box.size.x) / 2 &&
                std::fabs(p.y - box.centre.y) <= std::fabs(box.size.y) / 2)
                top = &o;
        });
    }
    if (!top) return nullptr;
    auto* b = top->get<Button>();
    auto* t = top->get<TapTarget>();
    // If the topmost hit cannot take input now, the answer is null; the search does not fall
    // through to something underneath.
    if ((b && b->interactable) || (t && t->enabled)) return const_cast<GameObject*>(top);
    return nullptr;
}

int Engine::copies(std::string_view name) const {
    auto it = copies_.find(name);
    return it == copies_.end() ? 0 : it->second;
}

GameObject& Engine::makeObject(std::string name, GameObject* parent) {
    // Objects are held by pointer, so references to them stay valid while the vector grows.
    objects_.push_back(std::make_unique<GameObject>(std::move(name), this));
    GameObject& o = *objects_.back();
    if (parent) parent->addChild(o);
    return o;
}

GameObject& Engine::object(std::string name, GameObject* parent) {
    return makeObject(std::move(name), parent);
}

// Copies an object with its components and, recursively, its children. A component whose copy()
// yields nothing is left out.
GameObject& Engine::cloneInto(const GameObject& original, GameObject* parent) {
    GameObject& copy = makeObject(original.name() + " copy", parent);
    copy.setTag(original.tag());
    copy.setActive(original.activeSelf());
    copy.setSpace(original.space());
    copy.setLayer(original.layer());
    copy.setLocalScale(original.localScale());
    copy.setSize(original.size());
    if (parent)
        copy.setLocalPosition(original.localPosition());
    else
        copy.setPosition(original.position());
    for (auto& c : original.components())
        if (auto dup = c->copy()) copy.attach(std::move(dup));
    // Children get their original names back, so only the root of the clone carries the " copy"
    // suffix.
    for (auto* child : original.children()) cloneInto(*child, &copy).setName(child->name());
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original) {
    // Counts by the original's name and only for the root; cloned children are not counted. The
    // tally restarts with each scene.
    ++copies_[original.name()];
    return cloneInto(original, nullptr);
}

void Engine::componentAdded(Component& c) {
    Behaviour* b = c.asBehaviour();
    if (!b) return;
    // Must come before awake(), which may already use the services.
    b->setServices(&services_);
    behaviours_.push_back(b);
    // While a scene is being built, awake waits until all its objects exist; afterwards a new
    // behaviour wakes at once.
    if (building_)
        awaitingAwake_.push_back(b);
    else
        b->awake();
}

void Engine::componentRemoving(Component& c) {
    if (Behaviour* b = c.asBehaviour()) {
        scheduler_.dropOwner(*b);
        // Nulled instead of erased, so loops that are walking the list by index neither skip nor
        // repeat an entry.
        std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
    }
    if (selected_ == &c.gameObject() && c.gameObject().components().size() <= 1) selected_ = nullptr;
}

void Engine::retire(std::unique_ptr<Component> c) { retired_.push_back(std::move(c)); }

// Game time, the time scale and the host's hold are not reset here and carry over into the next
// scene.
void Engine::destroyScene() {
    scheduler_.clear();
    tweens_.clear();
    behaviours_.clear();
    awaitingAwake_.clear();
    selected_ = nullptr;
    held_ = false;  // the card that held the game went with its scene
    // A press made in the old scene releases on nothing; the pointer itself stays down.
    pressed_ = nullptr;
    hovered_ = nullptr;
    camera_ = nullptr;
    // Objects can hold components that other code still points at during this frame;
    // everything goes at once here, after the frame's handlers have run.
    objects_.clear();
    copies_.clear();
}

void Engine::build(std::string_view scene) {
    const SceneBuild* b = registry_.find(scene);
    // Looked up before destroyScene(), so the old scene is still whole when the name is checked.
    NB_REQUIRE(b, "engine: no scene named \"" + std::string(scene) + "\"");
    destroyScene();
    ++loads_;
    sceneName_ = std::string(scene);
    building_ = true;
    // Made before the scene's own builder runs, so the builder can adjust it through camera() and
    // it comes first in scene order.
    camera_ = &makeObject("Main Camera", nullptr);
    camera_->setSpace(Space::World);
    camera_->setLayer(Layer::World);
    camera_->add<Camera>();
    camera_->setLocalPosition({0, 0.6f, -10});
    (*b)(*this);
    building_ = false;
    // Taken into a local because awake handlers may add behaviours; with building_ off, those wake
    // immediately and do not join this list.
    auto awake = std::move(awaitingAwake_);
    awaitingAwake_.clear();
    for (auto* be : awake)
        if (!be->destroyed()) be->awake();
}

namespace {
// Pressed and hovered inputs: their image darkened, as a toolkit's colour tint does.
constexpr float kPressedTint = 0.78f;
constexpr float kHoverTint = 0.9f;
// Alpha is left alone, so a pressed image darkens without becoming more or less transparent.
Color tinted(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }
}  // namespace

// Adds commands in component order, so a text placed after an image on the same object is drawn
// over it.
void Engine::emit(const GameObject& o) {
    const RefBox box = referenceBox(o);
    const Vec2 c = box.centre, s = box.size;
    const float x = c.x - s.x / 2, y = c.y - s.y / 2;
    for (auto& comp : o.components()) {
        Component* k = comp.get();
        if (auto* img = componentAs<Image>(k)) {
            if (img->alpha() <= 0) continue;
            DrawCmd d;
            d.source = &o;
            d.color = img->color;
            if (img == pressedLook_) d.color = tinted(d.color, kPressedTint);
            else if (img == hoverLook_) d.color = tinted(d.color, kHoverTint);
            d.x = x;
            d.y = y;
            // A fill shrinks the width only and keeps the left edge: 200 wide at a fill of 0.25
            // draws 50.
            d.w = img->filled ? s.x * img->fillAmount() : s.x;
            d.h = s.y;
            if (!img->sprite.empty()) {
                d.kind = DrawCmd::Kind::Sprite;
                d.text = img->sprite;
            } else if (img->shape == Shape::Circle) {
                d.kind = DrawCmd::Kind::Circle;
            } else {
                d.kind = DrawCmd::Kind::Rect;
                // Capped after the fill is applied, so a short bar keeps a valid corner: 20 x 60
                // with radius 24 gets 10.
                d.radius = img->shape == Shape::Rounded ? std::min(img->radius, std::min(d.w, d.h) / 2) : 0;
            }
            if (d.w > 0 && d.h > 0) drawList_.push_back(std::move(d));
        } else if (auto* sr = componentAs<SpriteRenderer>(k)) {
            if (sr->sprite.empty() || sr->tint.a <= 0) continue;
            DrawCmd d;
            d.kind = DrawCmd::Kind::Sprite;
            d.source = &o;
            d.text = sr->sprite;
            d.color = sr->tint;
            d.x = x;
            d.y = y;
            d.w = s.x;
            d.h = s.y;
            drawList_.push_back(std::move(d));
        } else if (auto* t = componentAs<Text>(k)) {
            if (t->text.empty() || t->color.a <= 0) continue;
            DrawCmd d;
            d.kind = DrawCmd::Kind::Text;
            d.source = &o;
            d.text = t->text;
            d.color = t->color;
            d.fontSize = t->fontSize;
            d.align = t->align;
            d.bold = t->bold;
            if (t->fit == TextFit::Shrink) {
                d.fontSize = shrunkFontSize(t->text, t->fontSize, t->bold, s);
                d.oneLine = true;
            }
            d.x = x;
            d.y = y;
            d.w = s.x;
            d.h = s.y;
            drawList_.push_back(std::move(d));
        }
    }
}

void Engine::buildDrawList() {
    drawList_.clear();
    pressedLook_ = pressed_ && takesInput(*pressed_) ? lookOf(pressed_) : nullptr;
    // While a pointer is down only the pressed look is shown.
    hoverLook_ = pointerDown_ ? nullptr : lookOf(hoveredObject());
    for (int layer = 0; layer <= int(Layer::UI); ++layer) {
        auto visit = [&](auto&& self, const GameObject& o) -> void {
            // Returning here drops the whole subtree, which is why testing the object's own flag
            // is enough. A child may be on another layer than its parent, so the walk descends
            // even when nothing is emitted.
            if (!o.activeSelf()) return;
            if (int(o.layer()) == layer) emit(o);
            for (auto* c : o.children()) self(self, *c);
        };
        for (auto& o : objects_)
            if (!o->parent()) visit(visit, *o);
    }
    // The player's high contrast: one pass over the frame, at once, whatever the scene.
    if (playerOptions_.get().highContrast) applyHighContrast(drawList_);
}

// Counts scheduled work however far off it is, and even while game time stands still; changesIn()
// gives the finer answer.
bool Engine::animating() const {
    return tweens_.active() || scheduler_.pending() > 0 || pendingLoad_.has_value() ||
           !input_.empty() || backPending_;
}

std::optional<double> Engine::changesIn() const {
    const bool gameTimeRuns = !held_ && timeScale_ > 0;
    const bool starting = std::any_of(behaviours_.begin(), behaviours_.end(), [](const Behaviour* b) {
        return b && !b->started() && b->gameObject().activeInHierarchy();
    });
    // Tweens move on game time: while it stands still they wait as scheduled work does.
    if ((tweens_.active() && gameTimeRuns) || timeCounted_ || scheduler_.endOfFrameWaiting() || pendingLoad_ ||
        !input_.empty() || backPending_ || starting)
        return 0.0;
    const std::optional<double> due = scheduler_.nextDue();
    if (!due || !std::isfinite(*due) || !gameTimeRuns) return std::nullopt;
    // Game seconds become real seconds: a call due in 0.5 s at scale 2 gives 0.25. Overdue work
    // gives 0, and one due in 1 s at scale 1 gives 1/3.
    return std::clamp((*due - gameTime_) / double(timeScale_), 0.0, kMaxDelta);
}

long long framesIn(double seconds, double dt) {
    // The tolerance absorbs division noise: a quotient of 7.000000000000001 gives 7 frames, not 8,
    // while a true 2.5 still rounds up to 3. dt must not be zero.
    return static_cast<long long>(std::ceil(seconds / dt - 1e-9));
}

}  // namespace nb
