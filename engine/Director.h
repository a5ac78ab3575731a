// The director: the running scene, scene changes and transitions, the view
// (window size and design resolution), the frame loop and the clock.
#pragma once

#include <functional>
#include <string>

#include "engine/Types.h"

namespace engine {

class Scene;
class Renderer;

enum class ResolutionPolicy { ExactFit };

// The platform's view: the window (frame) size in pixels and the design area stretched onto it.
class GLView {
public:
    using Factory = std::function<GLView*(const std::string& name)>;
    static void setFactory(Factory f);
    // Makes a view through the platform's factory (a plain one if none is installed).
    static GLView* create(const std::string& name);

    explicit GLView(std::string name, Size frame) : name_(std::move(name)), frame_(frame) {}
    virtual ~GLView() = default;
    const std::string& getName() const { return name_; }
    Size getFrameSize() const { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy p);
    Size getDesignResolutionSize() const { return design_; }
    bool hasDesignResolution() const { return design_.width > 0 && design_.height > 0; }
    float getScaleX() const { return hasDesignResolution() ? frame_.width / design_.width : 1.f; }
    float getScaleY() const { return hasDesignResolution() ? frame_.height / design_.height : 1.f; }

private:
    std::string name_;
    Size frame_;
    Size design_;
};

struct Transition {
    float duration = 0;     // 0: replace at once
    Color3B color = Color3B::white();
    static Transition cut() { return {}; }
    static Transition fade(float seconds, Color3B c = Color3B::white()) { return {seconds, c}; }
};

class Director {
public:
    static Director* getInstance();

    GLView* getOpenGLView() const { return view_; }
    void setOpenGLView(GLView* v);
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    void runWithScene(Scene* s);
    void replaceScene(Scene* s, Transition t = Transition::cut());
    Scene* getRunningScene() const { return running_; }
    // The scene being faded out while a transition runs, else null.
    Scene* getOutgoingScene() const { return outgoing_; }
    bool isInTransition() const { return transitionActive_; }
    // 0..1 over the transition: first half the old scene fades to the colour, then the new one appears.
    float getTransitionProgress() const;
    Color3B getTransitionColor() const { return transition_.color; }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame: timers, actions, per-frame updates, transition, draw, release pool.
    void mainLoop(float dt);
    // Seconds since start, as the trace shows them.
    double getClock() const { return clock_; }
    void advanceClock(double dt) { clock_ += dt; }
    unsigned long long getFrameCount() const { return frames_; }

    // View (pixels, origin top left) to world (design units, origin bottom left) and back.
    Vec2 convertToGL(Vec2 view) const;
    Vec2 convertToUI(Vec2 world) const;

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }

    // Drops every scene, timer, action and listener (tests, shutdown).
    void reset();

    // Asks for the next frame to be drawn even if it looks unchanged (a
    // window uncovered or resized); the renderer takes the request.
    void markDirty() { dirty_ = true; }
    bool consumeDirty() { bool d = dirty_; dirty_ = false; return d; }

    // Seconds of frame time the loop may wait before the next frame has
    // anything to do: 0 while a transition, an action or a per-frame update
    // runs (every frame counts), the time to the next timer otherwise,
    // infinity when nothing is pending (or the director is stopped), and no
    // later than when a frame held back by ambient pacing is due. Input
    // may come sooner.
    double secondsToNextFrameWork() const;

    // Ambient pacing: while only ambient actions move (no finger down, no
    // input, timer, per-frame update, transition or redraw request), a
    // frame is drawn only when `seconds` of clock have passed since the last
    // one drawn; the frames between still step. 0 (the default) draws every frame.
    void setAmbientPacing(double seconds) { ambientPacing_ = seconds; }
    double getAmbientPacing() const { return ambientPacing_; }
    // The last mainLoop() left its frame undrawn for pacing: the window still
    // shows an earlier one, which is all right.
    bool lastFramePaced() const { return paced_; }
    // The last frame changed through ambient motion alone (or not at all).
    bool lastFrameOnlyAmbient() const { return onlyAmbient_; }

private:
    Director() = default;
    void finishTransition();
    GLView* view_ = nullptr;
    Scene* running_ = nullptr;    // retained
    Scene* outgoing_ = nullptr;   // retained while fading out
    Transition transition_;
    bool transitionActive_ = false;
    bool transitionFirstTick_ = true;
    double transitionElapsed_ = 0;
    bool stats_ = false;
    bool animating_ = true;
    bool dirty_ = true;
    double interval_ = 1.0 / 60;
    double clock_ = 0;
    unsigned long long frames_ = 0;
    double ambientPacing_ = 0;
    double lastDrawnClock_ = -1e9;
    unsigned long long inputsSeen_ = 0, callsSeen_ = 0;
    bool paced_ = false, onlyAmbient_ = false;
    bool pacedPending_ = false;  // a paced frame is still to be drawn
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
