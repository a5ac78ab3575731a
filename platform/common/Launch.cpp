#include "platform/common/Launch.h"

#include <cstdio>

#include "app/AppDelegate.h"
#include "app/Host.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"

using namespace engine;

namespace playroom::common {

GLContextAttrs contextAttributes(Application* app) {
    if (app) app->initGLContextAttrs();
    return Application::getGLContextAttrs();
}

void launchInView(Application* app, ViewSize view) {
    // The launch makes its view through the factory: it gets the host's size.
    Size frame{static_cast<float>(view.width), static_cast<float>(view.height)};
    GLView::setFactory([frame](const std::string& name) { return new GLView(name, frame); });
    if (app) app->applicationDidFinishLaunching();
}

AppDelegate* launch(const LaunchParts& parts) {
    FileUtils::setAssetDir(parts.assetDir);
    FileUtils::setWritableDir(parts.dataDir);
    if (parts.filesKnown) parts.filesKnown();
    Random::seed(parts.seed);
    // Before the application exists: its first log line ("main") is traced.
    setTraceSink(parts.trace);
    AppDelegate* app = nativeMain();
    GLContextAttrs attrs = contextAttributes(app);
    ViewSize view = parts.view;
    if (parts.openDisplay && !parts.openDisplay(attrs, view)) return nullptr;
    Audio::setBackend(parts.audio ? parts.audio() : nullptr);
    setHost(parts.host);
    Renderer* renderer = parts.renderer ? parts.renderer(view) : nullptr;
    if (!renderer) {
        Audio::setBackend(nullptr);
        setHost(nullptr);
        return nullptr;
    }
    Director::getInstance()->setRenderer(renderer);
    if (parts.paceAmbientMotion) Director::getInstance()->setAmbientPacing(kAmbientFrameSeconds);
    if (parts.ready) parts.ready();
    launchInView(app, view);
    return app;
}

void shutdown(const ShutdownParts& parts) {
    Director* director = Director::getInstance();
    Audio::setBackend(nullptr);
    if (parts.silenced) parts.silenced();
    if (parts.workFinishesFirst) {
        BackgroundWork::finishAll();
        setHost(nullptr);
    }
    director->setRenderer(nullptr);
    director->reset();
    // What leaving the last screen wrote (a painting) is on the disk before the process ends.
    BackgroundWork::finishAll();
    setHost(nullptr);
}

std::string traceLine(double seconds, const std::string& kind, const std::string& details) {
    return format("%.3f %s %s", seconds, kind.c_str(), details.c_str());
}

TraceSink printedTrace() {
    return [](double t, const std::string& kind, const std::string& details) {
        std::printf("%.3f %s %s\n", t, kind.c_str(), details.c_str());
    };
}

}  // namespace playroom::common
