// The activity chooser: eight thumbnails, one per page. Pages 1 to 7 open an
// activity through the loading screen; page 8 asks the host for the maker's
// more-apps page and the chooser stays.
#pragma once

#include "screens/navigation/ThumbChooser.h"

namespace playroom {

class Level_Screen : public ThumbChooser {
    PLAYROOM_SCREEN(Level_Screen)

public:
    // The home button's tag once it has been pressed: the screen is leaving.
    static constexpr int kPressedTag = 100;
    void GotoNext() override;

protected:
    Level_Screen() = default;
    bool initContent() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
};

}  // namespace playroom
