#include "screens/drawing/Magic_Draw.h"

#include <ctime>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/RenderTarget.h"
#include "screens/drawing/Stroke.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Magic_Draw)

namespace {
constexpr int kReachedTag = 1;
// Where the wand waits while no finger rubs.
constexpr Vec2 kWandAway{-500, -500};
// Touches this low (the table edge) do not rub.
constexpr float kLowestRub = 80;
// The check brush trails the dabs by this much, up and to the right.
constexpr Vec2 kCheckOffset{100, 100};
// The cover and the picture are shown this far above the window centre.
constexpr float kLift = 35;
// Almost black: the check sprites are never seen.
constexpr Color3B kCheckTint{1, 1, 1};
}  // namespace

bool Magic_Draw::initContent() {
    Size win = Director::getInstance()->getWinSize();
    Vec2 centre{win.width / 2, win.height / 2};
    Vec2 lifted{centre.x, centre.y + kLift};

    // The jigsaw's table without its trays, which would stand empty here.
    background = addFullScreen("Magic_Bg.png");
    background2 = addSprite("Magic_Bg.png", lifted, fitX(), fitY(), 0);
    homeButton = addSprite("level.png", {cornerX(), 710}, fitX(), fitY(), 0);
    homeButton->setVisible(false);

    picture = addSprite(format("Jigsaw_Main_%d.png", sublevel), lifted, 1, 1, 0);
    coverSource = addSprite(format("Magic_%d.png", sublevel), centre, 1, 1, 0);
    rubbedCount = 0;

    cover = RenderTarget::create(static_cast<int>(win.width), static_cast<int>(win.height));
    cover->setPosition(lifted);
    addChild(cover, 2);

    // Ten points a row, 55 apart, from 25 inside the picture's lower-left corner.
    Size ps = picture->getContentSize();
    float x0 = picture->getPositionX() - ps.width / 2 + 25;
    float y0 = picture->getPositionY() - ps.height / 2 + 25;
    for (int k = 1; k <= kCheckPoints; ++k) {
        Sprite* point = Sprite::create("Brush_1.png");
        point->setPosition(x0 + 55.f * static_cast<float>((k - 1) % 10), y0 + 55.f * static_cast<float>((k - 1) / 10));
        point->setScale(0.2f);
        point->setColor(kCheckTint);
        addChild(point, -100);
        checkPoints[k - 1] = point;
    }

    // The cover source is drawn at the window centre in the cover's space,
    // and the cover is shown lifted: the cover lies exactly over the picture.
    cover->begin();
    cover->draw(coverSource);
    cover->end();
    coverSource->setVisible(false);

    wand = addSprite("magic_wand.png", {win.width / 2, -400}, fitX(), fitY(), 3);
    wand->setAnchorPoint({0.1f, 0.1f});
    checkBrush = addSprite("Brush_1.png", {0, 0}, 2, 2, -10);
    checkBrush->setColor(kCheckTint);

    schedule([this](float) { SetTime(); }, 60.f, "SetTime");
    return true;
}

void Magic_Draw::applyWideScreen() { squeeze(0.75f); }

void Magic_Draw::SetTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    log("Call Min %d", local.tm_min);
}

bool Magic_Draw::touchBegan(Touch*) {
    if (rubbedCount != kDone) rubbing = true;
    return true;
}

void Magic_Draw::touchMoved(Touch* touch) {
    if (!rubbing || touchPoint.y <= kLowestRub) return;
    rub(touch);
    countReachedPoints();

    auto sparkle = ParticleSystem::create("changedone.plist");
    sparkle->setPosition(wand->getPosition());
    // One effect per move: finished ones must go, or a long rub piles them up.
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle, 2);

    log("Img_no %d", rubbedCount);
    if (rubbedCount >= kNeeded && rubbedCount <= kCheckPoints) complete();
}

void Magic_Draw::rub(Touch* touch) {
    // The finger in the layer's space serves as it is as the cover's, the
    // wand's and the check brush's position. On a 4:3 screen that is the
    // window point itself; on a wide screen, where the layer is squeezed,
    // it keeps the rubbing under the finger.
    Vec2 current = convertToNodeSpace(touch->getLocation());
    Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    cover->begin();
    for (Vec2 at : drawing::dabPoints(current, previous, drawing::StrokeEnd::Exclusive)) {
        Sprite* dab = Sprite::create("Brush_1.png");
        dab->setPosition(at);
        dab->setBlendFunc(BlendFunc::erase());
        checkBrush->setPosition(at + kCheckOffset);
        wand->setPosition(at);
        cover->draw(dab);
    }
    cover->end();
}

void Magic_Draw::countReachedPoints() {
    Rect reach = checkBrush->getBoundingBox();
    for (Sprite* point : checkPoints) {
        if (point->getTag() == kReachedTag || !point->getBoundingBox().intersectsRect(reach)) continue;
        point->setTag(kReachedTag);
        ++rubbedCount;
    }
}

void Magic_Draw::complete() {
    Size win = Director::getInstance()->getWinSize();
    auto burst = ParticleSystem::create("Toolcomplite.plist");
    burst->setPosition(win.width / 2, win.height / 2 + 600);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, 100);
    Audio::playEffect("effect_clap.mp3");
    Audio::playEffect("dianti2.mp3");
    rubbing = false;
    rubbedCount = kDone;
    wand->setPosition(kWandAway);
    homeButton->setVisible(true);
    cover->clear(0, 0, 0, 0);
}

void Magic_Draw::touchEnded(Touch*) {
    if (homeButton->isVisible() && isTouchOn(homeButton)) pressCornerButton(homeButton, [this] { goHome(); });
    logPoint(touchPoint);
    wand->setPosition(kWandAway);
}

}  // namespace playroom
