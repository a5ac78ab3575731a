#include "screens/navigation/Start_Screen.h"

#include "app/AppDelegate.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Start_Screen)

namespace {
const char* const kTitleSound = "Title_Sound.mp3";

// Across the sky to x = 0 and back again, facing the way it drifts.
std::unique_ptr<RepeatForever> drift(Vec2 home, float outSeconds, float backSeconds) {
    return RepeatForever::create(Sequence::create(MoveTo::create(outSeconds, {0, home.y}), ScaleTo::create(0, -1, 1),
                                                  MoveTo::create(backSeconds, home), ScaleTo::create(0, 1, 1)));
}
}  // namespace

bool Start_Screen::initContent() {
    Size w = Director::getInstance()->getWinSize();
    background = addFullScreen("Velmira_Bg.png");
    cloud1 = addSprite("cloud.png", {1000, 650}, fitX(), fitY(), 0);
    cloud1->runAction(ambient(drift({1000, 650}, 8, 8)));
    cloud2 = addSprite("cloud.png", {1500, 400}, fitX(), fitY(), 0);
    cloud2->runAction(ambient(drift({1500, 400}, 6, 8)));
    rays = addFullScreen("rays.png");
    rays->runAction(ambient(RepeatForever::create(RotateBy::create(12, 360))));
    heroine = addSprite("Velmira.png", {w.width / 2 + 270, w.height / 2 - 100}, 1, 1, 0);

    // Drawn over the heroine's open eyes: a blink of 0.2 s every 3.2 s.
    closedEyes = addSprite("Close_Eye.png", {780, 475}, 1, 1, 0);
    closedEyes->runAction(ambient(RepeatForever::create(
        Sequence::create(Show::create(), DelayTime::create(0.2f), Hide::create(), DelayTime::create(3)))));

    playButton = addSprite("Play_Butn.png", {w.width / 2 - 180, w.height / 2 - 100}, fitX(), fitY(), 0);
    playButton->runAction(
        ambient(RepeatForever::create(Sequence::create(ScaleTo::create(1, 1, 0.98f), ScaleTo::create(1, 1, 1)))));

    // Flips edge-on and back, then hops twice on the spot.
    title = addSprite("Title.png", {w.width / 2 - 180, w.height / 2 + 150}, fitX(), fitY(), 0);
    title->runAction(ambient(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 0, 1), ScaleTo::create(0.2f, 1, 1), DelayTime::create(1),
                         JumpBy::create(0.6f, {0, 0}, 50, 2), DelayTime::create(1)))));

    // The chooser opened from here starts on its first page.
    isPlayArea = 0;
    Main_Level = 1;
    return true;
}

bool Start_Screen::touchBegan(Touch*) {
    if (isTouchOn(title)) wiggleTitle(title);
    if (isTouchOn(heroine)) {
        Audio::stopAllEffects();
        Audio::playEffect(kTitleSound);
    }
    return true;
}

void Start_Screen::touchEnded(Touch*) {
    logPoint(touchPoint);
    // Only the release counts: a drag that ends on the button opens the chooser.
    if (isTouchOn(playButton, HitRule::SizelessHits))
        pressCornerButton(playButton, [this] { goto_Start(); });
}

void Start_Screen::keyReleased(KeyCode key) {
    if (key != KeyCode::Back) return;
    Audio::stopAllEffects();
    Audio::playEffect(kClickSound);
    AppDelegate::ExitPopUp();
}

void Start_Screen::goto_Start() { goToScreen("Level_Screen", 0.7f); }

}  // namespace playroom
