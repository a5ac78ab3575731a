// The colouring page's picture chooser.
#pragma once

#include "screens/navigation/SubChooser.h"

namespace playroom {

class Color_Level : public SubChooser {
    PLAYROOM_SCREEN(Color_Level)

protected:
    Color_Level();
};

}  // namespace playroom
