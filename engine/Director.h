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

// The platform's view: the window (frame) size in pixels and the design area
// on it. The design area is stretched onto the frame the view has when the
// design resolution is set (exact fit: the layout, and the screens' wide-screen
// choice, are made for that shape). A frame that changes shape later (a
// resized window, full screen) shows that same shape scaled uniformly to fit
// and centred; what the scene draws beyond the design area fills the rest.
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
    void setFrameSize(Size s);
    // Also fixes the shape the design area is stretched to: the frame's now.
    void setDesignResolutionSize(float w, float h, ResolutionPolicy p);
    Size getDesignResolutionSize() const { return design_; }
    bool hasDesignResolution() const { return design_.width > 0 && design_.height > 0; }
    // The frame the design area was laid out on.
    Size getLayoutFrameSize() const { return layout_; }

    // Design units to a target of `target` pixels, both y up from the bottom
    // left. The target is the frame, or a drawable of the frame's shape at
    // another size (a reduced copy). Drawing and input both use this one map.
    Affine designToPixels(Size target) const;
    // The part of the design plane the frame shows (the design area and, on
    // a frame wider or taller than the layout, the room beside it).
    Rect visibleDesignRect() const;

    // The picture set the frame needs: 2 where a design unit covers about
    // 1.5 pixels or more (1.4: a 1920 x 1080 full screen), else 1. Applied to the texture cache whenever the
    // frame or the design area changes; a fixed set (1 or 2; 0: by the
    // frame) is for comparing the two.
    int pictureScale() const;
    static void fixPictureScale(int scale);

private:
    void applyPictureScale() const;
    std::string name_;
    Size frame_;
    Size design_;
    Size layout_;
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
    // Design units to a drawable of `width` x `height` pixels (y up): what
    // renderers draw with, the same map the conversions above invert.
    Affine designToPixels(float width, float height) const;
    // What the window shows of the design plane, in design units (the design
    // area itself while the window has the shape it was laid out for).
    Rect getVisibleRect() const;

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
