/*
 * Defines the globals that screens share, with their start values, and lets them be dumped as text
 * or set by name.
 */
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

bool setGameStateVariable(const std::string& name, int value, bool dryRun) {
    // The two arrays run in parallel: names[i] belongs to ints[i], so a new int variable needs the
    // same index in both, and a place in describeGameState to show up there.
    int* ints[] = {&Main_Level, &isPlayArea, &Computer_Level, &Speling_No, &Memory_Count,
                   &sublevel,   &currentScreen, &isScrollViewTouch, &iphonePos};
    const char* names[] = {"Main_Level", "isPlayArea", "Computer_Level", "Speling_No", "Memory_Count",
                           "sublevel",   "currentScreen", "isScrollViewTouch", "iphonePos"};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (name == names[i]) {
            if (!dryRun) *ints[i] = value;
            return true;
        }
    if (name == "isIphone5") {
        // The one bool does not fit the int table. Any non-zero value sets it, so 2 is dumped as
        // 1.
        if (!dryRun) isIphone5 = value != 0;
        return true;
    }
    return false;
}

}  // namespace playroom
