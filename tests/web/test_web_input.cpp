// How the browser's events reach the finger table: CSS positions become
// canvas pixels (and world points through the view), the event phases and
// the mouse buttons, DOM key codes, the back gesture, and the page's reasons
// to be away. What the table makes of them is tests/common/test_fingers.cpp's.
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "platform/web/WebInput.h"
#include "tests/support/InputTest.h"

using namespace engine;
using playroom::web::WebInput;
using Phase = WebInput::Phase;

namespace {

class WebInputTest : public InputTest {
protected:
    WebInput input{app};
    void SetUp() override {
        InputTest::SetUp();
        worldPoints = true;
    }
};

// A 2x screen: the canvas has 2048 x 1536 pixels for 1024 x 768 CSS pixels,
// and the design area is stretched over the pixels.
TEST_F(WebInputTest, CssPositionsBecomeWorldPointsThroughThePixelRatio) {
    Director::getInstance()->getOpenGLView()->setFrameSize({2048, 1536});
    input.setPixelRatio(2, 2);
    input.touch(Phase::Start, 77, 100, 100);
    input.touch(Phase::Move, 77, 512, 384);
    input.touch(Phase::End, 77, 1024, 768);
    EXPECT_EQ(heard, (Lines{"down1 100,668", "move1 512,384", "up1 1024,0"}));
    // Launched on a wide canvas, x alone is stretched (exact fit): 1280 CSS pixels wide at 1x.
    heard.clear();
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize({1280, 720});
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    input.setPixelRatio(1, 1);
    input.touch(Phase::Start, 5, 640, 360);
    input.touch(Phase::End, 5, 1280, 720);
    EXPECT_EQ(heard, (Lines{"down1 512,384", "up1 1024,0"}));
}

// A browser window made wider after the launch on 1024 x 768: the 4:3
// picture is 800 x 600 in the middle of 1600 x 600, and touches follow it,
// also in the room beside it.
TEST_F(WebInputTest, AfterAResizeTouchesFollowThePictureScaledAndCentred) {
    Director::getInstance()->getOpenGLView()->setFrameSize({1600, 600});
    input.touch(Phase::Start, 3, 800, 300);
    input.touch(Phase::Move, 3, 400, 0);
    input.touch(Phase::Move, 3, 1200, 600);
    input.touch(Phase::End, 3, 100, 300);
    EXPECT_EQ(heard, (Lines{"down1 512,384", "move1 0,768", "move1 1024,0", "up1 -384,384"}));
}

TEST_F(WebInputTest, TouchPointsByTheirIdsAndThePrimaryMouseButton) {
    input.touch(Phase::Start, 900, 100, 100);
    input.touch(Phase::Start, 901, 200, 100);
    input.touch(Phase::Cancel, 901, 200, 200);
    input.touch(Phase::End, 900, 100, 100);
    input.mouse(Phase::Move, 0, 5, 5);     // hovering is no touch
    input.mouse(Phase::Start, 2, 10, 10);  // the right button plays nothing
    input.mouse(Phase::Start, 0, 100, 100);
    input.mouse(Phase::Move, 2, 110, 100);  // a move names no button: the held one moves
    input.mouse(Phase::End, 2, 110, 100);
    input.mouse(Phase::End, 0, 120, 100);
    input.mouse(Phase::Start, 0, 130, 100);
    input.mouse(Phase::Cancel, 2, 130, 100);
    input.mouse(Phase::Cancel, 0, 140, 100);
    EXPECT_EQ(heard, (Lines{"down1 100,668", "down2 200,668", "cancel2 200,568", "up1 100,668", "down0 100,668",
                            "move0 110,668", "up0 120,668", "down0 130,668", "cancel0 140,668"}));
    EXPECT_EQ(input.fingersDown(), 0);
}

TEST_F(WebInputTest, DomKeyCodesAndTheBackGesture) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, std::string>> keys;  // down?, DOM code
        bool gesture;
        Lines expect;
    } cases[] = {
        {"Escape", {{true, "Escape"}, {false, "Escape"}}, false, {"press back", "release back"}},
        {"browser back key", {{true, "BrowserBack"}, {false, "BrowserBack"}}, false, {"press back", "release back"}},
        {"Enter", {{true, "Enter"}, {false, "Enter"}}, false, {"press return", "release return"}},
        {"the keypad's Enter", {{true, "NumpadEnter"}, {false, "NumpadEnter"}}, false, {"press return", "release return"}},
        {"a letter", {{true, "KeyA"}, {false, "KeyA"}}, false, {"press other", "release other"}},
        {"keys pair by their DOM code", {{true, "Escape"}, {false, "BrowserBack"}, {false, "Escape"}}, false,
         {"press back", "release back"}},
        {"the back gesture", {}, true, {"press back", "release back"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        for (auto& [down, code] : c.keys) input.key(down, code);
        if (c.gesture) input.backGesture();
        EXPECT_EQ(heard, c.expect) << c.what;
    }
}

TEST_F(WebInputTest, ThePageIsAwayWhileAnyOfItsReasonsHolds) {
    const WebInput::Away reasons[] = {WebInput::Hidden, WebInput::Portrait, WebInput::Left, WebInput::Covered};
    for (WebInput::Away first : reasons)
        for (WebInput::Away second : reasons) {
            if (first == second) continue;
            heard.clear();
            input.touch(Phase::Start, 3, 100, 100);
            input.setAway(first, true);
            input.setAway(second, true);
            input.setAway(first, false);
            heard.push_back(input.inBackground() ? "away" : "here");
            input.setAway(second, false);
            EXPECT_EQ(heard, (Lines{"down1 100,668", "cancel1 100,668", "background", "away", "foreground"}))
                << first << " then " << second;
        }
}

}  // namespace
