// The natives the host activity calls, entered through the JVM: the banner
// callback with any string, the surface attributes, launch on the first
// surface, frames, touches, the back key and the lifecycle hooks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/GameState.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "tests/android/Jvm.h"

namespace {

using namespace engine;

// Each native is looked up by name and JNI signature on the host class and called through the JVM,
// so a test covers the registration as well as the body. The helpers for the calls hand the
// native's name to expectNoException right after it returns, which ties a failure to the call that
// caused it.
class JniNatives : public JvmTest {
protected:
    jmethodID method(const char* name, const char* sig) {
        jmethodID id = env->GetStaticMethodID(jvmtest::hostClass(), name, sig);
        // GetStaticMethodID gives null and leaves a NoSuchMethodError pending when the name or the
        // signature does not match. ASSERT_NE cannot be used here because it returns void and this
        // helper returns a value.
        EXPECT_NE(id, nullptr) << name;
        return id;
    }
    void callVoid(const char* name) {
        env->CallStaticVoidMethod(jvmtest::hostClass(), method(name, "()V"));
        jvmtest::expectNoException(name);
    }
    void surfaceChanged(int w, int h) {
        env->CallStaticVoidMethod(jvmtest::hostClass(), method("nativeSurfaceChanged", "(II)V"), w, h);
        jvmtest::expectNoException("nativeSurfaceChanged");
    }
    void drawFrame(float s) {
        env->CallStaticVoidMethod(jvmtest::hostClass(), method("nativeDrawFrame", "(F)V"), s);
        jvmtest::expectNoException("nativeDrawFrame");
    }
    void touch(int phase, int finger, float x, float y) {
        env->CallStaticVoidMethod(jvmtest::hostClass(), method("nativeTouch", "(IIFF)V"), phase, finger, x, y);
        jvmtest::expectNoException("nativeTouch");
    }
    // A running scene with key and touch listeners that write what they hear to the trace.
    void runListeningScene() {
        // The scene comes first because both listeners are registered against it as their node.
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        auto* keys = EventListenerKeyboard::create();
        // Every key except Back is traced as "other", so a wrong key code shows up as a different
        // line instead of passing unnoticed.
        keys->onKeyPressed = [](KeyCode k, Event*) { trace("key", k == KeyCode::Back ? "down back" : "down other"); };
        keys->onKeyReleased = [](KeyCode k, Event*) { trace("key", k == KeyCode::Back ? "up back" : "up other"); };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(keys, scene);
        auto* touches = EventListenerTouchOneByOne::create();
        auto say = [](const char* what, Touch* t) {
            // One decimal place keeps the expected lines exact text: a touch that arrives at y 700
            // is written "700.0".
            trace("touch", format("%s %d %.1f,%.1f", what, t->getId(), static_cast<double>(t->getLocation().x),
                                  static_cast<double>(t->getLocation().y)));
        };
        // Returning true accepts the touch; the touch test expects the moved, ended and cancelled
        // calls to follow for that finger.
        touches->onTouchBegan = [say](Touch* t, Event*) { say("began", t); return true; };
        touches->onTouchMoved = [say](Touch* t, Event*) { say("moved", t); };
        touches->onTouchEnded = [say](Touch* t, Event*) { say("ended", t); };
        touches->onTouchCancelled = [say](Touch* t, Event*) { say("cancelled", t); };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(touches, scene);
        // Cleared last, so that whatever starting the scene wrote is gone and a test can compare
        // the whole trace with its own lines.
        traceLines.clear();
    }
};

TEST_F(JniNatives, BannerAdLoadedFromJavaTakesAnyStringAndNull) {
    // A high surrogate with no low half is not valid UTF-16, but a Java string may hold it.
    // NewString takes raw 16-bit units, so it can be built here.
    const jchar loneSurrogate[] = {0xD800};
    // The length 5 is passed to NewString, so the zero in the middle is part of the string;
    // NewStringUTF would have ended it after "tr".
    const jchar embeddedNul[] = {'t', 'r', 0, 'u', 'e'};
    struct Case {
        const char* name;
        jstring value;
    };
    std::string longText(100000, 'x');
    const Case cases[] = {
        {"true", env->NewStringUTF("true")},
        {"false", env->NewStringUTF("false")},
        {"null", nullptr},
        {"empty", env->NewStringUTF("")},
        {"upper case", env->NewStringUTF("TRUE")},
        {"lone surrogate", env->NewString(loneSurrogate, 1)},
        {"embedded nul", env->NewString(embeddedNul, 5)},
        {"long", env->NewStringUTF(longText.c_str())},
    };
    jmethodID fromJava = method("bannerLoaded", "(Ljava/lang/String;)V");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the comparison below proves exactly one line per call and not
        // one left by an earlier string.
        traceLines.clear();
        env->CallStaticVoidMethod(jvmtest::hostClass(), fromJava, c.value);
        jvmtest::expectNoException("bannerLoaded");
        // All eight cases expect the same line: neither the text nor its absence changes what is
        // logged.
        EXPECT_EQ(traceLines, std::vector<std::string>{"log Banner Ad Loaded"});
        // Local references would otherwise last until control goes back to the JVM, so each string
        // is released once used; the null case has none.
        if (c.value) env->DeleteLocalRef(c.value);
    }
    EXPECT_EQ(totalCalls(), 0);  // nothing more happens on the host's side
}

