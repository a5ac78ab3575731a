// The balloon memory game: N face-down cards (4 to 16), turned two at a time;
// a found pair stays open. A cleared board sends fifteen balloons up, and
// once enough of them have arrived or been popped the next board opens with
// two more cards.
#pragma once

#include <array>

#include "app/Screen.h"

namespace playroom {

class Memory_View : public Screen {
    PLAYROOM_SCREEN(Memory_View)

public:
    // A card's state lives in its opacity: closed and playable, or turned
    // (open in this try or part of a found pair).
    static constexpr uint8_t kClosed = 255;
    static constexpr uint8_t kTurned = 254;
    static constexpr int kCoverTag = 100;
    static constexpr int kPoppedTag = 5;
    static constexpr int kMaxCards = 16;
    static constexpr int kBalloons = 15;

    // Judges the current try; runs 0.25 s after its second card was turned.
    void Check();
    // Counts toward the next board: every balloon's arrival and 0.2 s after a pop.
    void GoNext();

    engine::Sprite* background = nullptr;  // also runs the busy timer
    engine::Sprite* homeButton = nullptr;

protected:
    Memory_View() = default;
    bool initContent() override;
    void applyWideScreen() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

private:
    void addCards();
    void addBalloons();
    void turnCard(int k);
    void popBalloon(int k);
    void releaseBalloons();
    void startBusy(float seconds);
    bool isBusy() const;

    std::array<int, 11> faces_{};              // 1..10
    std::array<engine::Vec2, 50> positions_{};  // 1..N
    int cardCount_ = 0;
    int openCount_ = 0;
    int firstCard_ = 0;
    int secondCard_ = 0;
    int pairsFound_ = 0;
    float cardScale_ = 1;
    std::array<engine::Sprite*, kMaxCards + 1> cards_{};
    int balloonCounter_ = 0;
    std::array<engine::Sprite*, kBalloons + 1> balloons_{};
};

}  // namespace playroom
