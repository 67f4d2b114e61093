// Contrast of every text and symbol against what is drawn behind it, on every screen, in both
// themes: the game's own at WCAG AA (4.5:1, large text 3:1; symbols 3:1) and high contrast at
// 7:1 for all of them, dice pips too. The frame is painted into primitives (what a backend
// draws, sprites included) and each one is checked against the colours painted under it, with
// a luminance worked out here, not the theme's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "scenes/registry.h"
#include "tests/scenes/frame_measure.h"
#include "tests/scenes/screens.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

using test::blend;
double ratio(Color a, Color b) { return test::contrast(a, b); }

// What a painter is asked to draw, in order.
struct Prim {
    enum Kind { Box, Disc, Label, Icon } kind;
    float x, y, w, h;
    Color c;
    const DrawCmd* cmd;  // the command it came from
    bool inSprite;       // part of a sprite (a pip, a heart)
};

class Recorder final : public Painter {
public:
    std::vector<Prim> prims;
    const DrawCmd* current = nullptr;
    void roundRect(float x, float y, float w, float h, float, Color c) override { add(Prim::Box, x, y, w, h, c); }
    void circle(float cx, float cy, float r, Color c) override { add(Prim::Disc, cx - r, cy - r, 2 * r, 2 * r, c); }
    void text(const DrawCmd& d) override { add(Prim::Label, d.x, d.y, d.w, d.h, d.color); }
    void shape(std::string_view, const VectorShape&, float x, float y, float w, float h, Color c) override {
        add(Prim::Icon, x, y, w, h, c);
    }

private:
    void add(Prim::Kind k, float x, float y, float w, float h, Color c) {
        prims.push_back({k, x, y, w, h, c, current, current && current->kind == DrawCmd::Kind::Sprite});
    }
};

bool inside(const Prim& p, float x, float y) {
    if (p.kind == Prim::Disc) {
        const float r = p.w / 2, dx = x - (p.x + r), dy = y - (p.y + r);
        return dx * dx + dy * dy <= r * r;
    }
    return x >= p.x && x <= p.x + p.w && y >= p.y && y <= p.y + p.h;
}

struct Theme {
    const char* name;
    bool highContrast;
};

void PrintTo(const Theme& t, std::ostream* os) { *os << t.name; }

class Contrast : public ::testing::TestWithParam<std::tuple<Screen, Theme>> {};

// Labels drawn as a soft shadow under the same text, and captions of buttons that cannot be
// pressed yet (WCAG leaves inactive controls out), are not held to the ratio.
bool exempt(const Prim& p, const std::vector<Prim>& all) {
    const DrawCmd* d = p.cmd;
    if (!d) return true;
    if (d->kind == DrawCmd::Kind::Text && d->color.a < 0.9f)
        for (const Prim& q : all)
            if (q.cmd && q.cmd != d && q.kind == Prim::Label && q.cmd->text == d->text && q.cmd->color.a >= 0.9f) return true;
    for (const GameObject* o = d->source; o; o = o->parent())
        if (auto* b = o->get<Button>(); b && !b->interactable) return true;
    return false;
}

TEST_P(Contrast, EveryTextAndSymbolStandsOutFromWhatIsBehindIt) {
    const auto& [screen, theme] = GetParam();
    const SceneRegistry& registry = testing::gameScenes();
    Harness h(registry);
    PlayerOptions o;
    o.highContrast = theme.highContrast;
    h.engine().playerOptions().set(o);
    h.random().seed(7);
    screen.reach(h);
    Recorder rec;
    for (const DrawCmd& c : h.engine().drawList()) {
        rec.current = &c;
        paint(c, rec);
    }
    int texts = 0;
    for (std::size_t i = 0; i < rec.prims.size(); ++i) {
        const Prim& p = rec.prims[i];
        const bool text = p.kind == Prim::Label;
        const bool symbol = p.inSprite && (p.kind == Prim::Disc || p.kind == Prim::Icon || p.cmd->text == "pause");
        const bool dieBody = p.inSprite && p.cmd->text.rfind("die-", 0) == 0 && p.kind == Prim::Box;
        if ((!text && !symbol) || dieBody || p.c.a <= 0 || exempt(p, rec.prims)) continue;
        if (p.inSprite && p.cmd->color.a < 0.5f && !theme.highContrast) continue;  // an empty life socket
        texts += text;
        const bool large = text && (p.cmd->fontSize >= 38 || (p.cmd->bold && p.cmd->fontSize >= 30));
        const double need = theme.highContrast ? 7.0 : (text && !large ? 4.5 : 3.0);
        // The worst of nine points over the box (for a pip, its middle).
        double worst = 99;
        const int n = p.kind == Prim::Disc && p.inSprite ? 1 : 3;
        for (int gy = 0; gy < n; ++gy)
            for (int gx = 0; gx < n; ++gx) {
                const float x = n == 1 ? p.x + p.w / 2 : p.x + p.w * (0.2f + 0.3f * gx);
                const float y = n == 1 ? p.y + p.h / 2 : p.y + p.h * (0.25f + 0.25f * gy);
                Color bg = Color::rgb(0x000000);
                for (std::size_t j = 0; j < i; ++j)
                    if (rec.prims[j].kind != Prim::Label && rec.prims[j].cmd != p.cmd && inside(rec.prims[j], x, y))
                        bg = blend(rec.prims[j].c, bg);
                // A pip stands on its own die: the die body drawn by the same command.
                if (p.inSprite && p.cmd->text.rfind("die-", 0) == 0)
                    for (std::size_t j = 0; j < i; ++j)
                        if (rec.prims[j].cmd == p.cmd && rec.prims[j].kind == Prim::Box && inside(rec.prims[j], x, y))
                            bg = blend(rec.prims[j].c, bg);
                worst = std::min(worst, ratio(blend(p.c, bg), bg));
            }
        const std::string what = (p.cmd->source ? p.cmd->source->name() : std::string("?")) + " \"" + p.cmd->text + "\"";
        EXPECT_GE(worst, need) << screen.name << ", " << theme.name << ": " << what;
    }
    EXPECT_GT(texts, 0) << "the screen was drawn";
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Screen, Theme>>& info) {
    std::string s = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Screens, Contrast,
                         ::testing::Combine(::testing::ValuesIn(screens()),
                                            ::testing::Values(Theme{"default", false}, Theme{"high_contrast", true})),
                         caseName);

}  // namespace
}  // namespace nb
