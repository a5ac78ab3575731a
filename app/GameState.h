// The process-wide game state through which screens hand choices to each
// other. Plain globals, read and written on the main thread only; a new
// process starts from the initial values.
#pragma once

#include <string>

extern int Main_Level;         // activity chosen on the activity chooser (1..8)
extern int isPlayArea;         // loading screen's next move: 0 title, 1 activity, 2 toy computer
extern int Computer_Level;     // toy computer mode 1..4, 5 quiz; the quiz's category while it shows
extern int Speling_No;         // current word of the spelling quiz
extern int Memory_Count;       // cards of the memory game (4..16)
extern int sublevel;           // item chosen on a sub-chooser
extern int currentScreen;      // page the paged scroller shows (from 1)
extern int isScrollViewTouch;  // the paged scroller reacts to touches only while non-zero
extern bool isIphone5;         // wide screen
extern int iphonePos;          // corner-button shift on wide screens (167)

namespace playroom {
// "Main_Level=1 isPlayArea=0 ..." as the trace's state line shows it.
std::string describeGameState();
// Sets a shared variable by name (test aid); false for an unknown name.
// With dryRun only the name is checked.
bool setGameStateVariable(const std::string& name, int value, bool dryRun);
}  // namespace playroom
