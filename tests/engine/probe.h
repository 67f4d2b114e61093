#pragma once
// Small behaviours and a scene registry made for the engine tests: every handler call is
// written to a shared journal, and each hook can run a test-supplied action.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace nb::test {

class Journal {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string> take() { return std::exchange(lines_, {}); }
    const std::vector<std::string>& lines() const { return lines_; }
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines_) n += l == line;
        return n;
    }

private:
    std::vector<std::string> lines_;
};

// Logs "<id>.<hook>" for every hook and handler; `on*` actions run after the log line.
class Probe final : public Behaviour {
public:
    using Action = std::function<void(Probe&)>;

    Probe(std::string id, Journal& journal) : id(std::move(id)), journal(&journal) {
        expose("ping", [this] { note("ping"); });
        expose("act", [this] {
            note("act");
            if (onAct) onAct(*this);
        });
    }
    ~Probe() override {
        if (journal) journal->add(id + ".destroyed");
    }

    std::string_view className() const override { return "Probe"; }
    void awake() override { run("awake", onAwake); }
    void start() override { run("start", onStart); }
    void update() override { run("update", onUpdate); }
    void fixedUpdate() override {
        ++fixedSteps;
        if (logFixed) note("fixed");
        if (onFixed) onFixed(*this);
    }
    void onApplicationPause(bool paused) override { note(paused ? "paused" : "resumed"); }

    // Copies carry the id with " copy" and share the journal, not the actions.
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Probe>(id + " copy", *journal);
    }

    void note(const std::string& what) { journal->add(id + "." + what); }
    float delta() const { return ctx().time.deltaTime(); }

    std::string id;
    Journal* journal;
    Action onAwake, onStart, onUpdate, onFixed, onAct;
    bool logFixed = false;
    int fixedSteps = 0;

private:
    void run(const char* what, const Action& a) {
        note(what);
        if (a) a(*this);
    }
};

// A fixture that owns a registry, a journal and a harness built on first use, so that each
// test registers the scenes it needs first.
class EngineTest : public ::testing::Test {
protected:
    void scene(const std::string& name, SceneBuild build) {
        if (h) h->engine().addScene(name, build);
        registry.add(name, std::move(build));
    }

    Harness& harness() {
        if (!h) h = std::make_unique<Harness>(registry);
        return *h;
    }
    Engine& engine() { return harness().engine(); }
    void open(const std::string& name) { harness().load(name); }
    void frame(double dt = 1.0 / 60.0) { harness().frame(dt); }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    // An object carrying a probe; the probe is returned for further setting up.
    static Probe& probeOn(SceneBuilder& b, Journal& j, const std::string& name,
                          GameObject* parent = nullptr) {
        return b.object(name, parent).add<Probe>(name, j);
    }
    Probe& probe(const std::string& objectName) {
        auto* p = harness().object(objectName).get<Probe>();
        EXPECT_NE(p, nullptr) << objectName;
        return *p;
    }

    // Only the lines whose hook is one of `hooks` (e.g. {"start", "update"}).
    std::vector<std::string> filtered(const std::vector<std::string>& hooks) const {
        std::vector<std::string> out;
        for (auto& l : journal.lines()) {
            auto dot = l.rfind('.');
            auto hook = l.substr(dot + 1);
            for (auto& k : hooks)
                if (hook == k) out.push_back(l);
        }
        return out;
    }

    SceneRegistry registry;
    Journal journal;
    std::unique_ptr<Harness> h;
};

using Lines = std::vector<std::string>;

}  // namespace nb::test
