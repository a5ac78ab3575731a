/*
 * Configures SubChooser with ten Level_Thumb pictures and Magic_Draw as the one screen name.
 */
#include "screens/navigation/Magic_Level.h"

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Magic_Level)

namespace {
const SubChooserInfo kInfo{"Level_Thumb_%d.png", 10, true, {"Magic_Draw"}};
}  // namespace

Magic_Level::Magic_Level() : SubChooser(kInfo) {}

}  // namespace playroom
