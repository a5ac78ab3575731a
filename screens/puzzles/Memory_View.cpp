#include "screens/puzzles/Memory_View.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "screens/puzzles/PuzzleShared.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Memory_View)

namespace {

struct Board {
    int cards;
    std::vector<Vec2> tops;  // each card's top centre, before the shuffle
};

// The boards, 4 to 16 cards. The 4-card board is deliberately lopsided
// (650 above, 670 below); 14 and 16 cards stagger a middle row.
const std::vector<Board>& boards() {
    // Sorted by card count; boardFor keeps the last entry that fits and depends on this order.
    static const std::vector<Board> b = {
        {4, {{350, 640}, {650, 640}, {350, 360}, {670, 360}}},
        {6, {{240, 640}, {520, 640}, {800, 640}, {240, 360}, {520, 360}, {800, 360}}},
        {8, {{180, 640}, {405, 640}, {630, 640}, {855, 640}, {180, 360}, {405, 360}, {630, 360}, {855, 360}}},
        {10,
         {{180, 670}, {405, 670}, {630, 670}, {855, 670}, {180, 470}, {405, 470}, {630, 470}, {855, 470},
          {405, 270}, {630, 270}}},
        {12,
         {{180, 670}, {405, 670}, {630, 670}, {855, 670}, {180, 470}, {405, 470}, {630, 470}, {855, 470},
          {180, 270}, {405, 270}, {630, 270}, {855, 270}}},
        {14,
         {{153, 670}, {333, 670}, {513, 670}, {693, 670}, {873, 670}, {153, 270}, {333, 270}, {513, 270},
          {693, 270}, {873, 270}, {230, 470}, {410, 470}, {590, 470}, {770, 470}}},
        {16,
         {{153, 670}, {333, 670}, {513, 670}, {693, 670}, {873, 670}, {153, 250}, {333, 250}, {513, 250},
          {693, 250}, {873, 250}, {148, 495}, {296, 440}, {444, 495}, {592, 440}, {740, 495}, {888, 440}}},
    };
    return b;
}

// The game only ever sets 4, 6, ... 16; anything else gets the largest board
// that fits it, so a stray value cannot index past the tables.
const Board& boardFor(int cards) {
    // A count below 4 keeps this smallest board; 9 gets the 8-card board and 20 the 16-card one.
    const Board* chosen = &boards().front();
    for (const Board& b : boards())
        if (b.cards <= cards) chosen = &b;
    return *chosen;
}

constexpr int kFaceCount = 10;
// Faces run from 1 to 10, so two card tags lie exactly 100 apart only when the faces agree: 103
// and 203 match, 103 and 204 do not.
constexpr int kPairTag = 100;    // one card of a pair is face + 100 ...
constexpr int kMatchTag = 200;   // ... the other face + 200
constexpr float kTurnBusy = 0.25f;
constexpr float kCheckDelay = 0.25f;
constexpr float kFold = 0.22f;
constexpr float kPopDelay = 0.2f;
constexpr int kBoardStep = 2;
constexpr int kLastBoard = 16;
// Without pops this takes all fifteen balloons: the fourteenth arrival leaves the counter at 14,
// the fifteenth brings it to 15.
constexpr int kArrivalsForNext = 14;  // the board changes once the counter passes this
const char* const kGoNextKey = "GoNext";

}  // namespace

bool Memory_View::initContent() {
    background = addFullScreen("Memory_Background.png");
    homeButton = addSprite("level.png", {cornerX(), 710}, fitX(), fitY(), 0);

    const Board& board = boardFor(Memory_Count);
    cardCount_ = board.cards;
    cardScale_ = cardCount_ >= 14 ? 0.8f : 1.f;
    // Slot 0 stays unused so that card k reads positions_[k]. The shuffle below covers just the
    // filled slots; the empty ones would put cards at the origin.
    std::copy(board.tops.begin(), board.tops.end(), positions_.begin() + 1);
    puzzles::shufflePasses(positions_.begin() + 1, positions_.begin() + 1 + cardCount_, 9, 2);

    for (int i = 1; i <= kFaceCount; ++i) faces_[static_cast<size_t>(i)] = i;
    // All ten faces are mixed although a board uses only the first half as many as it has cards,
    // so the choice of pictures varies too: 8 cards show 4 of the 10.
    puzzles::shufflePasses(faces_.begin() + 1, faces_.end(), 9, 2);

    addCards();
    pairsFound_ = 0;
    addBalloons();
    return true;
}

