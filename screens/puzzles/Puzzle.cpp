#include "screens/puzzles/Puzzle.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "screens/puzzles/PuzzleTables.h"
#include "screens/puzzles/PuzzleShared.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Puzzle)

namespace {

// The loops below ask the tables for entries 1 to kPieces, so both counts must agree.
static_assert(tables::kJigsawPieceCount == Puzzle::kPieces);

Vec2 toVec(tables::TablePoint p) { return {p.x, p.y}; }

constexpr float kIntroWait = 1.f;
constexpr float kIntroFlight = 1.f;
constexpr float kTrayScale = 0.5f;
constexpr float kEase = 0.2f;
constexpr float kSnap = 20.f;        // a drop nearer than this to its own place stays
constexpr float kLowestPickup = 240.f;  // picked up below this, a piece jumps up to 255
constexpr float kPickupLift = 255.f;
constexpr float kLowestDrag = 260.f;    // at or below this the piece only follows sideways
constexpr int kTrayOrder = 1;
constexpr int kPieceOrder = 5;
constexpr int kPlacedOrder = 6;
constexpr int kDragOrder = 10;

}  // namespace

bool Puzzle::initContent() {
    Size w = Director::getInstance()->getWinSize();
    pictureNo_ = sublevel;

    background = addFullScreen("Jigsaw_Main_Bg.png");
    background2 = addSprite("Jigsaw_Main_Bg.png", {w.width / 2, w.height / 2 + 35}, fitX(), fitY(), 0);
    homeButton = addSprite("level.png", {cornerX(), 710}, fitX(), fitY(), 0);
    homeButton->setVisible(false);
    picture = addSprite(format("Jigsaw_Main_%d.png", pictureNo_), {w.width / 2, w.height / 2 - 1.1f + 35}, fitX(), fitY(), 4);
    cover = addSprite("Black_Trans.png", {w.width / 2, w.height / 2 + 35}, fitX(), fitY(), 4);

    for (int k = 1; k <= kPieces; ++k) tray_[static_cast<size_t>(k)] = toVec(tables::jigsawTray(k));

    for (int k = 1; k <= kPieces; ++k) {
        Sprite* piece = Sprite::create(format("Jig_Puzz_%d_%d.png", pictureNo_, k));
        piece->setTag(k);
        addChild(piece, kPieceOrder);
        piece->setPosition(toVec(tables::jigsawPlace(k)));
        pieces_[static_cast<size_t>(k)] = piece;
    }

    for (int k = 1; k <= kPieces; ++k) order_[static_cast<size_t>(k)] = k;
    puzzles::shufflePasses(order_.begin() + 1, order_.end(), kPieces, 1);

    // The whole picture shows for a second, then the pieces shrink and fly
    // out to the tray together.
    for (int k = 1; k <= kPieces; ++k) {
        // order_ holds the shuffled slot numbers, so no two pieces share a slot: if order_[3] is
        // 7, piece 3 flies to slot 7.
        Vec2 target = tray_[static_cast<size_t>(order_[static_cast<size_t>(k)])];
        // Both sequences last 2 s, and touchBegan skips the piece for as long as they run.
        pieces_[static_cast<size_t>(k)]->runAction(Spawn::create(
            Sequence::create(DelayTime::create(kIntroWait), EaseOut::create(ScaleTo::create(kIntroFlight, kTrayScale), kEase)),
            Sequence::create(DelayTime::create(kIntroWait), EaseOut::create(MoveTo::create(kIntroFlight, target), kEase))));
    }

    for (int k = 1; k <= kPieces; ++k) {
        Sprite* copy = Sprite::create(format("Jig_Puzz_%d_%d.png", pictureNo_, k));
        copy->setTag(k);
        // The copy's position is the drop target and its tag tells which piece fits there.
        copy->setVisible(false);
        addChild(copy, kPlacedOrder);
        copy->setPosition(toVec(tables::jigsawPlace(k)));
        placed_[static_cast<size_t>(k)] = copy;
    }
    return true;
}