TEST_F(JniNatives, TheSurfaceAttributesAreTheGamesAsked) {
    auto bits = static_cast<jintArray>(
        env->CallStaticObjectMethod(jvmtest::hostClass(), method("nativeGLContextAttrs", "()[I")));
    jvmtest::expectNoException("nativeGLContextAttrs");
    ASSERT_NE(bits, nullptr);
    // The length is asserted before the copy, since GetIntArrayRegion throws when the range goes
    // past the end of the array.
    ASSERT_EQ(env->GetArrayLength(bits), 6);
    jint got[6] = {};
    env->GetIntArrayRegion(bits, 0, 6, got);
    env->DeleteLocalRef(bits);
    EXPECT_EQ(std::vector<int>(got, got + 6), (std::vector<int>{8, 8, 8, 8, 24, 8}));
}

TEST_F(JniNatives, NothingReachesTheGameBeforeItsSurfaceExists) {
    callVoid("nativeOnResume");
    callVoid("nativeOnPause");
    callVoid("nativeOnBackPressed");
    touch(0, 0, 10, 10);
    // If this frame got through, the count would be 1 and the clock 0.5; both are checked to be
    // still zero.
    drawFrame(0.5f);
    EXPECT_TRUE(traceLines.empty());
    EXPECT_EQ(Director::getInstance()->getFrameCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getClock(), 0.0);
}

// A launch changes process-wide state: the director's view, its running scene and the two
// wide-screen globals. This fixture starts without a view and undoes all of that afterwards.
class JniLaunch : public JniNatives {
protected:
    void SetUp() override {
        JniNatives::SetUp();
        // As on a device: no view until the launch sequence makes one.
        Director::getInstance()->setOpenGLView(nullptr);
    }
    void TearDown() override {
        Director* d = Director::getInstance();
        // The order matters: the director is reset while its view still exists, then the view is
        // deleted, then the pointer is cleared so that nothing later reaches freed memory.
        // Deleting null does nothing, so this also holds when a test failed before a view was
        // made.
        d->reset();
        delete d->getOpenGLView();
        d->setOpenGLView(nullptr);
        // These are shared by the whole process. A launch at 1280 x 720 leaves isIphone5 true and
        // iphonePos at 167, which a later test would inherit.
        GLView::setFactory({});
        isIphone5 = false;
        iphonePos = 0;
        JniNatives::TearDown();
    }
};

TEST_F(JniLaunch, TheFirstSurfaceLaunchesTheGameAtItsSize) {
    surfaceChanged(0, 0);  // not a size yet
    // A zero size must not count as the first surface, or the real size that follows would no
    // longer launch the game.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    surfaceChanged(1280, 720);
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    ASSERT_GE(traceLines.size(), 3u);
    EXPECT_EQ(traceLines[0], "log 1280.000000 , 720.000000");
    // This logged flag is 0 although the global isIphone5 is true further down: they are two
    // separate values.
    EXPECT_EQ(traceLines[1], "log Iphone5 is 0");
    EXPECT_EQ(std::count(traceLines.begin(), traceLines.end(), "scene Splash_Screen cut"), 1);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(iphonePos, 167);
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "SampleProject");
    // The window size is the design area and not the frame: a 1280 x 720 surface still gives 1024
    // x 768.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1024, 768));

    // A later size (the surface was made again) only reaches the view.
    surfaceChanged(1920, 1080);
    // Still one splash line in the whole trace, so the second size did not launch the game again.
    EXPECT_EQ(std::count(traceLines.begin(), traceLines.end(), "scene Splash_Screen cut"), 1);
    EXPECT_EQ(std::count(traceLines.begin(), traceLines.end(), "log 1920.000000 , 1080.000000"), 0);
    EXPECT_EQ(view->getFrameSize(), Size(1920, 1080));
}

