// How SDL events reach the finger table: window units and normalised touch
// positions become pixels, only the left button and real touch fingers
// play, SDL keys become the game's, F11 and the window's own requests are
// answered, and which window events take the game away. What the table
// makes of them is tests/common/test_fingers.cpp's.
#include <SDL_events.h>

#include <string>
#include <vector>

#include "platform/desktop/InputRouter.h"
#include "tests/support/InputTest.h"

using playroom::desktop::InputRouter;

namespace {

// SDL_Event is a union, and motion and button events lay out their fields differently, so the
// position must be written through the member that matches the type. The device id tells a real
// mouse from the copies SDL makes of touches.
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

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. The id is an
// arbitrary number, which the router must turn into a small one.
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

// SDL reports focus, minimising and resizing under one event type, with the actual change in a
// field of its own.
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class DesktopInput : public InputTest {
protected:
    InputRouter router{app};
    void SetUp() override {
        InputTest::SetUp();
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
    EXPECT_EQ(heard, (Lines{"down0@200,100", "move0@220,120", "up0@240,140"}));
}

TEST_F(DesktopInput, TouchFingersAreFingersOfTheirOwnAndNotAlsoMouseClicks) {
    router.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    router.handle(finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    // SDL's copies of the touch as mouse events
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 256, 384, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    router.handle(mouse(SDL_MOUSEMOTION, 256, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    router.handle(mouse(SDL_MOUSEBUTTONUP, 256, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    router.handle(finger(SDL_FINGERMOTION, 42, 0.75f, 0.25f));
    router.handle(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    router.handle(finger(SDL_FINGERUP, 42, 0.75f, 0.25f));
    EXPECT_EQ(heard, (Lines{"down1@256,384", "down2@768,384", "move2@768,192", "up1@256,384", "up2@768,192"}));
    EXPECT_EQ(router.fingersDown(), 0);
}

TEST_F(DesktopInput, EscapeAndTheBackKeyAreBackEnterIsReturnF11IsFullScreen) {
    struct Case {
        SDL_Keycode k;
        Lines expect;
    } cases[] = {{SDLK_ESCAPE, {"press back", "release back"}},
                 {SDLK_AC_BACK, {"press back", "release back"}},
                 {SDLK_RETURN, {"press return", "release return"}},
                 {SDLK_KP_ENTER, {"press return", "release return"}},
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
    // Keys pair by SDL key: one Back key's release is not another's.
    heard.clear();
    router.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    router.handle(key(SDL_KEYUP, SDLK_AC_BACK));
    router.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_EQ(heard, (Lines{"press back", "release back"}));
}

TEST_F(DesktopInput, WhichWindowEventsTakeTheGameAway) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        Lines expect;  // with "away" or "here" after each event
    } cases[] = {
        {"unfocused, then minimised, restored while still unfocused, focused twice",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED),
          window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"background", "away", "away", "away", "foreground", "here", "here"}},
        {"minimised, then maximised",
         {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_MAXIMIZED)},
         {"background", "away", "foreground", "here"}},
        {"hidden, then shown", {window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)},
         {"background", "away", "foreground", "here"}},
        {"the app sent to the background counts as hidden",
         {plain(SDL_APP_WILLENTERBACKGROUND), window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_HIDDEN),
          plain(SDL_APP_DIDENTERFOREGROUND)},
         {"background", "away", "foreground", "here", "background", "away", "foreground", "here"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        for (const SDL_Event& e : c.events) {
            EXPECT_EQ(router.handle(e), InputRouter::Request::None) << c.what;
            heard.push_back(router.inBackground() ? "away" : "here");
        }
        EXPECT_EQ(heard, c.expect) << c.what;
    }
}

TEST_F(DesktopInput, LosingTheWindowLetsGoOfWhatIsDownButNotOfF11) {
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    router.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    router.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(heard, (Lines{"down0@10,10", "down1@512,384", "cancel0@10,10", "cancel1@512,384", "background"}));
    EXPECT_EQ(router.fingersDown(), 0);
    EXPECT_EQ(router.handle(key(SDL_KEYDOWN, SDLK_F11)), InputRouter::Request::ToggleFullscreen);
}

TEST_F(DesktopInput, WindowRequests) {
    EXPECT_EQ(router.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED)), InputRouter::Request::Resized);
    EXPECT_EQ(router.handle(window(SDL_WINDOWEVENT_EXPOSED)), InputRouter::Request::Redraw);
    EXPECT_EQ(router.handle(window(SDL_WINDOWEVENT_CLOSE)), InputRouter::Request::CloseAsked);
    EXPECT_EQ(router.handle(plain(SDL_QUIT)), InputRouter::Request::Quit);
}

}  // namespace
