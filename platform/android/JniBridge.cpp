// The library's side of the host activity: loading, the natives it calls and
// the banner callback. Everything here runs on the thread the activity calls
// from (the GL thread, attached by the JVM).
#include <cmath>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "app/HostHelper.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/android/JniExports.h"
#include "platform/android/JniHost.h"
#include "platform/common/Launch.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif
#ifdef PLAYROOM_ANDROID_GL
#include "platform/gl/GlRenderer.h"
#endif

using namespace engine;

namespace {

// The launch hook has run once the director has a scene; the activity may
// report lifecycle, keys and touches before its surface exists.
bool launched() { return Director::getInstance()->getRunningScene() != nullptr; }

// A Java string as modified UTF-8; nothing for null (or if the VM is out of memory).
std::optional<std::string> text(JNIEnv* env, jstring s) {
    if (!s) return std::nullopt;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();  // OutOfMemoryError: the caller goes on without the text
        return std::nullopt;
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

#ifdef PLAYROOM_ANDROID_GL
// Draws into the surface's GL ES 2 context, current on the calling (GL) thread.
// The director holds the renderer once it has been made.
void useSurface(int width, int height) {
    Director* director = Director::getInstance();
    if (auto* renderer = dynamic_cast<playroom::gl::GlRenderer*>(director->getRenderer())) {
        renderer->setDrawableSize(width, height);
        return;
    }
    auto* renderer = new playroom::gl::GlRenderer(width, height);
    if (renderer->ok()) {
        director->setRenderer(renderer);
    } else {
        log("no GL renderer: %s", renderer->error().c_str());
        delete renderer;
    }
}
#endif

// The host the game calls while the library is loaded.
playroom::android::JniHost& bridgeHost() {
    static playroom::android::JniHost host;
    return host;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    playroom::android::cacheJavaVM(vm);
#ifdef __ANDROID__
    setLogSink([](const std::string& line) { __android_log_write(ANDROID_LOG_DEBUG, "main", line.c_str()); });
#endif
    playroom::setHost(&bridgeHost());
    playroom::nativeMain();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    if (playroom::host() == &bridgeHost()) playroom::setHost(nullptr);
    playroom::android::cacheJavaVM(nullptr);
}

JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_BannerAdLoaded(JNIEnv* env, jclass, jstring value) {
    std::optional<std::string> v = text(env, value);
    BannerAdLoaded(v ? v->c_str() : nullptr);
}

JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeSetDirectories(JNIEnv* env, jclass,
                                                                              jstring assetDir,
                                                                              jstring writableDir) {
    if (auto dir = text(env, assetDir)) FileUtils::setAssetDir(*dir);
    if (auto dir = text(env, writableDir)) FileUtils::setWritableDir(*dir);
}

JNIEXPORT jintArray JNICALL Java_app_playroom_PlayroomActivity_nativeGLContextAttrs(JNIEnv* env, jclass) {
    GLContextAttrs a = playroom::common::contextAttributes(Application::getInstance());
    const jint bits[] = {a.red, a.green, a.blue, a.alpha, a.depth, a.stencil};
    jintArray out = env->NewIntArray(6);
    if (out) env->SetIntArrayRegion(out, 0, 6, bits);
    return out;  // null with OutOfMemoryError pending, which the caller sees
}

JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                              jint height) {
    if (width <= 0 || height <= 0) return;
#ifdef PLAYROOM_ANDROID_GL
    useSurface(width, height);
#endif
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    if (!launched()) playroom::common::launchInView(Application::getInstance(), {width, height});
}

JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeDrawFrame(JNIEnv*, jclass, jfloat seconds) {
    if (!launched() || !std::isfinite(seconds) || seconds < 0) return;
    Director::getInstance()->mainLoop(seconds);
}

JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeTouch(JNIEnv*, jclass, jint phase, jint finger,
                                                                     jfloat x, jfloat y) {
    static constexpr EventDispatcher::TouchPhase phases[] = {
        EventDispatcher::TouchPhase::Began, EventDispatcher::TouchPhase::Moved, EventDispatcher::TouchPhase::Ended,
        EventDispatcher::TouchPhase::Cancelled};
    if (!launched() || phase < 0 || phase > 3 || !std::isfinite(x) || !std::isfinite(y)) return;
    EventDispatcher::get().dispatchTouch(phases[phase], finger, {x, y});
}

JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeOnPause(JNIEnv*, jclass) {
    if (launched()) Application::getInstance()->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeOnResume(JNIEnv*, jclass) {
    if (launched()) Application::getInstance()->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_app_playroom_PlayroomActivity_nativeOnBackPressed(JNIEnv*, jclass) {
    if (!launched()) return;
    EventDispatcher::get().dispatchKey(KeyCode::Back, true);
    EventDispatcher::get().dispatchKey(KeyCode::Back, false);
}

}  // extern "C"
