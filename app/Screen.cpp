#include "app/Screen.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

const char* const kFontFile = "MyFont_1.TTF";
const Color4B kTextPink{254, 33, 134, 255};
const char* const kClickSound = "Button_Clik.mp3";

// A landscape window 2048 wide gives 2; an upright one 768 wide gives 1. A square window is
// measured against 1024 here and in fitY.
float fitX() {
    Size s = Director::getInstance()->getWinSize();
    return s.width / (s.width < s.height ? 768.f : 1024.f);
}

float fitY() {
    Size s = Director::getInstance()->getWinSize();
    return s.height / (s.width > s.height ? 768.f : 1024.f);
}

// With fitX 1.5, fitY 1 and factor 1.12 the result is 1.25 * 1.12 = 1.4.
float pulseScale(double factor) {
    return static_cast<float>((static_cast<double>(fitX()) + static_cast<double>(fitY())) / 2.0 * factor);
}

bool Screen::init() {
    if (!Layer::init()) return false;
    // No listener exists yet while the content is built, so setTouchOff() called from
    // initContent() has no effect; the null checks in setTouchOn() and setTouchOff() cover that
    // time.
    if (!initContent()) return false;
    if (isIphone5) applyWideScreen();

    touchListener = EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* t, Event*) {
        touchPoint = toLocal(t);
        // The hook's answer decides whether this layer claims the touch; a claimed touch is
        // swallowed and goes no further.
        return touchBegan(t);
    };
    touchListener->onTouchMoved = [this](Touch* t, Event*) {
        touchPoint = toLocal(t);
        touchMoved(t);
    };
    touchListener->onTouchEnded = [this](Touch* t, Event*) {
        touchPoint = toLocal(t);
        touchEnded(t);
    };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(touchListener, this);

    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode k, Event*) { keyReleased(k); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(keyListener_, this);
    return true;
}

void Screen::setTouchOn() {
    if (touchListener) touchListener->setEnabled(true);
}

void Screen::setTouchOff() {
    if (touchListener) touchListener->setEnabled(false);
}

// Looks only at the scene's direct children and returns the first Screen, passing over other
// layers such as the leave question.
Screen* Screen::running() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
    return nullptr;
}

bool Screen::touchBegan(Touch*) { return true; }
void Screen::touchMoved(Touch*) {}
void Screen::touchEnded(Touch*) {}
void Screen::keyReleased(KeyCode key) {
    if (key == KeyCode::Back) leaveByBackKey();
}

Vec2 Screen::toLocal(Touch* t) const { return convertToNodeSpace(t->getLocation()); }

void Screen::logPoint(Vec2 p) { log("Vec2(%0.2f,%0.2f)", static_cast<double>(p.x), static_cast<double>(p.y)); }

Sprite* Screen::addSprite(const std::string& file, Vec2 pos, float sx, float sy, int z) {
    Sprite* s = Sprite::create(file);
    s->setPosition(pos);
    s->setScale(sx, sy);
    addChild(s, z);
    return s;
}

Sprite* Screen::addFullScreen(const std::string& file, int z) {
    Size w = Director::getInstance()->getWinSize();
    return addSprite(file, {w.width / 2, w.height / 2}, fitX(), fitY(), z);
}

Label* Screen::addLabel(const std::string& text, float size, Vec2 pos, Color4B color, int z) {
    Label* l = Label::createWithTTF(text, kFontFile, size);
    l->setPosition(pos);
    l->setTextColor(color);
    addChild(l, z);
    return l;
}

void Screen::pressCornerButton(Node* button, std::function<void()> then, const std::string& key) {
    Audio::playEffect(kClickSound);
    button->runAction(Sequence::create(ScaleTo::create(0.2f, pulseScale(1.12)), ScaleTo::create(0.2f, fitX(), fitY())));
    // The wait of 0.5 s outlasts the two 0.2 s scalings, so the button is back at its normal size
    // before the action runs.
    scheduleOnce([then = std::move(then)](float) { then(); }, 0.5f, key);
}

bool Screen::hits(const Node* node, Vec2 p, HitRule rule) {
    if (!node) return false;
    if (rule == HitRule::SizelessHits) {
        Size s = node->getContentSize();
        if (s.width <= 0 || s.height <= 0) return true;
    }
    if (rule == HitRule::ShrunkMisses && (node->getScaleX() == 0 || node->getScaleY() == 0)) return false;
    return node->getBoundingBox().containsPoint(p);
}

void Screen::wiggleTitle(Node* title) {
    title->runAction(Repeat::create(Sequence::create(RotateTo::create(0.1f, -5), RotateTo::create(0.1f, 0),
                                                     RotateTo::create(0.1f, 5), RotateTo::create(0.1f, 0)),
                                    2));
    // Stopping has to come first, or it would cut off the title sound as well.
    Audio::stopAllEffects();
    Audio::playEffect("Title_Sound.mp3");
}

void Screen::goHome() {
    std::string target = backTarget(kindName());
    if (!target.empty()) goToScreen(target, kHomeFadeSeconds);
}

void Screen::leaveByBackKey() {
    std::string target = backTarget(kindName());
    if (target.empty()) return;
    Audio::stopAllEffects();
    Audio::playEffect(kClickSound);
    goToScreen(target, 0);
}

}  // namespace playroom
