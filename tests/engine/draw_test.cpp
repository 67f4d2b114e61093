// The draw list: what a frame shows, in order, in reference space.
#include "tests/engine/probe.h"

namespace nb::test {
namespace {

// Builds small scenes, runs frames and checks the resulting draw list: which objects appear, in
// what order, at which box and with what look. ui() places an object and the test hangs a
// component on it; after open() and frame(), drawnNames() and cmdOf() read the list back by the
// name of the object behind a command. The list belongs to the last frame, so a change to the
// scene shows up after another frame(). The PaintSprite tests need no scene: they hand sprite ids
// straight to paintSprite() and look at what reaches a recording painter.
class DrawTest : public EngineTest {
protected:
    // The position is the centre of the box, not a corner: a 50x20 panel at (100, 200) is expected
    // to draw from (75, 190).
    static GameObject& ui(SceneBuilder& b, const std::string& name, Vec3 pos, Vec2 size,
                          GameObject* parent = nullptr) {
        GameObject& o = b.object(name, parent);
        o.setPosition(pos);
        o.setSize(size);
        return o;
    }
    Lines drawnNames() {
        Lines out;
        for (auto& c : engine().drawList()) out.push_back(c.source->name());
        return out;
    }
    // Null means that nothing of that object was drawn. The pointer goes into the engine's list,
    // which is rebuilt each frame, so fetch it again after frame().
    const DrawCmd* cmdOf(const std::string& name) {
        for (auto& c : engine().drawList())
            if (c.source->name() == name) return &c;
        return nullptr;
    }
};

TEST_F(DrawTest, LayersFirstThenSceneOrder) {
    scene("s", [](SceneBuilder& b) {
        GameObject& ui1 = ui(b, "ui1", {100, 100}, {10, 10});
        ui1.add<Image>();
        GameObject& w = ui(b, "world", {0, 0}, {1, 1});
        w.setSpace(Space::World);
        w.setLayer(Layer::World);
        w.add<SpriteRenderer>().sprite = "die-2";
        ui(b, "ui2", {100, 100}, {10, 10}).add<Text>().text = "2";
        GameObject& bd = ui(b, "backdrop", {360, 640}, {720, 1280});
        bd.setLayer(Layer::Backdrop);
        bd.add<Image>();
        // Made last, but it is a child of the first object: scene order puts it second.
        ui(b, "ui1 child", {5, 5}, {4, 4}, &ui1).add<Image>();
        // A child of a world object that is moved to the UI layer draws with the UI.
        GameObject& lifted = ui(b, "lifted", {0, 0}, {1, 1}, &w);
        lifted.setLayer(Layer::UI);
        lifted.add<SpriteRenderer>().sprite = "dot";
    });
    open("s");
    frame();
    // Layers decide first: backdrop, world, then UI. Within the UI layer the order walks the tree,
    // a parent before its children and root by root: ui1 and its child, lifted under the second
    // root, then ui2 as the third.
    EXPECT_EQ(drawnNames(), (Lines{"backdrop", "world", "ui1", "ui1 child", "lifted", "ui2"}));
}

TEST_F(DrawTest, GeometryInReferenceSpace) {
    scene("s", [](SceneBuilder& b) {
        ui(b, "panel", {100, 200}, {50, 20}).add<Image>();
        GameObject& w = ui(b, "die", {1, 2, 0}, {1, 0.5f});
        w.setSpace(Space::World);
        w.setLayer(Layer::World);
        // Scale multiplies the size: 1 x 0.5 world units scaled by (2, 1) cover 2 x 0.5, hence the
        // 2 * u by u / 2 box expected below.
        w.setLocalScale({2, 1, 1});
        w.add<SpriteRenderer>().sprite = "die-4";
        // A child keeps its local position under its parent.
        GameObject& label = ui(b, "label", {}, {30, 10}, &b.object("holder"));
        label.parent()->setPosition({400, 400});
        // Relative to the parent: (400, 400) plus (10, -10) puts the centre at (410, 390), and
        // taking off half of 30x10 gives the corner (395, 385).
        label.setLocalPosition({10, -10, 0});
        label.add<Text>().text = "x";
    });
    open("s");
    frame();
    auto expectBox = [&](const char* name, float x, float y, float w, float h) {
        SCOPED_TRACE(name);
        const DrawCmd* c = cmdOf(name);
        // An ASSERT leaves the function it stands in, here the lambda, so a missing command ends
        // this box's check while the test goes on.
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->x, x, 1e-3);
        EXPECT_NEAR(c->y, y, 1e-3);
        EXPECT_NEAR(c->w, w, 1e-3);
        EXPECT_NEAR(c->h, h, 1e-3);
    };
    expectBox("panel", 75, 190, 50, 20);
    expectBox("label", 395, 385, 30, 10);

