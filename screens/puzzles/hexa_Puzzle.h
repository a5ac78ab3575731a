// The hexagon puzzle: a honeycomb board over one picture, and a tray of three
// pieces at a time at the right edge. A piece dragged within reach of its
// place snaps in at once and the next one comes out where it was.
#pragma once

#include <array>

#include "app/Screen.h"

namespace playroom {

class hexa_Puzzle : public Screen {
    PLAYROOM_SCREEN(hexa_Puzzle)

public:
    static constexpr int kMaxPieces = 9;
    static constexpr int kBoardTag = 200;  // board piece k: k + 200
    static constexpr int kTrayTag = 100;   // tray piece showing piece k: k + 100

    engine::Sprite* background = nullptr;
    engine::Sprite* background2 = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* border = nullptr;
    engine::Sprite* shape = nullptr;
    engine::Sprite* picture = nullptr;
    engine::Sprite* hint = nullptr;

    std::array<engine::Sprite*, kMaxPieces + 1> Puzzle_Use{};
    std::array<engine::Sprite*, kMaxPieces + 1> Puzzle_Thumb{};
    int PartNo = 0;
    std::array<int, kMaxPieces + 1> Index{};
    int MoveNo = 0;

protected:
    hexa_Puzzle() = default;
    bool initContent() override;
    void applyWideScreen() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

private:
    void placeDragged();
    void complete();

    engine::Vec2 savedPosition_;
    int pieceCount_ = 0;
    int pictureNo_ = 0;
    int shownCount_ = 0;
};

}  // namespace playroom
