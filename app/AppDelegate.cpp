/*
 * Starts the game, pauses and resumes it with the application, and passes requests on to the host.
 * Launch obtains a view, turns the window's shape into the shared isIphone5 and iphonePos, fixes
 * the design resolution and only then builds the splash scene, because Screen::init and cornerX
 * read those globals. Going to the background calls the running screen's hook before animation and
 * sound stop.
 */
#include "app/AppDelegate.h"

#include <utility>

#include "app/GameState.h"
#include "app/Host.h"
#include "app/Navigation.h"
#include "app/Screen.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {
AppDelegate* nativeMain() {
    logText("main");
    static AppDelegate* app = new AppDelegate();  // lives as long as the process
    return app;
}
}  // namespace playroom

void AppDelegate::initGLContextAttrs() { Application::setGLContextAttrs({8, 8, 8, 8, 24, 8}); }

namespace {
// Only exact sizes match. A square window is looked up in the portrait table, which holds no
// square, and gives false.
bool isKnownPhoneSize(int w, int h) {
    static const std::pair<int, int> landscape[] = {{480, 320}, {960, 640}, {1920, 320}, {568, 320},
                                                    {1136, 640}, {2436, 1125}, {1334, 750}, {2688, 1242}};
    static const std::pair<int, int> portrait[] = {{320, 480}, {640, 960}, {320, 568}, {640, 1136},
                                                   {1125, 2436}, {750, 1334}, {1242, 2688}};
    if (w > h) {
        for (auto& s : landscape)
            if (s.first == w && s.second == h) return true;
    } else {
        for (auto& s : portrait)
            if (s.first == w && s.second == h) return true;
    }
    return false;
}
}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        view = GLView::create("SampleProject");
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    Size frame = view->getFrameSize();
    log("%f , %f", static_cast<double>(frame.width), static_cast<double>(frame.height));
    if (isKnownPhoneSize(static_cast<int>(frame.width), static_cast<int>(frame.height))) isIphone5 = true;
    log("Iphone5 is %d", isIphone5 ? 1 : 0);

    // Wide when the short side is at most 0.7 of the long side.
    float ratio = frame.width > frame.height ? frame.height / frame.width : frame.width / frame.height;
    // The ratio alone settles the final value: 640 / 1136 is about 0.56 and wide, 768 / 1024 is
    // 0.75 and not.
    isIphone5 = !(ratio > 0.7f);
    if (isIphone5) iphonePos = 167;

    // The longer side becomes 1024 and the shorter 768; a square window gets 1024 both ways. With
    // ExactFit a 1136 x 640 window stretches x by about 1.11 and shrinks y to about 0.83.
    float designW = frame.width < frame.height ? 768.f : 1024.f;
    float designH = frame.width > frame.height ? 768.f : 1024.f;
    view->setDesignResolutionSize(designW, designH, ResolutionPolicy::ExactFit);

    director->runWithScene(playroom::createScreenScene("Splash_Screen"));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // The app may never come back from the background: the work is kept now.
    if (playroom::Screen* screen = playroom::Screen::running()) screen->appGoesAway();
    Director::getInstance()->stopAnimation();
    Audio::pauseBackgroundMusic();
    Audio::pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    Audio::resumeBackgroundMusic();
    Audio::resumeAllEffects();
}

namespace {
// Looks the host method up and calls it; a host without it makes this a no-op.
void callHost(const char* method, const char* diagnostic) {
    playroom::Host* h = playroom::host();
    // The diagnostic is logged only after the host has reported the method as present.
    if (!h || !h->callStaticVoid(method)) return;
    logText(diagnostic);
}
}  // namespace

// The first string must match the host's method name exactly; the second is log text.
void AppDelegate::MoreApps() { callHost("moreApps", "MoreApps"); }
void AppDelegate::ShowFullAd() { callHost("showFullAd", "ShowFullAd"); }
// The share and the save write the same diagnostic line.
void AppDelegate::ShowShareDailog() { callHost("ShowShareDailog", "ShareImage"); }
void AppDelegate::SaveImageToAlbum() { callHost("SaveImageToAlbum", "ShareImage"); }
void AppDelegate::ExitPopUp() { callHost("FinishApp", "ExitPopUp"); }
