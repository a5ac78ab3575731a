/*
 * Configures SubChooser with ten Level_Thumb pictures and Puzzle as the one screen name.
 */
#include "screens/navigation/Jigsaw_Screen.h"

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Jigsaw_Screen)

namespace {
const SubChooserInfo kInfo{"Level_Thumb_%d.png", 10, true, {"Puzzle"}};
}  // namespace

Jigsaw_Screen::Jigsaw_Screen() : SubChooser(kInfo) {}

}  // namespace playroom
