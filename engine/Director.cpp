/*
 * Holds the running scene, maps design units to window pixels, and steps and draws each frame.
 * GLView derives one design-to-pixel map from the frame size, the design size and the frame it was
 * laid out on; drawing, input conversion and the picture scale all read that map. A replaced scene
 * stays retained while a transition runs, then goes to the release pool. mainLoop steps timers,
 * actions and updates in that order, then decides whether to draw, so changes made by the steps
 * show in the same frame.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Action.h"
#include "engine/BackgroundWork.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"

namespace engine {

namespace {
constexpr double kBusyPollSeconds = 0.05;

// A function-local static, so a factory set during another file's static initialisation finds it
// already built.
GLView::Factory& factory() {
    static GLView::Factory f;
    return f;
}
int& fixedPictureScale() {
    static int s = 0;
    return s;
}
}  // namespace

void GLView::setFactory(Factory f) { factory() = std::move(f); }

GLView* GLView::create(const std::string& name) {
    if (factory()) return factory()(name);
    return new GLView(name, {1024, 768});
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    design_ = {w, h};
    layout_ = frame_;
    applyPictureScale();
}

// layout_ stays as it was, so a resize scales the laid-out shape instead of stretching it anew.
void GLView::setFrameSize(Size s) {
    frame_ = s;
    applyPictureScale();
}

int GLView::pictureScale() const {
    if (fixedPictureScale() > 0) return fixedPictureScale();
    // The axis with fewer pixels a unit: the screens squeeze a wide layer to
    // keep its pictures round. A full-screen 1920 x 1080 gets 1.41 there and
    // already shows 1x outlines soft.
    Affine m = designToPixels(frame_);
    // A 1024 x 768 design laid out on 1920 x 1080 has scales 1.875 and 1.406; the smaller still
    // reaches 1.4, giving 2.
    return std::min(std::fabs(m.a), std::fabs(m.d)) >= 1.4f ? 2 : 1;
}

void GLView::fixPictureScale(int scale) { fixedPictureScale() = scale; }

void GLView::applyPictureScale() const {
    // The cache's scale is shared, so a view that is not the director's leaves it alone;
    // setOpenGLView applies it on installation.
    if (Director::getInstance()->getOpenGLView() == this) TextureCache::setPictureScale(pictureScale());
}

Affine GLView::designToPixels(Size target) const {
    Size base = hasDesignResolution() ? design_ : frame_;
    Size shape = hasDesignResolution() ? layout_ : frame_;
    if (base.width <= 0 || base.height <= 0 || shape.width <= 0 || shape.height <= 0) return {};
    // On the layout's own shape s is exactly 1 and the offsets 0: the plain exact-fit stretch.
    float s = std::min(target.width / shape.width, target.height / shape.height);
    float w = shape.width * s, h = shape.height * s;
    // A 1024 x 768 design and layout on 1920 x 1080: s is 1.40625, the picture 1440 x 1080, and tx
    // 240 centres it.
    return {w / base.width, 0, 0, h / base.height, (target.width - w) / 2, (target.height - h) / 2};
}

Rect GLView::visibleDesignRect() const {
    Size base = hasDesignResolution() ? design_ : frame_;
    Size shape = hasDesignResolution() ? layout_ : frame_;
    if (shape.width <= 0 || shape.height <= 0 || frame_.width <= 0 || frame_.height <= 0) return {0, 0, base.width, base.height};
    // How many design areas' widths (heights) the frame holds, at least 1; exactly 1 on the layout's shape.
    float s = std::min(frame_.width / shape.width, frame_.height / shape.height);
    // At least one of kx and ky is 1, up to rounding. In the 1920 x 1080 case above kx is 1.333,
    // so the visible width is 1365.3 units starting at x = -170.7.
    float kx = frame_.width / (shape.width * s), ky = frame_.height / (shape.height * s);
    return {base.width * (1 - kx) / 2, base.height * (1 - ky) / 2, base.width * kx, base.height * ky};
}

Director* Director::getInstance() {
    static Director d;
    return &d;
}

void Director::setOpenGLView(GLView* v) {
    view_ = v;
    if (v) TextureCache::setPictureScale(v->pictureScale());
}

Size Director::getWinSize() const {
    if (!view_) return {1024, 768};
    return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
}

Affine Director::designToPixels(float width, float height) const {
    if (view_) return view_->designToPixels({width, height});
    Size win = getWinSize();
    return {width / win.width, 0, 0, height / win.height, 0, 0};
}

Rect Director::getVisibleRect() const {
    if (view_) return view_->visibleDesignRect();
    Size win = getWinSize();
    return {0, 0, win.width, win.height};
}

Vec2 Director::convertToGL(Vec2 p) const {
    if (!view_) return {p.x, getWinSize().height - p.y};
    Size f = view_->getFrameSize();
    Affine m = view_->designToPixels(f);
    // A degenerate map cannot be inverted; only y is flipped then, without dividing by zero.
    if (m.a == 0 || m.d == 0) return {p.x, f.height - p.y};
    return {(p.x - m.tx) / m.a, (f.height - p.y - m.ty) / m.d};
}

Vec2 Director::convertToUI(Vec2 w) const {
    if (!view_) return {w.x, getWinSize().height - w.y};
    Size f = view_->getFrameSize();
    Affine m = view_->designToPixels(f);
    return {w.x * m.a + m.tx, f.height - (w.y * m.d + m.ty)};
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
    // Only one outgoing scene is held, so a fade still running is completed before its slot is
    // reused.
    if (transitionActive_) finishTransition();
    Scene* old = running_;
    s->retain();
    running_ = s;
    if (t.duration > 0) trace("scene", s->screenName() + " fade " + format("%g", static_cast<double>(t.duration)));
    else trace("scene", s->screenName() + " cut");
    // The old scene exits before the new one enters, and touches are reset between the two.
    old->onExit();
    old->setStopped(true);
    EventDispatcher::get().resetTouches();
    s->onEnter();
    if (t.duration > 0) {
        outgoing_ = old;
        transition_ = t;
        transitionActive_ = true;
        // The first frame adds no time, so the fade starts at progress 0 however long that frame's
        // dt is.
        transitionFirstTick_ = true;
        transitionElapsed_ = 0;
    } else {
        old->cleanup();
        // Gives up the director's reference through the pool, not at once, so a callback of the
        // old scene may have asked for the change.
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
    EventDispatcher& events = EventDispatcher::get();
    Scheduler& scheduler = Scheduler::get();
    // Input since the last frame, or a finger held down, counts as change.
    bool calm = !dirty_ && !transitionActive_ && !events.hasTouchesDown() && events.eventCount() == inputsSeen_;
    // Noted before the steps, so events counted while they run make the next frame count as
    // changed.
    inputsSeen_ = events.eventCount();
    scheduler.stepTimers(dt);
    ActionManager::get().step(dt);
    scheduler.stepUpdates(dt);
    // Compared after all three steps, because a timer or update called in this frame also ends the
    // calm.
    calm = calm && scheduler.callsMade() == callsSeen_ && ActionManager::get().lastStepOnlyAmbient();
    callsSeen_ = scheduler.callsMade();
    if (transitionActive_) {
        if (transitionFirstTick_) transitionFirstTick_ = false;
        else transitionElapsed_ += dt;
        dirty_ = true;
        // The small slack absorbs rounding, so a sum a hair short of the duration does not cost
        // another frame.
        if (transitionElapsed_ + 1e-6 >= transition_.duration) finishTransition();
    }
    onlyAmbient_ = calm && !dirty_;
    // With pacing 0.05 and a last draw at 1.00, a frame at 1.03 is held back and one at 1.05 is
    // drawn.
    paced_ = ambientPacing_ > 0 && onlyAmbient_ && clock_ - lastDrawnClock_ + 1e-6 < ambientPacing_;
    pacedPending_ = paced_;
    if (renderer_ && !paced_) {
        renderer_->drawFrame();
        lastDrawnClock_ = clock_;
    }
    TextureCache::endFrame();
    // Drained last, after drawing, so objects given up during the steps outlive the frame's use of
    // them.
    ReleasePool::drain();
}

// Takes the earliest of several deadlines: a timer due in 0.4 s gives 0.4, but 0.05 while
// background work is busy.
double Director::secondsToNextFrameWork() const {
    if (!animating_) return std::numeric_limits<double>::infinity();
    if (transitionActive_ || ActionManager::get().hasActionsToStep()) return 0;
    double next = Scheduler::get().secondsToNextCall();
    // The last ambient change must reach the window even if nothing moves after it.
    if (pacedPending_) next = std::min(next, std::max(0.0, lastDrawnClock_ + ambientPacing_ - clock_));
    // A file being written will want its completion run soon.
    if (BackgroundWork::busy()) next = std::min(next, kBusyPollSeconds);
    return next;
}

void Director::reset() {
    if (transitionActive_) finishTransition();
    if (running_) {
        running_->onExit();
        running_->release();
        running_ = nullptr;
    }
    // Scenes go while the action manager, scheduler and dispatcher are still filled; the second
    // drain takes whatever clearing those puts in the pool.
    ReleasePool::drain();
    ActionManager::get().clear();
    Scheduler::get().clear();
    EventDispatcher::get().clear();
    ReleasePool::drain();
    animating_ = true;
    clock_ = 0;
    frames_ = 0;
    // Far in the past, so the first frame after a reset is not held back by pacing even with the
    // clock at 0.
    lastDrawnClock_ = -1e9;
    paced_ = onlyAmbient_ = pacedPending_ = false;
}

}  // namespace engine
