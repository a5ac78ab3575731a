#include "engine/Director.h"

#include <algorithm>
#include <limits>

#include "engine/Action.h"
#include "engine/BackgroundWork.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
constexpr double kBusyPollSeconds = 0.05;

GLView::Factory& factory() {
    static GLView::Factory f;
    return f;
}
}  // namespace

void GLView::setFactory(Factory f) { factory() = std::move(f); }

GLView* GLView::create(const std::string& name) {
    if (factory()) return factory()(name);
    return new GLView(name, {1024, 768});
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy) { design_ = {w, h}; }

Director* Director::getInstance() {
    static Director d;
    return &d;
}

void Director::setOpenGLView(GLView* v) { view_ = v; }

Size Director::getWinSize() const {
    if (!view_) return {1024, 768};
    return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
}

Vec2 Director::convertToGL(Vec2 p) const {
    if (!view_) return {p.x, getWinSize().height - p.y};
    Size f = view_->getFrameSize();
    return {p.x / view_->getScaleX(), (f.height - p.y) / view_->getScaleY()};
}

Vec2 Director::convertToUI(Vec2 w) const {
    if (!view_) return {w.x, getWinSize().height - w.y};
    Size f = view_->getFrameSize();
    return {w.x * view_->getScaleX(), f.height - w.y * view_->getScaleY()};
}

void Director::runWithScene(Scene* s) {
    if (running_) {
        replaceScene(s);
        return;
    }
    if (!s) return;
    s->retain();
    running_ = s;
    trace("scene", s->screenName() + " cut");
    s->onEnter();
    dirty_ = true;
}

void Director::replaceScene(Scene* s, Transition t) {
    if (!s) return;
    if (!running_) {
        runWithScene(s);
        return;
    }
    if (transitionActive_) finishTransition();
    Scene* old = running_;
    s->retain();
    running_ = s;
    if (t.duration > 0) trace("scene", s->screenName() + " fade " + format("%g", static_cast<double>(t.duration)));
    else trace("scene", s->screenName() + " cut");
    old->onExit();
    old->setStopped(true);
    EventDispatcher::get().resetTouches();
    s->onEnter();
    if (t.duration > 0) {
        outgoing_ = old;
        transition_ = t;
        transitionActive_ = true;
        transitionFirstTick_ = true;
        transitionElapsed_ = 0;
    } else {
        old->cleanup();
        old->autorelease();
    }
    dirty_ = true;
}

float Director::getTransitionProgress() const {
    if (!transitionActive_ || transition_.duration <= 0) return 1.f;
    double p = transitionElapsed_ / transition_.duration;
    return static_cast<float>(p > 1 ? 1 : p);
}

void Director::finishTransition() {
    if (!transitionActive_) return;
    transitionActive_ = false;
    if (outgoing_) {
        outgoing_->cleanup();
        outgoing_->autorelease();
        outgoing_ = nullptr;
    }
    dirty_ = true;
}

void Director::mainLoop(float dt) {
    clock_ += dt;
    // Finished file work reports in before anything else of the frame, also in the background.
    BackgroundWork::deliverFinished();
    if (!animating_) return;
    ++frames_;
    Scheduler::get().stepTimers(dt);
    ActionManager::get().step(dt);
    Scheduler::get().stepUpdates(dt);
    if (transitionActive_) {
        if (transitionFirstTick_) transitionFirstTick_ = false;
        else transitionElapsed_ += dt;
        dirty_ = true;
        if (transitionElapsed_ + 1e-6 >= transition_.duration) finishTransition();
    }
    if (renderer_) renderer_->drawFrame();
    ReleasePool::drain();
}

double Director::secondsToNextFrameWork() const {
    if (!animating_) return std::numeric_limits<double>::infinity();
    if (transitionActive_ || ActionManager::get().hasActionsToStep()) return 0;
    // A file being written will want its completion run soon.
    if (BackgroundWork::busy()) return std::min(Scheduler::get().secondsToNextCall(), kBusyPollSeconds);
    return Scheduler::get().secondsToNextCall();
}

void Director::reset() {
    if (transitionActive_) finishTransition();
    if (running_) {
        running_->onExit();
        running_->release();
        running_ = nullptr;
    }
    ReleasePool::drain();
    ActionManager::get().clear();
    Scheduler::get().clear();
    EventDispatcher::get().clear();
    ReleasePool::drain();
    animating_ = true;
    clock_ = 0;
    frames_ = 0;
}

}  // namespace engine
