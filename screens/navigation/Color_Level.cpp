/*
 * Configures SubChooser with ten Color_Thumb pictures and Draw_Page as the one screen name.
 */
#include "screens/navigation/Color_Level.h"

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Color_Level)

namespace {
const SubChooserInfo kInfo{"Color_Thumb_%d.png", 10, true, {"Draw_Page"}};
}  // namespace

Color_Level::Color_Level() : SubChooser(kInfo) {}

}  // namespace playroom
