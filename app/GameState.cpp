#include "app/GameState.h"

#include "engine/Log.h"

int Main_Level = 1;
int isPlayArea = 0;
int Computer_Level = 1;
int Speling_No = 1;
int Memory_Count = 4;
int sublevel = 0;
int currentScreen = 1;
int isScrollViewTouch = 0;
bool isIphone5 = false;
int iphonePos = 0;

namespace playroom {

std::string describeGameState() {
    return engine::format(
        "Main_Level=%d isPlayArea=%d Computer_Level=%d Speling_No=%d Memory_Count=%d sublevel=%d currentScreen=%d "
        "isScrollViewTouch=%d isIphone5=%d iphonePos=%d",
        Main_Level, isPlayArea, Computer_Level, Speling_No, Memory_Count, sublevel, currentScreen, isScrollViewTouch,
        isIphone5 ? 1 : 0, iphonePos);
}

}  // namespace playroom
