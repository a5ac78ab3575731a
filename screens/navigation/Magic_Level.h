// The magic drawing's picture chooser.
#pragma once

#include "screens/navigation/SubChooser.h"

namespace playroom {

class Magic_Level : public SubChooser {
    PLAYROOM_SCREEN(Magic_Level)

protected:
    Magic_Level();
};

}  // namespace playroom