void Memory_View::applyWideScreen() { squeeze(0.75f); }

// Deals the faces two by two: cards 1 and 2 share faces_[1], cards 3 and 4 share faces_[2].
// Partners are neighbours in cards_ but not necessarily on the table, because positions_ is
// shuffled beforehand.
void Memory_View::addCards() {
    int j = 1;
    for (int k = 1; k <= cardCount_; ++k) {
        int face = faces_[static_cast<size_t>(j)];
        Sprite* card = Sprite::create(format("Jig_Puzz_Thumb_%d.png", face));
        card->setAnchorPoint({0.5f, 1.f});
        addChild(card);
        card->setTag(face + kPairTag);

        Sprite* cover = Sprite::create("Memory_Top.png");
        cover->setTag(kCoverTag);
        cover->setAnchorPoint({0.5f, 1.f});
        Size faceSize = card->getContentSize();
        // The cover hangs from the card's top edge, and its anchor at the top makes it fold upward
        // when turnCard scales its height to 0.
        cover->setPosition(faceSize.width / 2 - 2, faceSize.height);
        card->addChild(cover);

        card->setPosition(positions_[static_cast<size_t>(k)]);
        card->setScale(cardScale_);
        // The even card completes the pair: it trades its first tag for the partner's tag and
        // moves on to the next face.
        if (k % 2 == 0) {
            card->setTag(face + kMatchTag);
            ++j;
        }
        cards_[static_cast<size_t>(k)] = card;
    }
}

void Memory_View::addBalloons() {
    for (int k = 1; k <= kBalloons; ++k) {
        // The first seven balloons show each picture once, the others a random one.
        int picture = k <= 7 ? k : static_cast<int>(Random::next() % 7) + 1;
        Sprite* balloon = Sprite::create(format("Balloon_%d.png", picture));
        addChild(balloon);
        balloon->setAnchorPoint({0.5f, 0.03f});
        // Eight balloons start in an even row from x = 100 to x = 940; the other seven start
        // lower, at a random x.
        if (k <= 8) {
            float x = 100.f + 120.f * static_cast<float>(k - 1);
            balloon->setPosition(x, puzzles::uniformHalfOpen(-220, -150));
        } else {
            float x = puzzles::uniformHalfOpen(80, 920);
            balloon->setPosition(x, puzzles::uniformHalfOpen(-300, -220));
        }
        // Half of them sway the other way round, so the flight does not look drilled.
        float lean = Random::next() % 2 == 0 ? -4.f : 4.f;
        // The four turns add up to zero, so each round of 0.8 s ends at the angle where it began
        // and the endless repeat cannot tip the balloon over.
        balloon->runAction(ambient(RepeatForever::create(Sequence::create(
            RotateBy::create(0.2f, lean), RotateBy::create(0.2f, -lean), RotateBy::create(0.2f, -lean),
            RotateBy::create(0.2f, lean)))));
        balloons_[static_cast<size_t>(k)] = balloon;
    }
}

// The delay changes nothing on screen; the background merely carries it as a timer. An endless
// action on the background would keep isBusy true and lock the board.
void Memory_View::startBusy(float seconds) { background->runAction(DelayTime::create(seconds)); }

bool Memory_View::isBusy() const { return background->isRunningAnyAction(); }

bool Memory_View::touchBegan(Touch*) { return !isBusy(); }

void Memory_View::touchEnded(Touch*) {
    logPoint(touchPoint);

    for (int k = 1; k <= cardCount_; ++k) {
        Sprite* card = cards_[static_cast<size_t>(k)];
        if (isTouchOn(card) && card->getOpacity() == kClosed) turnCard(k);
    }

    for (int k = 1; k <= kBalloons; ++k) {
        Sprite* balloon = balloons_[static_cast<size_t>(k)];
        if (isTouchOn(balloon) && balloon->getTag() != kPoppedTag) {
            popBalloon(k);
            break;
        }
    }

    if (isTouchOn(homeButton)) pressCornerButton(homeButton, [this] { goHome(); });
}

