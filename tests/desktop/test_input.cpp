// What the game hears from SDL events: mouse and touch fingers, keys, and
// the window going away and coming back.
#include <SDL_events.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "platform/desktop/InputRouter.h"
#include "tests/support/Playroom.h"

using namespace engine;
using playroom::desktop::InputRouter;

namespace {

class FakeApp : public Application {
public:
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class DesktopInput : public EngineTest {
protected:
    FakeApp app;
    InputRouter router{app};
    std::vector<std::string> heard;
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Node* n = Node::create();
        scene->addChild(n);
        auto* l = EventListenerTouchOneByOne::create();
        auto say = [this](const char* what, Touch* t) {
            heard.push_back(format("%s%d@%.0f,%.0f", what, t->getId(), static_cast<double>(t->getLocationInView().x),
                                   static_cast<double>(t->getLocationInView().y)));
        };
        l->onTouchBegan = [say](Touch* t, Event*) { say("down", t); return true; };
        l->onTouchMoved = [say](Touch* t, Event*) { say("move", t); };
        l->onTouchEnded = [say](Touch* t, Event*) { say("up", t); };
        l->onTouchCancelled = [say](Touch* t, Event*) { say("cancel", t); };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, n);
        auto* k = EventListenerKeyboard::create();
        k->onKeyPressed = [this](KeyCode c, Event*) { heard.push_back(c == KeyCode::Back ? "press back" : "press other"); };
        k->onKeyReleased = [this](KeyCode c, Event*) {
            heard.push_back(c == KeyCode::Back ? "release back" : "release other");
        };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(k, n);
        router.setSizes(1024, 768, 1024, 768);
    }
};

TEST_F(DesktopInput, LeftMouseButtonIsFingerZeroInWindowPixels) {
    router.setSizes(512, 384, 1024, 768);  // a high-density screen: two pixels a unit
    router.handle(mouse(SDL_MOUSEMOTION, 5, 5));            // hovering is no touch
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    router.handle(mouse(SDL_MOUSEMOTION, 110, 60));
    router.handle(mouse(SDL_MOUSEBUTTONUP, 120, 70));
    router.handle(mouse(SDL_MOUSEBUTTONUP, 120, 70, SDL_BUTTON_RIGHT));
    router.handle(mouse(SDL_MOUSEMOTION, 130, 80));
    EXPECT_EQ(heard, (std::vector<std::string>{"down0@200,100", "move0@220,120", "up0@240,140"}));
}

TEST_F(DesktopInput, TouchFingersAreFingersOfTheirOwnAndNotAlsoMouseClicks) {
    router.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    router.handle(finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 256, 384, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    router.handle(finger(SDL_FINGERMOTION, 42, 0.75f, 0.25f));
    router.handle(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    router.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));  // takes the free number again
    router.handle(finger(SDL_FINGERUP, 42, 0.75f, 0.25f));
    router.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    router.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));  // a stray lift
    EXPECT_EQ(heard, (std::vector<std::string>{"down1@256,384", "down2@768,384", "move2@768,192", "up1@256,384",
                                               "down1@512,384", "up2@768,192", "up1@512,384"}));
    EXPECT_EQ(router.fingersDown(), 0);
}

TEST_F(DesktopInput, MouseAndFingersPlayAtOnce) {
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    router.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    EXPECT_EQ(router.fingersDown(), 2);
    router.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    router.handle(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    EXPECT_EQ(heard, (std::vector<std::string>{"down0@10,10", "down1@512,384", "up0@10,10", "up1@512,384"}));
}

TEST_F(DesktopInput, EscapeAndTheBackKeyAreBackOtherKeysOtherF11IsFullScreen) {
    struct Case {
        SDL_Keycode k;
        std::vector<std::string> expect;
    } cases[] = {{SDLK_ESCAPE, {"press back", "release back"}},
                 {SDLK_AC_BACK, {"press back", "release back"}},
                 {SDLK_a, {"press other", "release other"}},
                 {SDLK_SPACE, {"press other", "release other"}},
                 {SDLK_F11, {}}};
    for (const Case& c : cases) {
        heard.clear();
        auto down = router.handle(key(SDL_KEYDOWN, c.k));
        router.handle(key(SDL_KEYDOWN, c.k, true));  // auto-repeat is no new press
        router.handle(key(SDL_KEYUP, c.k));
        EXPECT_EQ(heard, c.expect) << SDL_GetKeyName(c.k);
        EXPECT_EQ(down == InputRouter::Request::ToggleFullscreen, c.k == SDLK_F11);
    }
    heard.clear();
    router.handle(key(SDL_KEYUP, SDLK_ESCAPE));  // its press went to a dialog
    EXPECT_TRUE(heard.empty());
}

TEST_F(DesktopInput, LosingTheWindowRunsTheBackgroundHookOnceAndCancelsTouches) {
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    router.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    router.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    router.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(app.background, 1);
    EXPECT_TRUE(router.inBackground());
    EXPECT_EQ(heard, (std::vector<std::string>{"down0@10,10", "down1@512,384", "cancel0@10,10", "cancel1@512,384"}));
    heard.clear();
    router.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    router.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(heard.empty()) << "nothing reaches a game in the background";
    router.handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app.foreground, 0) << "restored but still without focus";
    router.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(app.background, 1);
    EXPECT_FALSE(router.inBackground());
    router.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(app.foreground, 1) << "once per return";
}

TEST_F(DesktopInput, WindowRequests) {
    EXPECT_EQ(router.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED)), InputRouter::Request::Resized);
    EXPECT_EQ(router.handle(window(SDL_WINDOWEVENT_EXPOSED)), InputRouter::Request::Redraw);
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_EQ(router.handle(q), InputRouter::Request::Quit);
}

}  // namespace
