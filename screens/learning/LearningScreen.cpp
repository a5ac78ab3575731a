#include "screens/learning/LearningScreen.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "screens/learning/LearningContent.h"

using namespace engine;

namespace playroom {

namespace {
constexpr int kModeCount = 5;
constexpr int kCaptionTag = 5;
constexpr int kSwatchTopTag = 10;
const char* const kKeyUp = "Computer_btn1.png";
const char* const kKeyDown = "Computer_btn2.png";
}  // namespace

void LearningScreen::addFrame() {
    background = addFullScreen("Computer_Bg.png");
    homeButton = addSprite("level.png", {965, 710}, fitX(), fitY(), 0);
}

void LearningScreen::addModeStrip(int current) {
    modeThumbs.clear();
    for (int i = 1; i <= kModeCount; ++i) {
        Sprite* t = addSprite(format("Computer_Thumb_%d.png", i), {75, 680.f - 95.f * static_cast<float>(i - 1)}, 1, 1, 0);
        if (i == current) t->setColor(learning::kModeGrey);
        modeThumbs.push_back(t);
    }
}

Label* LearningScreen::addCaption(Sprite* key, const std::string& text) {
    Label* caption = Label::createWithTTF(text, kFontFile, 35);
    Size k = key->getContentSize();
    // On the middle of the key's raised face, which stands above its side;
    // the capitals of the font sit a little above a label's centre.
    caption->setPosition(k.width / 2 + 1, k.height / 2 + 2);
    caption->setTextColor({255, 255, 255, 255});
    caption->setTag(kCaptionTag);
    key->addChild(caption);
    return caption;
}

void LearningScreen::pressKey(Sprite* key) {
    key->runAction(Animate::create({kKeyDown, kKeyUp}, 0.15f));
    for (int tag : {kCaptionTag, kSwatchTopTag}) {
        if (Node* child = key->getChildByTag(tag)) {
            child->runAction(Sequence::create(DelayTime::create(0), MoveBy::create(0, {1, -5}), DelayTime::create(0.15f),
                                              MoveBy::create(0, {-1, 5})));
        }
    }
}

Sprite* LearningScreen::addSwatch(Vec2 pos, float scale, Color3B colour, int z) {
    Sprite* swatch = addSprite(learning::kSwatch, pos, scale, scale, z);
    swatch->setColor(colour);
    Sprite* top = Sprite::create(learning::kSwatchTop);
    Size s = swatch->getContentSize();
    top->setPosition(s.width / 2, s.height / 2);
    swatch->addChild(top);
    return swatch;
}

bool LearningScreen::tapModeThumb(int i) {
    if (i < 1 || i > static_cast<int>(modeThumbs.size())) return false;
    Sprite* thumb = modeThumbs[static_cast<size_t>(i - 1)];
    if (!isTouchOn(thumb) || !isIdle(thumb) || i == Computer_Level) return false;
    Audio::playEffect(kClickSound);
    thumb->runAction(Sequence::create(ScaleTo::create(0.2f, 1, 0.8f), ScaleTo::create(0.2f, 1, 1)));
    Speling_No = 1;
    isPlayArea = 2;
    Computer_Level = i;
    goToScreen("Splash_Screen", 0.4f);
    return true;
}

bool LearningScreen::tapModeStrip() {
    for (int i = 1; i <= kModeCount; ++i) {
        if (tapModeThumb(i)) return true;
    }
    return false;
}

void LearningScreen::tapHomeButton() {
    if (isTouchOn(homeButton)) pressCornerButton(homeButton, [this] { goHome(); }, "goto_Home");
}

void LearningScreen::applyWideScreen() { squeeze(0.75f); }

}  // namespace playroom
