// The pattern every screen follows: a layer alone in its scene that places
// pictures, claims single touches, hears the back key and leaves by
// replacing the running scene. Shared press feedback, the hit test and the
// way back to the screen above live here once.
#pragma once

#include <functional>
#include <string>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace playroom {

// Window size against the 1024 x 768 basis (both 1 with the design resolution in force).
float fitX();
float fitY();
// ((fitX + fitY) / 2) * factor, formed in double precision and rounded to float.
float pulseScale(double factor);
// x of a corner button: 60 - iphonePos.
inline float cornerX() { return 60.f - static_cast<float>(iphonePos); }

extern const char* const kFontFile;           // "MyFont_1.TTF"
extern const engine::Color4B kTextPink;      // (254, 33, 134, 255)
extern const char* const kClickSound;        // "Button_Clik.mp3"

class Screen : public engine::Layer {
public:
    engine::Vec2 touchPoint;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;

    void setTouchOn();
    void setTouchOff();
    // The app goes to the background or closes while this screen runs: a
    // last chance to keep the child's work.
    virtual void appGoesAway() {}
    // The screen of the running scene, if any.
    static Screen* running();

    // What the hit test makes of a node that has nothing to aim at.
    enum class HitRule {
        Box,           // the bounding box alone decides
        SizelessHits,  // no content size (its picture is missing): hit anywhere, so
                       // a child is never left without a way on
        ShrunkMisses,  // scaled to 0 on either axis (a piece placed or not brought out
                       // yet): never hit, though its empty box still holds its position
    };
    // Whether `p`, in the node's parent's space, lies in the node's bounding
    // box (scale and rotation included, edges included). Visibility plays no
    // part; a null node is never hit.
    static bool hits(const engine::Node* node, engine::Vec2 p, HitRule rule = HitRule::Box);

protected:
    Screen() = default;

    // The common frame: layer set-up, content, wide-screen adjustment, then
    // the swallowing touch listener and the key listener.
    bool init() final;
    // The screen's own pictures, labels and actions; false fails creation.
    virtual bool initContent() = 0;
    // Called after the content when isIphone5 is set.
    virtual void applyWideScreen() {}

    // Touch hooks; touchPoint already holds the converted point when they run.
    virtual bool touchBegan(engine::Touch* touch);
    virtual void touchMoved(engine::Touch* touch);
    virtual void touchEnded(engine::Touch* touch);
    // By default the back key leaves for the screen above (leaveByBackKey).
    virtual void keyReleased(engine::KeyCode key);

    // Converts a touch (view coordinates) into this layer's space.
    engine::Vec2 toLocal(engine::Touch* touch) const;
    static void logPoint(engine::Vec2 p);

    // Picture helpers. addFullScreen: window centre, scaled fitX x fitY.
    engine::Sprite* addSprite(const std::string& file, engine::Vec2 pos, float sx, float sy, int z);
    engine::Sprite* addFullScreen(const std::string& file, int z = 0);
    engine::Label* addLabel(const std::string& text, float size, engine::Vec2 pos, engine::Color4B color, int z);

    // Corner-button press: click, pulse to pulseScale(1.12) and back to
    // fitX x fitY in 0.2 s each, then `then` once 0.5 s later.
    void pressCornerButton(engine::Node* button, std::function<void()> then, const std::string& key = "corner");
    // Whether the touch being handled is on `node`, one of this layer's own children.
    bool isTouchOn(const engine::Node* node, HitRule rule = HitRule::Box) const { return hits(node, touchPoint, rule); }
    // Title wiggle: twice -5, 0, 5, 0 degrees at 0.1 s each; stop all sounds; title sound.
    void wiggleTitle(engine::Node* title);
    // Home button: to the screen above (backTarget of this class) with the home fade.
    void goHome();
    // Back key: stop all sounds, click, replace at once by the screen above;
    // nothing where there is none.
    void leaveByBackKey();
    // Squeezes the layer about the window centre.
    void squeeze(float sx, float sy = 1.f) { setScale(sx, sy); }

private:
    engine::EventListenerKeyboard* keyListener_ = nullptr;
};

}  // namespace playroom
