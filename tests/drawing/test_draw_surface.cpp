// The colouring page's painting surface in process: which dabs one move
// leaves, compared pixel for pixel with dabs drawn by hand.
#include <vector>

#include "app/GameState.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/RenderTarget.h"
#include "screens/drawing/Draw_Page.h"
#include "tests/drawing/DrawingTest.h"

using namespace engine;

namespace {

class DrawSurface : public drawtest::ColouringPage {
protected:
    // What a surface holds after Brush_2 dabs tinted `c` at the given points
    // of the tablet's own space.
    static std::vector<uint8_t> reference(const std::vector<Vec2>& dabs, Color3B c) {
        RenderTarget* rt = RenderTarget::create(740, 640);
        rt->begin();
        for (Vec2 p : dabs) {
            Sprite* s = Sprite::create("Brush_2.png");
            s->setPosition(p);
            s->setColor(c);
            rt->draw(s);
        }
        rt->end();
        return rt->pixels();
    }
    static bool blank(const std::vector<uint8_t>& px) {
        for (uint8_t v : px)
            if (v) return false;
        return true;
    }
};

// The tablet's lower-left corner on screen: (512 - 370, 384 - 320).
constexpr float kTabletX = 142, kTabletY = 64;

TEST_F(DrawSurface, AMoveOfTwoAndAHalfLeavesDabsAtZeroOneAndTwo) {
    choosePencil(4);
    Color3B red = playroom::Draw_Page::pencilColours()[3];
    touch(EventDispatcher::TouchPhase::Began, 400, 300);
    touch(EventDispatcher::TouchPhase::Moved, 402.5f, 300);
    Vec2 c{402.5f - kTabletX, 300 - kTabletY};
    std::vector<uint8_t> painted = surface->pixels();
    EXPECT_EQ(painted, reference({c, c + Vec2(-1, 0), c + Vec2(-2, 0)}, red));
    // The test tells the neighbours apart: a dab on the previous point, or
    // one dab fewer, would look different.
    EXPECT_NE(painted, reference({c, c + Vec2(-1, 0), c + Vec2(-2, 0), c + Vec2(-2.5f, 0)}, red));
    EXPECT_NE(painted, reference({c, c + Vec2(-1, 0)}, red));
    touch(EventDispatcher::TouchPhase::Ended, 402.5f, 300);
}

TEST_F(DrawSurface, AStillMoveLeavesOneDabAndADownNone) {
    choosePencil(6);
    Color3B blue = playroom::Draw_Page::pencilColours()[5];
    touch(EventDispatcher::TouchPhase::Began, 500, 400);
    EXPECT_TRUE(blank(surface->pixels())) << "a finger put down draws nothing";
    touch(EventDispatcher::TouchPhase::Moved, 500, 400);
    EXPECT_EQ(surface->pixels(), reference({{500 - kTabletX, 400 - kTabletY}}, blue));
    touch(EventDispatcher::TouchPhase::Ended, 500, 400);
}

TEST_F(DrawSurface, ClearLeavesTheSurfaceTransparent) {
    choosePencil(1);
    touch(EventDispatcher::TouchPhase::Began, 300, 300);
    touch(EventDispatcher::TouchPhase::Moved, 400, 320);
    touch(EventDispatcher::TouchPhase::Ended, 400, 320);
    ASSERT_FALSE(blank(surface->pixels()));
    touch(EventDispatcher::TouchPhase::Began, 60, 500);  // side button 2
    touch(EventDispatcher::TouchPhase::Ended, 60, 500);
    EXPECT_TRUE(blank(surface->pixels()));
}

}  // namespace
