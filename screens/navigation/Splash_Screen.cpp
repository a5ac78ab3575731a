#include "screens/navigation/Splash_Screen.h"

#include "app/AppDelegate.h"
#include "app/HostHelper.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Splash_Screen)

namespace {
struct ActivityExit {
    const char* screen;
    bool advertFirst;
};
// By Main_Level, 1 to 7.
const ActivityExit kActivities[] = {
    {"Hexa_Level", false}, {"Jigsaw_Screen", false}, {"Magic_Level", false}, {"Memory_View", true},
    {"Color_Level", false}, {"Computer", true},      {"Music_Level", false},
};
constexpr int kActivityCount = static_cast<int>(sizeof kActivities / sizeof kActivities[0]);
constexpr int kSpellingQuiz = 5;  // Computer_Level of the spelling quiz
}  // namespace

bool Splash_Screen::initContent() {
    // The jingle greets the child at launch only, not on the way into an activity.
    if (isPlayArea == 0) Audio::playEffect("Velmira_Game.mp3");
    background = addFullScreen(kLoadingBackground);
    rays = addFullScreen(kLoadingRays);
    rays->runAction(ambient(RepeatForever::create(RotateBy::create(8, 360))));

    Size w = Director::getInstance()->getWinSize();
    title = addSprite(kLoadingTitle, {w.width / 2, w.height / 2}, 0, 0, 0);
    // Grows from nothing in the first second, then gently breathes.
    title->runAction(ambient(RepeatForever::create(Sequence::create(ScaleTo::create(1, 1, 0.99f), ScaleTo::create(1, 1, 1)))));

    scheduleOnce([this](float) { OpenLevelScreen(); }, 2.5f, "OpenLevelScreen");
    return true;
}

void Splash_Screen::touchEnded(Touch*) { logPoint(touchPoint); }

void Splash_Screen::OpenLevelScreen() {
    if (isPlayArea == 2 && Computer_Level >= 1 && Computer_Level <= kSpellingQuiz) {
        isPlayArea = 0;
        HostHelper::showFullScreenAd();
        if (Computer_Level == kSpellingQuiz) {
            Computer_Level = 1;
            goToScreen("Spelling_View", 0.4f);
        } else {
            goToScreen("Computer", 0.4f);
        }
        return;
    }
    if (isPlayArea == 1 && Main_Level >= 1 && Main_Level <= kActivityCount) {
        isPlayArea = 0;
        const ActivityExit& exit = kActivities[Main_Level - 1];
        if (exit.advertFirst) HostHelper::showFullScreenAd();
        goToScreen(exit.screen, 0.5f);
        return;
    }
    // Launch, or a request that names no activity: the title screen, at once.
    isPlayArea = 0;
    goToScreen("Start_Screen", 0);
}

}  // namespace playroom
