// The loading screen: the title card over turning rays for 2.5 s, then the
// screen the shared state asks for (the title at launch, an activity or
// chooser after the activity chooser, the toy computer in a mode or the
// spelling quiz). The back key cannot cut the wait short.
#pragma once

#include "app/Screen.h"

namespace playroom {

class Splash_Screen : public Screen {
    PLAYROOM_SCREEN(Splash_Screen)

public:
    engine::Sprite* background = nullptr;
    engine::Sprite* rays = nullptr;
    engine::Sprite* title = nullptr;

    // The dispatch by isPlayArea; runs once, 2.5 s after creation.
    void OpenLevelScreen();

protected:
    Splash_Screen() = default;
    bool initContent() override;
    void applyWideScreen() override { squeeze(0.75f); }
    void touchEnded(engine::Touch* touch) override;
};

}  // namespace playroom
