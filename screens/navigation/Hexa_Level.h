// The hexagon puzzle's picture chooser.
#pragma once

#include "screens/navigation/SubChooser.h"

namespace playroom {

class Hexa_Level : public SubChooser {
    PLAYROOM_SCREEN(Hexa_Level)

protected:
    Hexa_Level();
};

}  // namespace playroom
