// What the game hears from the browser's events: fingers and the mouse in
// canvas pixels, the back key from Escape and the back gesture, and the page
// going away for any of several reasons.
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "platform/web/WebInput.h"
#include "tests/support/Playroom.h"

using namespace engine;
using playroom::web::WebInput;
using Phase = WebInput::Phase;

namespace {

class CountingApp : public Application {
public:
    std::vector<std::string> hooks;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { hooks.push_back("background"); }
    void applicationWillEnterForeground() override { hooks.push_back("foreground"); }
};

class WebInputTest : public EngineTest {
protected:
    CountingApp app;
    WebInput input{app};
    std::vector<std::string> heard;  // "down1 512,384" in world units, "press back", ...

    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Node* node = Node::create();
        scene->addChild(node);
        auto record = [this](const char* phase) {
            return [this, phase](Touch* t, Event*) {
                Vec2 w = t->getLocation();
                heard.push_back(format("%s%d %.0f,%.0f", phase, t->getId(), static_cast<double>(w.x),
                                       static_cast<double>(w.y)));
            };
        };
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [down = record("down")](Touch* t, Event* e) {
            down(t, e);
            return true;
        };
        touches->onTouchMoved = record("move");
        touches->onTouchEnded = record("up");
        touches->onTouchCancelled = record("cancel");
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(touches, node);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { heard.push_back(k == KeyCode::Back ? "press back" : "press other"); };
        keys->onKeyReleased = [this](KeyCode k, Event*) {
            heard.push_back(k == KeyCode::Back ? "release back" : "release other");
        };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(keys, node);
    }
    using Lines = std::vector<std::string>;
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

TEST_F(WebInputTest, EveryTouchPointIsAFingerOfItsOwnNumberedFromOne) {
    input.touch(Phase::Start, 900, 100, 100);
    input.touch(Phase::Start, 901, 200, 100);
    input.touch(Phase::Start, 900, 300, 100);  // a repeated start of a point already down
    input.touch(Phase::Move, 901, 200, 200);
    input.touch(Phase::End, 900, 100, 100);
    input.touch(Phase::Start, 902, 300, 300);  // takes the free number again
    EXPECT_EQ(input.fingersDown(), 2);
    input.touch(Phase::Cancel, 901, 200, 200);
    input.touch(Phase::End, 902, 300, 300);
    input.touch(Phase::End, 902, 300, 300);  // a stray lift
    input.touch(Phase::Move, 555, 1, 1);     // a point never seen down
    EXPECT_EQ(heard, (Lines{"down1 100,668", "down2 200,668", "move2 200,568", "up1 100,668", "down1 300,468",
                            "cancel2 200,568", "up1 300,468"}));
    EXPECT_EQ(input.fingersDown(), 0);
}

TEST_F(WebInputTest, ThePrimaryMouseButtonIsFingerZeroBesideTouches) {
    input.mouse(Phase::Move, 0, 5, 5);  // hovering is no touch
    input.mouse(Phase::Start, 2, 10, 10);  // the right button plays nothing
    input.mouse(Phase::Start, 0, 100, 100);
    input.touch(Phase::Start, 1, 500, 400);
    input.mouse(Phase::Move, 0, 110, 100);
    input.mouse(Phase::End, 2, 110, 100);
    input.mouse(Phase::End, 0, 120, 100);
    input.touch(Phase::End, 1, 500, 400);
    input.mouse(Phase::End, 0, 120, 100);  // released twice: once is heard
    EXPECT_EQ(heard, (Lines{"down0 100,668", "down1 500,368", "move0 110,668", "up0 120,668", "up1 500,368"}));
}

TEST_F(WebInputTest, EscapeAndTheBackGestureAreTheBackKey) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, std::string>> keys;  // down?, DOM code
        bool gesture;
        Lines expect;
    } cases[] = {
        {"Escape", {{true, "Escape"}, {false, "Escape"}}, false, {"press back", "release back"}},
        {"browser back key", {{true, "BrowserBack"}, {false, "BrowserBack"}}, false, {"press back", "release back"}},
        {"a letter", {{true, "KeyA"}, {false, "KeyA"}}, false, {"press other", "release other"}},
        {"a release whose press went elsewhere", {{false, "Escape"}}, false, {}},
        {"a held key pressed again", {{true, "KeyB"}, {true, "KeyB"}, {false, "KeyB"}}, false,
         {"press other", "release other"}},
        {"the back gesture", {}, true, {"press back", "release back"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        for (auto& [down, code] : c.keys) input.key(down, code);
        if (c.gesture) input.backGesture();
        EXPECT_EQ(heard, c.expect) << c.what;
    }
}

TEST_F(WebInputTest, AwayWhileAnyReasonHoldsWithFingersLetGo) {
    input.touch(Phase::Start, 3, 100, 100);
    input.mouse(Phase::Start, 0, 200, 200);
    input.key(true, "KeyA");
    input.setAway(WebInput::Hidden, true);
    EXPECT_EQ(heard, (Lines{"down1 100,668", "down0 200,568", "press other", "cancel0 200,568", "cancel1 100,668"}));
    EXPECT_EQ(input.fingersDown(), 0);
    heard.clear();

    // Turned to portrait while hidden, shown again while still portrait: still away.
    input.setAway(WebInput::Portrait, true);
    input.setAway(WebInput::Hidden, false);
    EXPECT_TRUE(input.inBackground());
    // Nothing reaches the game meanwhile, and the key pressed before is forgotten.
    input.touch(Phase::Start, 4, 10, 10);
    input.mouse(Phase::Start, 0, 10, 10);
    input.key(false, "KeyA");
    input.backGesture();
    EXPECT_TRUE(heard.empty());
    input.setAway(WebInput::Portrait, false);
    EXPECT_FALSE(input.inBackground());
    // A reason cleared twice, or one that never held, changes nothing.
    input.setAway(WebInput::Portrait, false);
    input.setAway(WebInput::Left, false);
    EXPECT_EQ(app.hooks, (Lines{"background", "foreground"}));

    input.touch(Phase::Start, 4, 10, 10);
    EXPECT_EQ(heard, (Lines{"down1 10,758"}));
}

}  // namespace