void Memory_View::turnCard(int k) {
    // Two fingers lifted over two more cards before the judgement would
    // leave a third card open that no try could ever close again.
    if (openCount_ >= 2) return;
    Sprite* card = cards_[static_cast<size_t>(k)];
    Audio::playEffect("touch_sound.mp3");
    startBusy(kTurnBusy);
    card->setOpacity(kTurned);
    card->getChildByTag(kCoverTag)->runAction(ScaleTo::create(kFold, 1.f, 0.f));
    ++openCount_;
    if (openCount_ == 1) {
        firstCard_ = k;
    } else {
        secondCard_ = k;
        // The cover needs 0.22 s to fold, so the judgement at 0.25 s comes when the second picture
        // is fully open.
        scheduleOnce([this](float) { Check(); }, kCheckDelay, "Check");
    }
}

void Memory_View::Check() {
    Sprite* first = cards_[static_cast<size_t>(firstCard_)];
    Sprite* second = cards_[static_cast<size_t>(secondCard_)];
    if (std::abs(first->getTag() - second->getTag()) == kPairTag) {
        for (Sprite* card : {first, second}) {
            // The pulse starts from the card's own scale: a card at 0.8 on a large board shrinks
            // to 0.6 and returns to 0.8.
            float s = card->getScaleX();
            card->runAction(Sequence::create(ScaleTo::create(0.2f, s - 0.2f), ScaleTo::create(0.2f, s)));
        }
        ++pairsFound_;
        if (pairsFound_ == cardCount_ / 2)
            releaseBalloons();
        else
            Audio::playEffect(puzzles::kPutSound);
    } else {
        Audio::playEffect(puzzles::kWrongSound);
        for (Sprite* card : {first, second}) {
            // The card becomes playable again only after the 0.22 s its cover takes to unfold; the
            // busy timer refuses new touches for the same time.
            card->runAction(
                Sequence::create(DelayTime::create(kFold), CallFunc::create([card] { card->setOpacity(kClosed); })));
        }
        startBusy(kFold);
        for (Sprite* card : {first, second}) card->getChildByTag(kCoverTag)->runAction(ScaleTo::create(kFold, 1.f, 1.f));
    }
    openCount_ = 0;
}

void Memory_View::popBalloon(int k) {
    Sprite* balloon = balloons_[static_cast<size_t>(k)];
    Audio::playEffect("btn.mp3");
    balloon->setTag(kPoppedTag);
    // Ends the sway and, in flight, the rise together with its arrival call; the count below
    // stands in for that arrival. It has to come before the shrinking, which it would stop as
    // well.
    balloon->stopAllActions();
    balloon->unscheduleAllCallbacks();
    balloon->runAction(ScaleTo::create(0.21f, 0.f));
    ++balloonCounter_;
    // Pops in quick succession share one count through GoNext.
    unschedule(kGoNextKey);
    // A lone pop adds 1 above and 1 in GoNext; three pops less than 0.2 s apart add 3 and then 1.
    scheduleOnce([this](float) { GoNext(); }, kPopDelay, kGoNextKey);
}

// All pairs found: applause, and every balloon, popped or not, rises above
// the top edge and counts its arrival.
void Memory_View::releaseBalloons() {
    Audio::playEffect(puzzles::kApplause);
    for (int k = 1; k <= kBalloons; ++k) {
        Sprite* balloon = balloons_[static_cast<size_t>(k)];
        bool early = k <= 4;
        // Four balloons lead and the rest follow. The longest wait of 3.5 s and the longest rise
        // of 15 s bring the last one up after about 18.5 s.
        float wait = early ? puzzles::uniformClosed(0.2f, 1.0f) : puzzles::uniformClosed(1.3f, 3.5f);
        float top = 800.f + static_cast<float>(Random::next() % 51);
        float rise = early ? puzzles::uniformHalfOpen(12, 14) : puzzles::uniformHalfOpen(12, 15);
        balloon->runAction(Sequence::create(DelayTime::create(wait), MoveTo::create(rise, {balloon->getPositionX(), top}),
                                            CallFunc::create([this] { GoNext(); })));
    }
}

void Memory_View::GoNext() {
    ++balloonCounter_;
    if (balloonCounter_ <= kArrivalsForNext) return;
    // Raised before the screen change because initContent picks the board from it: 14 becomes 16,
    // and 16 stays.
    Memory_Count = std::min(Memory_Count + kBoardStep, kLastBoard);
    // Later arrivals on this board must not open a board again.
    balloonCounter_ = -20;
    goToScreen("Memory_View", 0.7f);
}

}  // namespace playroom