TEST_F(JniNatives, FramesStepTheGameAndNonsenseFramesAreDropped) {
    runListeningScene();
    drawFrame(0.25f);
    // Of four frames only the first may count. Let through, -1 would take the clock from 0.25 to
    // -0.75, and a NaN or an infinity added to it would never leave it again.
    drawFrame(-1.f);
    drawFrame(std::numeric_limits<float>::quiet_NaN());
    drawFrame(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Director::getInstance()->getFrameCount(), 1u);
    EXPECT_NEAR(Director::getInstance()->getClock(), 0.25, 1e-6);
}

TEST_F(JniNatives, TouchesArriveInViewPixelsWithTheirPhases) {
    runListeningScene();  // 1024 x 768 view, design the same
    // Android's y runs down and the engine's runs up: 68 becomes 768 - 68 = 700, and 168 becomes
    // 600. Phases 0, 1, 2 and 3 arrive as began, moved, ended and cancelled.
    touch(0, 2, 100, 68);
    touch(1, 2, 200, 168);
    touch(2, 2, 200, 168);
    touch(0, 1, 512, 384);
    touch(3, 1, 512, 384);
    touch(7, 1, 5, 5);  // no such phase
    touch(-1, 1, 5, 5);
    // The phase is valid here; the coordinate alone makes this touch drop.
    touch(0, 1, std::numeric_limits<float>::quiet_NaN(), 5);
    EXPECT_EQ(traceLines, (std::vector<std::string>{"touch began 2 100.0,700.0", "touch moved 2 200.0,600.0",
                                                    "touch ended 2 200.0,600.0", "touch began 1 512.0,384.0",
                                                    "touch cancelled 1 512.0,384.0"}));
}

TEST_F(JniNatives, TheBackKeyIsPressedAndReleased) {
    runListeningScene();
    // One call from the activity has to produce both halves of a key press, down before up.
    callVoid("nativeOnBackPressed");
    EXPECT_EQ(traceLines, (std::vector<std::string>{"key down back", "key up back"}));
}

TEST_F(JniNatives, PauseAndResumeRunTheBackgroundAndForegroundHooks) {
    runListeningScene();
    callVoid("nativeOnPause");
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    // While paused, a frame with a valid length is ignored too, so the count stays at zero.
    drawFrame(1.f / 60);
    EXPECT_EQ(Director::getInstance()->getFrameCount(), 0u);
    callVoid("nativeOnResume");
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(traceLines, (std::vector<std::string>{"sound pauseall", "sound resumeall"}));
}

TEST_F(JniNatives, TheDirectoriesComeFromTheActivity) {
    // The writable directory is process-wide, so the old one is kept and put back at the end for
    // the tests that follow.
    std::string before = FileUtils::writableDir();
    jstring assets = env->NewStringUTF("/data/app/assets");
    jstring files = env->NewStringUTF("/data/user/0/app.playroom/files");
    jmethodID set = method("nativeSetDirectories", "(Ljava/lang/String;Ljava/lang/String;)V");
    env->CallStaticVoidMethod(jvmtest::hostClass(), set, assets, files);
    jvmtest::expectNoException("nativeSetDirectories");
    EXPECT_EQ(FileUtils::assetDir(), "/data/app/assets");
    EXPECT_EQ(FileUtils::writableDir(), "/data/user/0/app.playroom/files");
    // A null leaves that directory as it was.
    env->CallStaticVoidMethod(jvmtest::hostClass(), set, nullptr, nullptr);
    jvmtest::expectNoException("nativeSetDirectories");
    EXPECT_EQ(FileUtils::assetDir(), "/data/app/assets");
    EXPECT_EQ(FileUtils::writableDir(), "/data/user/0/app.playroom/files");
    env->DeleteLocalRef(assets);
    env->DeleteLocalRef(files);
    FileUtils::setWritableDir(before);
}

}  // namespace
