// The width probe: its number for a few screens and scales, written so that it reads back
// exactly, and nothing changed.
#include <gtest/gtest.h>

#include <string>

#include "game/extras/camera_resize.h"
#include "harness/harness.h"

namespace nb {
namespace {

// Loads a scene with one scaled object for several screen sizes and checks the single number it
// logs. That number is the object's x scale times 720/1280 times the screen's width over its
// height, so 720 x 1280 at scale 1 gives 0.5625 * 0.5625 = 0.31640625. The object and the camera
// must be left as they were.
struct Screen {
    int width, height;
    float scale;
    const char* logged;  // empty: any value, as long as it reads back exactly
};

SceneRegistry probeScene(float scale) {
    SceneRegistry r;
    r.add("Probe", [scale](SceneBuilder& b) {
        GameObject& o = b.object("CameraResize");
        // Only the x scale enters the result; y is 3 so that using the wrong axis would show.
        o.setLocalScale({scale, 3, 1});
        o.setPosition({1, 2, 3});
        o.add<CameraResize>();
    });
    return r;
}

TEST(CameraResize, LogsTheWidthForTheScreenAndTheScale) {
    for (const Screen s : {Screen{720, 1280, 1, "0.31640625"}, Screen{1080, 1920, 1, "0.31640625"},
                           Screen{720, 1280, 2, "0.6328125"}, Screen{1080, 1920, 2, "0.6328125"},
                           Screen{1080, 2400, 1, ""}, Screen{1440, 3120, 0.75f, ""}}) {
        const SceneRegistry scenes = probeScene(s.scale);
        Harness h(scenes);
        // The screen size must be set before the load, because the number is worked out at scene
        // start.
        h.engine().platform().screenWidth = s.width;
        h.engine().platform().screenHeight = s.height;
        h.load("Probe");
        // Half a second of frames, so that a number logged on every frame would break the count of
        // one.
        h.run(0.5);
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " scale " +
                     std::to_string(s.scale));
        const auto log = h.log().take();
        ASSERT_EQ(log.size(), 1u) << "once, at scene start";
        const double width = h.object("CameraResize").get<CameraResize>()->newObjectWidth();
        if (*s.logged) {
            EXPECT_EQ(log[0], s.logged);
        }
        // Compared without tolerance: the text must carry enough digits to give back the very same
        // value, which a rounded number would not.
        EXPECT_EQ(std::stod(log[0]), width) << log[0] << " does not read back exactly";
        EXPECT_NEAR(width, s.scale * 720.0 / 1280.0 * s.width / s.height, 1e-6);
        GameObject& o = h.object("CameraResize");
        EXPECT_EQ(o.localScale(), (Vec3{s.scale, 3, 1}));
        EXPECT_EQ(o.position(), (Vec3{1, 2, 3}));
        EXPECT_EQ(h.engine().mainCamera().position(), (Vec3{0, 0.6f, -10}));
    }
}

}  // namespace
}  // namespace nb
