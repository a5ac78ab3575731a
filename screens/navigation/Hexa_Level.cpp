/*
 * Configures SubChooser with ten Level_Thumb pictures and hexa_Puzzle as the one screen name.
 */
#include "screens/navigation/Hexa_Level.h"

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Hexa_Level)

namespace {
const SubChooserInfo kInfo{"Level_Thumb_%d.png", 10, true, {"hexa_Puzzle"}};
}  // namespace

Hexa_Level::Hexa_Level() : SubChooser(kInfo) {}

}  // namespace playroom
