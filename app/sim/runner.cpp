/*
 * Executes script commands one after another on a ScriptedGame and turns what happens into an
 * Outcome. run passes the commands to step until one gives a code other than kExitOk. step answers
 * an expect through query and matches, and hands other commands to execute, which picks an action
 * by the command's type and prints query results to the stream. A mistake in the script travels as
 * a ScriptFault from query, execute or a helper up to step, where it gains the command's line and
 * source. What a command changes stays in the game for the next one, so the order of commands
 * matters.
 */
#include "app/sim/runner.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/text.h"

namespace nb::scenario {

namespace {

// Thrown while executing: a script error (exit 2), as opposed to a fault of the game.
struct ScriptFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The error text for when the game declines an ad command, that is, when adReady, adFinished or
// adError returns false.
constexpr const char* kOwnAds =
    "this game's ad service runs by itself and takes no ad commands (numblaze-sim does)";

// "  label: value", or the label alone above a list of lines.
std::string field(std::string_view label, const std::string& value) {
    if (!value.empty() && value[0] == '\n') return fmt::format("  {}:{}", label, value);
    // Padding to 9 is the length of "expected:", so the two values of a failed expect start in the
    // same column: "found:" has 6 characters and gets 3 more spaces.
    return fmt::format("  {:<9} {}", std::string(label) + ":", value);
}

// Inherits the call operators of several lambdas, so std::visit selects one by the type of the
// action. An action type without a lambda that accepts it fails to compile.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Turns a failed component lookup into a script error. Callers pass the pointer straight from get
// or getInChildren, so they go on with a reference that isn't null.
template <class C>
C& need(GameObject& o, C* c, std::string_view query, std::string_view component) {
    if (!c)
        throw ScriptFault(fmt::format("{}: object {} has no {}", query, quoted(o.name()), component));
    return *c;
}

// The casts put doubles into the Value, the item type that matches compares with a tolerance.
Value xyz(Vec3 p) { return {double(p.x), double(p.y), double(p.z)}; }

// Every die in the world that the camera shows (a question's copies, the scattered dice), in
// creation order: "x y face width", world units. Templates wait off camera and are left out.
std::vector<std::string> diceOnScreen(const Engine& e) {
    std::vector<std::string> out;
    for (GameObject* o : e.sceneObjects()) {
        if (o->space() != Space::World || !o->activeInHierarchy()) continue;
        const auto* sr = o->get<SpriteRenderer>();
        // With a start position of 0, rfind can match at the front alone, so this is a prefix
        // test.
        if (!sr || sr->sprite.rfind("die-", 0) != 0) continue;
        const Engine::RefBox box = e.referenceBox(*o);
        // A box counts when it overlaps the screen, even partly: centre 10 and width 30 span -5 to
        // 25 and pass. The comparisons are strict, so a box that merely touches an edge, such as
        // one spanning -30 to 0, is left out.
        const bool onScreen = box.centre.x + box.size.x / 2 > 0 && box.centre.x - box.size.x / 2 < kRefWidth &&
                              box.centre.y + box.size.y / 2 > 0 && box.centre.y - box.size.y / 2 < kRefHeight;
        if (!onScreen) continue;
        // substr(4) drops the "die-" tested above, so "die-3" prints as 3. The position printed is
        // the world position, not the reference box used for the screen test.
        out.push_back(fmt::format("{} {} {} {}", formatReal(o->position().x), formatReal(o->position().y),
                                  sr->sprite.substr(4), formatReal(o->size().x * o->localScale().x)));
    }
    return out;
}

// Takes the vector by value and moves the strings out of it, one item for each line.
Value lines(std::vector<std::string> v) {
    return Value(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
}
}  // namespace

// Finds an object or throws, so callers need no null check. An empty scene gets its own message,
// since a script that forgot `load` would otherwise look like a misspelt name.
GameObject& Runner::object(const std::string& name) {
    if (GameObject* o = game_.engine().find(name)) return *o;
    if (game_.engine().sceneObjects().empty())
        throw ScriptFault(fmt::format("no object named {}: no scene is loaded", quoted(name)));
    throw ScriptFault(fmt::format("no object named {} in scene {}", quoted(name),
                                  quoted(game_.engine().sceneName())));
}

// The item type returned for a kind has to be the one its expected value is parsed into, because
// matches rejects items of different types before it compares them. That is why ints are widened
// to int64 and floats to double here.
Value Runner::query(const Query& q) {
    Engine& e = game_.engine();
    const std::string_view qn = queryName(q.kind);
    switch (q.kind) {
        case QueryKind::Scene: return {e.sceneName()};
        case QueryKind::Store:
            // An absent key gives monostate, which prints as "missing", so a script can tell it
            // from a stored 0.
            if (!game_.store().hasKey(q.arg)) return {std::monostate{}};
            return {std::int64_t(game_.store().getInt(q.arg))};
        case QueryKind::Text: {
            GameObject& o = object(q.arg);
            return {need(o, o.getInChildren<Text>(), qn, "Text (on itself or a child)").text};
        }
        case QueryKind::Active: return {object(q.arg).activeInHierarchy()};
        case QueryKind::Pos: return xyz(object(q.arg).position());
        case QueryKind::Sprite: {
            GameObject& o = object(q.arg);
            // An object with both components answers with its SpriteRenderer; Image is the
            // fallback.
            if (auto* sr = o.get<SpriteRenderer>()) return {sr->sprite};
            return {need(o, o.get<Image>(), qn, "SpriteRenderer or Image").sprite};
        }
        case QueryKind::Fill: {
            GameObject& o = object(q.arg);
            return {double(need(o, o.get<Image>(), qn, "Image").fillAmount())};
        }
        case QueryKind::Alpha: {
            GameObject& o = object(q.arg);
            return {double(need(o, o.get<Image>(), qn, "Image").alpha())};
        }
        case QueryKind::Interactable: {
            GameObject& o = object(q.arg);
            return {need(o, o.get<Button>(), qn, "Button").interactable};
        }
        case QueryKind::TapEnabled: {
            GameObject& o = object(q.arg);
            return {need(o, o.get<TapTarget>(), qn, "TapTarget").enabled};
        }
        case QueryKind::Tag: return {object(q.arg).tag()};
        case QueryKind::Copies: {
            const int n = e.copies(q.arg);
            // Copies are counted by the original's name; a name with neither is a typo.
            if (n == 0) object(q.arg);
            return {std::int64_t(n)};
        }
        case QueryKind::TimeScale: return {double(e.timeScale())};
        case QueryKind::Camera:
            // Checked before mainCamera is asked for, so that a missing `load` is reported as a
            // script error.
            if (e.sceneObjects().empty()) throw ScriptFault("camera: no scene is loaded");
            return xyz(e.mainCamera().position());
        case QueryKind::Quit: return {e.quitRequested()};
        case QueryKind::Log: return lines(game_.takeLog());
        case QueryKind::Dice: return lines(diceOnScreen(e));
        case QueryKind::Screen: {
            const Vec2 c = e.referenceBox(object(q.arg)).centre;
            return {double(c.x), double(c.y)};
        }
        case QueryKind::Said: {
            std::vector<std::string> said;
            if (!game_.takeSaid(said)) throw ScriptFault("said: this game records no announcements (numblaze-sim does)");
            return lines(std::move(said));
        }
        case QueryKind::Option: return {optionValue(e.playerOptions().get(), q.arg)};
        case QueryKind::Events: {
            std::vector<std::string> events;
            if (!game_.takeEvents(events))
                throw ScriptFault("events: this game records no events (numblaze-sim does)");
            return lines(std::move(events));
        }
    }
    // The cases above all return or throw, so this is reached just for a kind that has no case.
    throw ScriptFault("unknown query");
}

// Carries out one action by its type. The lambda for Expect is empty because step handles that
// command itself; it is there so that the visit covers the type.
void Runner::execute(const Action& action) {
    Engine& e = game_.engine();
    std::visit(
        Overload{
            [&](const cmd::StoreSet& c) { game_.store().setInt(c.key, c.value); },
            [&](const cmd::StoreDel& c) { game_.store().deleteKey(c.key); },
            [&](const cmd::StoreClear&) { game_.store().deleteAll(); },
            [&](const cmd::Seed& c) { game_.random().seed(c.value); },
            [&](const cmd::SetDate& c) { game_.setDate(c.date); },
            [&](const cmd::HistoryAdd& c) {
                // The record is stamped from the engine's clock at this moment, so commands that
                // change the clock have to come before it.
                PlayRecord r;
                r.kind = c.kind;
                r.mode = c.mode;
                r.score = c.score;
                r.startedAt = e.services().clock.now().text();
                // Daily plays also carry the day and count as ranked; for other kinds both fields
                // keep their defaults.
                if (c.kind == PlayKind::Daily) {
                    r.day = e.services().clock.now().date.text();
                    r.ranked = true;
                }
                // When there are fewer times than marks, the last time is repeated: with times 800
                // and 900 and four marks, the marks get 800, 900, 900, 900. If there are marks,
                // timesMs must hold at least one entry. The outcome type is spelled nb::Outcome
                // because plain Outcome means the result struct of this namespace.
                for (std::size_t i = 0; i < c.marks.size(); ++i)
                    r.add(nb::Outcome(c.marks[i]), c.timesMs[std::min(i, c.timesMs.size() - 1)]);
                r.finished = true;
                e.services().history.keep(r);
            },
            [&](const cmd::HistoryClear&) { e.services().history.eraseAll(); },
            [&](const cmd::Draw& c) {
                for (double v : c.values) game_.random().queue(v);
            },
            [&](const cmd::Platform& c) { e.platform().android = c.android; },
            [&](const cmd::SetWiring& c) { e.sceneOptions().wiring = c.wiring; },
            [&](const cmd::SetOption& c) {
                // Changes one option in a copy and stores the whole set again, so the other
                // options keep their values.
                PlayerOptions o = e.playerOptions().get();
                setOption(o, c.name, c.value);
                e.playerOptions().set(o);
            },
            [&](const cmd::Load& c) {
                // Tested first, so an unknown scene is reported as a script error before the game
                // is asked to load it.
                if (!e.sceneExists(c.scene)) throw ScriptFault(fmt::format("no scene named {}", quoted(c.scene)));
                game_.load(c.scene);
            },
            [&](const cmd::Frame& c) { game_.frame(c.dt); },
            [&](const cmd::Run& c) {
                // The number of frames is worked out once, before the first frame runs.
                for (long long i = 0, n = framesIn(c.seconds, c.dt); i < n; ++i) game_.frame(c.dt);
            },
            [&](const cmd::Tap& c) {
                // Called for its throw alone: a name that isn't in the scene stops the script
                // here, before the tap.
                object(c.name);
                e.tap(c.name);
            },
            [&](const cmd::Click& c) {
                object(c.name);
                e.click(c.name);
            },
            [&](const cmd::Select& c) { e.setSelected(c.name ? &object(*c.name) : nullptr); },
            [&](const cmd::Back&) { e.pressBack(); },
            [&](const cmd::Pointer& c) {
                // The three phases act on pointer 0, so a script drives a single pointer.
                switch (c.phase) {
                    case cmd::Pointer::Press: e.pointerDown(0, c.at); break;
                    case cmd::Pointer::Move: e.pointerMove(0, c.at); break;
                    case cmd::Pointer::Release: e.pointerUp(0, c.at); break;
                }
            },
            [&](const cmd::Pause& c) { e.setPaused(c.paused); },
            [&](const cmd::AdReady& c) {
                if (!game_.adReady(c.placement)) throw ScriptFault(kOwnAds);
            },
            [&](const cmd::AdFinish& c) {
                if (!game_.adFinished(c.placement, c.result)) throw ScriptFault(kOwnAds);
            },
            [&](const cmd::AdError& c) {
                if (!game_.adError(c.message)) throw ScriptFault(kOwnAds);
            },
            [&](const cmd::Print& c) {
                // The value is fetched and formatted before anything is written, so a query that
                // throws leaves no partial output.
                const std::string text = formatValue(c.query.kind, query(c.query));
                // A list query without lines prints nothing, while an empty text still prints its
                // blank line.
                const bool lineList = shapeOf(c.query.kind) == Shape::Lines;
                if (!lineList || !text.empty()) out_ << text << '\n';
            },
            [&](const cmd::Expect&) {},
        },
        action);
}

Outcome Runner::step(const Command& c) {
    try {
        if (auto* x = std::get_if<cmd::Expect>(&c.action)) {
            Value found = query(x->query);
            if (!matches(x->expected, found))
                return {kExitExpectFailed, c.line,
                        fmt::format("expect failed: {}\n{}\n{}", escapeControls(c.source),
                                    field("expected", describe(x->query.kind, x->expected)),
                                    field("found", describe(x->query.kind, found)))};
        } else {
            execute(c.action);
        }
    } catch (const ScriptFault& f) {
        // This handler must stay ahead of the next one: ScriptFault derives from std::exception
        // too, and would otherwise be reported as a failure of the game.
        return {kExitScriptError, c.line, fmt::format("{}: {}", escapeControls(c.source), f.what())};
    } catch (const std::exception& ex) {
        return {kExitScriptError, c.line,
                fmt::format("{}: the game failed: {}", escapeControls(c.source), escapeControls(ex.what()))};
    }
    // A queued draw is checked by the draw that takes it, which may be in any command that
    // runs the game.
    if (const std::string& err = game_.random().error(); !err.empty())
        return {kExitScriptError, c.line, fmt::format("{}: {}", escapeControls(c.source), err)};
    return {};
}

Outcome Runner::run(const std::vector<Command>& commands) {
    for (auto& c : commands) {
        Outcome o = step(c);
        if (o.code != kExitOk) return o;
    }
    return {};
}

}  // namespace nb::scenario
