// The magic drawing: a picture hidden under a cover that the child rubs away
// with a sparkling wand. A hidden 10 x 10 grid of check points measures the
// rubbing; at 80 reached points the rest of the cover vanishes.
#pragma once

#include "app/Screen.h"

namespace engine {
class RenderTarget;
}

namespace playroom {

class Magic_Draw : public Screen {
    PLAYROOM_SCREEN(Magic_Draw)

public:
    // Every minute: logs the minute of the local clock.
    void SetTime();

    // The rubbed count once the drawing is done.
    static constexpr int kDone = 111;
    static constexpr int kCheckPoints = 100;
    static constexpr int kNeeded = 80;

protected:
    bool initContent() override;
    void applyWideScreen() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

private:
    Magic_Draw() = default;
    void rub(engine::Touch* touch);
    void countReachedPoints();
    void complete();

    engine::Sprite* background = nullptr;
    engine::Sprite* background2 = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* picture = nullptr;
    engine::Sprite* coverSource = nullptr;
    engine::RenderTarget* cover = nullptr;
    engine::Sprite* wand = nullptr;
    engine::Sprite* checkBrush = nullptr;
    engine::Sprite* checkPoints[kCheckPoints] = {};
    bool rubbing = false;
    int rubbedCount = 0;
};

}  // namespace playroom
