// The draw commands the backends add over the game.
#include <gtest/gtest.h>

#include <utility>

#include "backends/common/overlay.h"

namespace nb::backend {
namespace {

TEST(Overlay, EmptyRectanglesDrawNothingAndRadiiFitTheRectangle) {
    DrawList l;
    addRect(l, {10, 10, 0, 40}, Color::rgb(0xffffff));
    addRect(l, {10, 10, 40, -1}, Color::rgb(0xffffff));
    EXPECT_TRUE(l.empty());
    addRect(l, {10, 10, 40, 20}, Color::rgb(0xffffff), 50);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].radius, 10);
}

TEST(Overlay, ARingStaysInsideItsRectangleAndLeavesItsMiddleClear) {
    const RefRect r{100, 200, 300, 120};
    // The radius is held between the thickness and half the short side.
    for (auto [radius, held] : {std::pair{0.0f, 5.0f}, std::pair{12.0f, 12.0f}, std::pair{200.0f, 60.0f}}) {
        SCOPED_TRACE(radius);
        DrawList l;
        addRing(l, r, radius, 5, Color::rgb(0xfdfbf5));
        ASSERT_FALSE(l.empty());
        for (const DrawCmd& c : l) {
            EXPECT_GE(c.x, r.x - 0.01f);
            EXPECT_GE(c.y, r.y - 0.01f);
            EXPECT_LE(c.x + c.w, r.x + r.w + 0.01f);
            EXPECT_LE(c.y + c.h, r.y + r.h + 0.01f);
            // Inside the sides and clear of the rounded corners.
            const RefRect middle{r.x + 6, r.y + held, r.w - 12, r.h - 2 * held};
            EXPECT_FALSE(middle.h > 0 && c.x >= middle.x && c.x + c.w <= middle.x + middle.w && c.y >= middle.y &&
                         c.y + c.h <= middle.y + middle.h);
        }
    }
}

}  // namespace
}  // namespace nb::backend