    // The default camera sits at (0, 0.6) and shows 5.4 units above and below its centre.
    const float ppu = 640 / 5.4f;
    auto expectDie = [&](float camX, float camY, float u) {
        // The camera's centre maps to (360, 640), and y flips because world y grows upward and
        // reference y downward. With the default camera u is about 118.5, so the die's centre is
        // 360 + 118.5 = 478.5 across and 640 - 1.4 * 118.5 = 474.1 down.
        const float cx = 360 + (1 - camX) * u, cy = 640 - (2 - camY) * u;
        expectBox("die", cx - u, cy - u / 4, 2 * u, u / 2);
    };
    expectDie(0, 0.6f, ppu);
    GameObject& cam = engine().mainCamera();
    cam.setPosition({1, -1, -10});
    // Half the orthographic size doubles the pixels per unit. The die's centre is now at 640 - 3 *
    // 237 = -71, above the top edge, and a command is still expected: being off screen does not
    // drop an object.
    cam.get<Camera>()->orthographicSize = 2.7f;
    frame();
    expectDie(1, -1, 2 * ppu);
    expectBox("panel", 75, 190, 50, 20);  // the camera does not move the UI
}

TEST_F(DrawTest, WhatIsLeftOutAndHowImagesFill) {
    scene("s", [](SceneBuilder& b) {
        auto image = [&](const char* name) -> Image& {
            return ui(b, name, {100, 100}, {80, 40}).add<Image>();
        };
        Image& quarter = image("quarter");
        // The fill amount counts only with this flag set. A quarter of 80 is 20, and the left edge
        // stays at 100 - 40 = 60.
        quarter.filled = true;
        quarter.setFillAmount(0.25f);
        image("unfilled").setFillAmount(0.25f);  // not a filled image: full width
        Image& empty = image("empty fill");
        empty.filled = true;
        empty.setFillAmount(0);
        image("clear").setAlpha(0);
        image("hidden").gameObject().setActive(false);
        GameObject& off = ui(b, "off parent", {}, {});
        off.setActive(false);
        // Active itself, but left out because its parent is not.
        ui(b, "under off", {}, {10, 10}, &off).add<Image>();
        // From here on, nothing to show means no command: an empty text, a clear text, a renderer
        // without a sprite, a clear tint.
        ui(b, "blank text", {}, {10, 10}).add<Text>();
        Text& invisible = ui(b, "clear text", {}, {10, 10}).add<Text>();
        invisible.text = "boo";
        invisible.color.a = 0;
        ui(b, "no sprite", {}, {10, 10}).add<SpriteRenderer>();
        SpriteRenderer& clearSprite = ui(b, "clear sprite", {}, {10, 10}).add<SpriteRenderer>();
        clearSprite.sprite = "heart";
        clearSprite.tint.a = 0;
        image("half").setAlpha(0.5f);
    });
    open("s");
    frame();
    EXPECT_EQ(drawnNames(), (Lines{"quarter", "unfilled", "half"}));
    EXPECT_FLOAT_EQ(cmdOf("quarter")->w, 20);
    EXPECT_FLOAT_EQ(cmdOf("quarter")->x, 60) << "fills from the left";
    EXPECT_FLOAT_EQ(cmdOf("unfilled")->w, 80);
    EXPECT_FLOAT_EQ(cmdOf("half")->color.a, 0.5f);
}

TEST_F(DrawTest, CommandKindsCarryTheirLooks) {
    scene("s", [](SceneBuilder& b) {
        Image& icon = ui(b, "icon", {50, 50}, {40, 40}).add<Image>();
        icon.sprite = "heart";
        icon.color = Color::rgb(0xff0000);
        ui(b, "disc", {50, 50}, {40, 20}).add<Image>().shape = Shape::Circle;
        Image& card = ui(b, "card", {50, 50}, {40, 20}).add<Image>();
        card.shape = Shape::Rounded;
        card.radius = 30;  // more than the short side allows
        Image& square = ui(b, "square", {50, 50}, {40, 20}).add<Image>();
        square.radius = 30;  // only rounded images have corners
        Text& t = ui(b, "score", {50, 50}, {200, 60}).add<Text>();
        t.text = "Score: 12";
        t.fontSize = 36;
        t.align = Align::Left;
        t.bold = true;
        t.color = Color::rgb(0x123456);
        SpriteRenderer& s = ui(b, "die", {50, 50}, {40, 40}).add<SpriteRenderer>();
        s.sprite = "die-6";
        s.tint = Color::rgb(0x00ff00, 0.5f);
    });
    open("s");
    frame();
    using K = DrawCmd::Kind;
    // The lookups below are dereferenced without a null check, so a missing command has to stop
    // the test here.
    ASSERT_EQ(engine().drawList().size(), 6u);
    EXPECT_EQ(cmdOf("icon")->kind, K::Sprite);
    EXPECT_EQ(cmdOf("icon")->text, "heart");
    EXPECT_FLOAT_EQ(cmdOf("icon")->color.g, 0);
    EXPECT_EQ(cmdOf("disc")->kind, K::Circle);
    EXPECT_EQ(cmdOf("card")->kind, K::Rect);
    // Held to half the short side: the card is 40x20, so 30 becomes 10.
    EXPECT_FLOAT_EQ(cmdOf("card")->radius, 10);
    EXPECT_FLOAT_EQ(cmdOf("square")->radius, 0);
    const DrawCmd& score = *cmdOf("score");
    EXPECT_EQ(score.kind, K::Text);
    EXPECT_EQ(score.text, "Score: 12");
    EXPECT_FLOAT_EQ(score.fontSize, 36);
    EXPECT_EQ(score.align, Align::Left);
    EXPECT_TRUE(score.bold);
    EXPECT_FLOAT_EQ(score.color.b, 0x56 / 255.0f);
    EXPECT_EQ(cmdOf("die")->kind, K::Sprite);
    EXPECT_EQ(cmdOf("die")->text, "die-6");
    EXPECT_FLOAT_EQ(cmdOf("die")->color.a, 0.5f);
}

TEST_F(DrawTest, ListFollowsTheSceneFrameByFrame) {
    scene("s", [](SceneBuilder& b) { ui(b, "label", {10, 10}, {10, 10}).add<Text>().text = "a"; });
    open("s");
    frame();
    ASSERT_EQ(engine().drawList().size(), 1u);
    // Written straight to the component, with no call to notify the engine; the next frame has to
    // read it afresh.
    harness().object("label").get<Text>()->text = "b";
    frame();
    ASSERT_EQ(engine().drawList().size(), 1u) << "rebuilt, not appended";
    EXPECT_EQ(engine().drawList()[0].text, "b");
}

// Counts what painting asks of a backend.
class CountingPainter final : public Painter {
public:
    void roundRect(float, float, float, float, float, Color) override { ++rects; }
    void circle(float, float, float, Color) override { ++circles; }
    void text(const DrawCmd&) override {}
    void shape(std::string_view id, const VectorShape& s, float x, float y, float w, float h, Color) override {
        // Copied, because a string_view does not own its characters. Ids pile up here, while box
        // and last keep just the latest call.
        shapes.push_back(std::string(id));
        box = {x, y, w, h};
        last = s;
    }
    VectorShape last;
    int rects = 0, circles = 0;
    std::vector<std::string> shapes;
    struct {
        float x, y, w, h;
    } box{};
};

TEST(PaintSprite, HeartsMarksAndTheSpeakerAreOneSmoothShapeEach) {
    for (const char* id : {"heart", "check", "cross", "speaker", "speaker-off"}) {
        SCOPED_TRACE(id);
        CountingPainter p;
        // The largest square in 80x60 has side 60. The spare 20 across is split evenly, so x
        // becomes 10 + 10 = 20 and y stays 20.
        paintSprite(id, 10, 20, 80, 60, Color::rgb(0xff7a6b), p);
        EXPECT_EQ(p.shapes, std::vector<std::string>{id});
        EXPECT_EQ(p.rects + p.circles, 0) << "no stacked bars";
        // Square, centred in the box.
        EXPECT_FLOAT_EQ(p.box.w, 60);
        EXPECT_FLOAT_EQ(p.box.h, 60);
        EXPECT_FLOAT_EQ(p.box.x, 20);
        EXPECT_FLOAT_EQ(p.box.y, 20);
        const VectorShape* s = vectorShape(id);
        ASSERT_NE(s, nullptr);
        for (const Contour& c : s->contours)
            for (const Vec2& pt : c) {
                EXPECT_GE(pt.x, 0);
                EXPECT_LE(pt.x, 1);
                EXPECT_GE(pt.y, 0);
                EXPECT_LE(pt.y, 1);
            }
    }
    EXPECT_EQ(vectorShape("die-3"), nullptr) << "dice stay rectangles and circles";
}

// A chart's segment: a line of one width across a box of any shape, its round ends touching the
// box's edges, from the bottom left up or from the top left down.
TEST(PaintSprite, LinesCrossTheirWholeBoxAtOneWidth) {
    struct Case {
        const char* id;
        float w, h;
        bool up;
    };
    for (const Case& c : {Case{"line-up-6", 200, 56, true}, Case{"line-down-6", 40, 300, false},
                          Case{"line-up-6", 120, 6, true}}) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        CountingPainter p;
        paintSprite(c.id, 10, 20, c.w, c.h, Color::rgb(0xffb627), p);
        ASSERT_EQ(p.shapes.size(), 1u);
        EXPECT_EQ(p.shapes[0].rfind(std::string(c.id) + " ", 0), 0u) << "the id names the box's shape too";
        EXPECT_FLOAT_EQ(p.box.x, 10);
        EXPECT_FLOAT_EQ(p.box.w, c.w) << "not squared like an icon";
        EXPECT_FLOAT_EQ(p.box.h, c.h);
        float x0 = 2, x1 = -1, y0 = 2, y1 = -1;
        Vec2 lowest{0, -1};
        for (const Contour& k : p.last.contours)
            for (const Vec2& pt : k) {
                // NaN is unequal to itself. It must be caught here, since std::min and std::max
                // keep their first argument when the second is NaN, and the bounds would still
                // look right.
                ASSERT_TRUE(pt.x == pt.x && pt.y == pt.y) << "no NaN";
                x0 = std::min(x0, pt.x), x1 = std::max(x1, pt.x), y0 = std::min(y0, pt.y), y1 = std::max(y1, pt.y);
                // y grows downward, so the largest y is the lowest point.
                if (pt.y > lowest.y) lowest = pt;
            }
        EXPECT_NEAR(x0, 0, 1e-4);
        EXPECT_NEAR(x1, 1, 1e-4);
        EXPECT_NEAR(y0, 0, 1e-4);
        EXPECT_NEAR(y1, 1, 1e-4);
        // Slope is checked for the 200x56 and 40x300 boxes: a rising line has its lowest point in
        // the left half, a falling one in the right.
        if (c.h > 6) {
            EXPECT_EQ(lowest.x < 0.5f, c.up) << "the low end is at the left of a rising line";
        }
    }
    // Two boxes of one pixel size but another shape are not one rasterised shape.
    CountingPainter a, b;
    paintSprite("line-up-6", 0, 0, 100, 50, Color::rgb(0xffffff), a);
    paintSprite("line-up-6", 0, 0, 100, 60, Color::rgb(0xffffff), b);
    EXPECT_NE(a.shapes[0], b.shapes[0]);
}

}  // namespace
}  // namespace nb::test
