#include "screens/navigation/Level_Screen.h"

#include "app/HostHelper.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Level_Screen)

namespace {
constexpr int kPages = 8;
constexpr int kLastActivity = 7;  // the page after it is the more-apps page
}  // namespace

bool Level_Screen::initContent() {
    // Every visit here starts the sub-choosers, the toy computer and the
    // memory game afresh.
    sublevel = 1;
    isPlayArea = 0;
    Computer_Level = 1;
    Memory_Count = 4;

    buildChooser("Home.png", "Main_Thumb_%d.png", kPages);
    log("currentScreen =%d", Main_Level);
    openOnPage(Main_Level);
    return true;
}

bool Level_Screen::touchBegan(Touch*) {
    touchStart = touchPoint;
    if (isOnCornerButton() && cornerButton->getTag() != kPressedTag) {
        cornerButton->setTag(kPressedTag);
        pressCornerButton(cornerButton, [this] { goHome(); });
    }
    wiggleIfOnTitle();
    return true;
}

void Level_Screen::touchEnded(Touch*) {
    logPoint(touchPoint);
    if (isThumbnailTap() && cornerButton->getTag() != kPressedTag) {
        logText("Press Thumb");
        pressThumbnail();
    }
}

void Level_Screen::GotoNext() {
    // Stored before the page test, so page 8 is remembered as well; initContent opens the chooser
    // on the stored page.
    Main_Level = currentScreen;
    if (Main_Level > kLastActivity) {
        HostHelper::MoreApps();
        return;
    }
    isPlayArea = 1;
    goToScreen("Splash_Screen", 0.5f);
}

}  // namespace playroom
