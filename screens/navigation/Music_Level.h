// The instrument chooser: six instruments, the one shown when the tap's
// 0.4 s have passed is opened.
#pragma once

#include "screens/navigation/SubChooser.h"

namespace playroom {

class Music_Level : public SubChooser {
    PLAYROOM_SCREEN(Music_Level)

protected:
    Music_Level();
};

}  // namespace playroom