void Puzzle::applyWideScreen() { squeeze(0.75f); }

bool Puzzle::touchBegan(Touch*) {
    for (int k = 1; k <= kPieces; ++k) {
        Sprite* piece = pieces_[static_cast<size_t>(k)];
        // Flying, shrinking or returning pieces cannot be taken; placed ones are out of reach.
        if (!isTouchOn(piece, HitRule::ShrunkMisses) || piece->isRunningAnyAction()) continue;
        Audio::playEffect(kClickSound);
        piece->runAction(ScaleTo::create(0.2f, 1.f));
        savedPosition_ = piece->getPosition();
        piece->setLocalZOrder(kDragOrder);
        selected_ = k;
        piece->setPosition(touchPoint);
        if (touchPoint.y < kLowestPickup) piece->setPositionY(kPickupLift);
        break;
    }
    return true;
}

void Puzzle::touchMoved(Touch*) {
    if (selected_ == 0) return;
    Sprite* piece = pieces_[static_cast<size_t>(selected_)];
    // At 260 or below the piece keeps its last height: a move from y = 300 straight to 250 leaves
    // it at 300.
    if (touchPoint.y > kLowestDrag) piece->setPositionY(touchPoint.y);
    piece->setPositionX(touchPoint.x);
}

void Puzzle::touchEnded(Touch*) {
    if (selected_ != 0) dropSelected();
    if (homeButton->isVisible() && isTouchOn(homeButton)) pressCornerButton(homeButton, [this] { goHome(); });
}

void Puzzle::dropSelected() {
    Sprite* piece = pieces_[static_cast<size_t>(selected_)];
    for (int k = 1; k <= kPieces; ++k) {
        Sprite* copy = placed_[static_cast<size_t>(k)];
        // Distance is measured from the piece, not the finger, since the two can differ in height.
        // Only the piece's own copy counts: 19.9 away settles it, 20 does not.
        if (copy->getPosition().distance(piece->getPosition()) >= kSnap || copy->getTag() != piece->getTag()) continue;
        Audio::playEffect(puzzles::kPutSound);
        log("Dmy %d Jigsaw_Part %d", copy->getTag(), piece->getTag());
        copy->setVisible(true);
        // A quick drop can come before the pick-up pulse has ended; it must
        // not grow the placed piece back.
        piece->stopAllActions();
        piece->setScale(0);
        ++placedCount_;
        selected_ = 0;
        if (placedCount_ == kPieces) complete();
        return;
    }

    Audio::playEffect(puzzles::kWrongSound);
    // Copied because selected_ is cleared before the callback runs.
    int k = selected_;
    // The piece keeps its drag order during the flight, so it passes above the others, and
    // SetOrder lowers it on landing.
    piece->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.2f, kTrayScale), MoveTo::create(0.2f, savedPosition_)),
        CallFunc::create([this, k] { SetOrder(k); })));
    selected_ = 0;
}

void Puzzle::complete() {
    Size w = Director::getInstance()->getWinSize();
    log("--------done-----------");
    Audio::playEffect(puzzles::kApplause);
    puzzles::addCompletionBurst(this, {w.width / 2, w.height / 2 + 600});
    // The placed copies fade away and leave the whole picture beneath them.
    for (int k = 1; k <= kPieces; ++k) {
        Sprite* copy = placed_[static_cast<size_t>(k)];
        copy->setVisible(true);
        copy->runAction(FadeOut::create(0.5f));
    }
    cover->setVisible(false);
    // touchEnded ignores the button while it is hidden, so up to this point the back key is the
    // way out.
    homeButton->setVisible(true);
}

// Order 1 puts a returned piece behind those never picked up, which still have order 5.
void Puzzle::SetOrder(int k) { pieces_[static_cast<size_t>(k)]->setLocalZOrder(kTrayOrder); }

}  // namespace playroom
