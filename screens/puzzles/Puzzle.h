// The jigsaw: six pieces of one picture lie assembled, fly out to a tray at
// both edges in a shuffled order, and are dragged back onto their places.
#pragma once

#include <array>

#include "app/Screen.h"

namespace playroom {

class Puzzle : public Screen {
    PLAYROOM_SCREEN(Puzzle)

public:
    static constexpr int kPieces = 6;

    // Puts piece k below the picture again once it is back in the tray.
    void SetOrder(int k);

    engine::Sprite* background = nullptr;
    engine::Sprite* background2 = nullptr;
    engine::Sprite* cover = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* picture = nullptr;

protected:
    Puzzle() = default;
    bool initContent() override;
    void applyWideScreen() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

private:
    void dropSelected();
    void complete();

    std::array<engine::Vec2, 15> tray_{};  // 1..6
    std::array<engine::Sprite*, kPieces + 1> pieces_{};
    int pictureNo_ = 0;
    std::array<engine::Sprite*, kPieces + 1> placed_{};
    std::array<int, kPieces + 1> order_{};
    int placedCount_ = 0;
    int selected_ = 0;
    engine::Vec2 savedPosition_;
};

}  // namespace playroom
