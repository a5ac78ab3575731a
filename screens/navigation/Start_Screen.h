// The animated title: sky, drifting clouds, turning rays, the blinking
// heroine, the hopping title and the play button that leads to the activity
// chooser. The back key asks the host for its exit confirmation.
#pragma once

#include "app/Screen.h"

namespace playroom {

class Start_Screen : public Screen {
    PLAYROOM_SCREEN(Start_Screen)

public:
    engine::Sprite* background = nullptr;
    engine::Sprite* cloud1 = nullptr;
    engine::Sprite* cloud2 = nullptr;
    engine::Sprite* rays = nullptr;
    engine::Sprite* heroine = nullptr;
    engine::Sprite* closedEyes = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* title = nullptr;

    // Fades to the activity chooser in 0.7 s.
    void goto_Start();

protected:
    Start_Screen() = default;
    bool initContent() override;
    void applyWideScreen() override { squeeze(0.8f, 1.05f); }
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyReleased(engine::KeyCode key) override;
};

}  // namespace playroom
