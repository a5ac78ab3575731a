// The jigsaw puzzle's picture chooser.
#pragma once

#include "screens/navigation/SubChooser.h"

namespace playroom {

class Jigsaw_Screen : public SubChooser {
    PLAYROOM_SCREEN(Jigsaw_Screen)

protected:
    Jigsaw_Screen();
};

}  // namespace playroom
