#include "screens/puzzles/hexa_Puzzle.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "screens/puzzles/PuzzleTables.h"
#include "screens/puzzles/PuzzleShared.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(hexa_Puzzle)

namespace {

// The sprite arrays are sized by the class constant while piece counts come from the tables, so
// the two limits must agree or the build stops.
static_assert(tables::kHexaMaxPieces == hexa_Puzzle::kMaxPieces);

constexpr float kSnap = 30.f;       // nearer than this to its place, a piece snaps in
constexpr float kLowestDrag = 200.f;  // at or below this the piece only follows sideways
constexpr float kTrayScale = 0.6f;
constexpr int kTrayPlaces = tables::kHexaTrayCount;
// Out of 255, so the hint reaches about 39 percent opacity.
constexpr uint8_t kHintPeak = 100;

}  // namespace

bool hexa_Puzzle::initContent() {
    Size w = Director::getInstance()->getWinSize();
    // The chooser only offers pictures 1 to 10; anything else would read past the tables.
    pictureNo_ = std::clamp(sublevel, 1, tables::kHexaPictureCount);
    pieceCount_ = tables::hexaPieceCount(pictureNo_);
    int outline = tables::hexaShapeNumber(pictureNo_);
    Vec2 centre{w.width / 2 - 139, w.height / 2 + 35};

    background = addFullScreen("Hexa_Bg.png");
    background2 = addSprite("Hexa_Bg.png", {w.width / 2, w.height / 2 + 35}, fitX(), fitY(), 0);
    homeButton = addSprite("level.png", {cornerX(), 710}, fitX(), fitY(), 10);
    homeButton->setVisible(false);
    picture = addSprite(format("Jigsaw_Main_%d.png", pictureNo_), centre, fitX(), fitY(), 0);
    shape = addSprite(format("Xexa_Shape_%d.png", outline), centre, fitX(), fitY(), 0);
    hint = addSprite(format("Jigsaw_Main_%d.png", pictureNo_), centre, fitX(), fitY(), 0);
    hint->setOpacity(0);
    hint->setVisible(false);
    // Blinks faintly whenever it is shown, as a hint while a piece is dragged.
    hint->runAction(RepeatForever::create(Sequence::create(FadeTo::create(2.f, kHintPeak), FadeOut::create(2.f))));
    border = addSprite(format("Xexa_Border_Top_%d.png", outline), {centre.x, w.height / 2 - 1 + 35}, fitX(), fitY(), 0);

    // Slot 0 stays unused in these arrays, which leaves 0 free to mean no piece.
    for (int k = 1; k <= pieceCount_; ++k) Index[static_cast<size_t>(k)] = k;
    // With a least of 1 the first pass always runs, and nine pieces are shuffled between one and
    // nine times.
    puzzles::shufflePasses(Index.begin() + 1, Index.begin() + 1 + pieceCount_, static_cast<uint32_t>(pieceCount_), 1);

    for (int k = 1; k <= pieceCount_; ++k) {
        Sprite* use = Sprite::create(format("Hexa_Puzzle_%d_%d.png", pictureNo_, k));
        // Transparent until its piece is placed, yet its position already serves as the target of
        // the drag.
        use->setOpacity(0);
        use->setTag(k + kBoardTag);
        addChild(use, 0);
        Puzzle_Use[static_cast<size_t>(k)] = use;

        // Board sprites keep the picture's own numbering; only the tray is shuffled, so slot k
        // shows piece Index[k].
        int piece = Index[static_cast<size_t>(k)];
        Sprite* thumb = Sprite::create(format("Hexa_Puzzle_%d_%d.png", pictureNo_, piece));
        // Scale 0 hides the pieces still waiting and also makes puzzles::hits refuse them.
        thumb->setScale(0);
        thumb->setTag(piece + kTrayTag);
        addChild(thumb, 3);
        Puzzle_Thumb[static_cast<size_t>(k)] = thumb;
        log("Index[i] =%d Thumb Tag %d use Tag%d", piece, thumb->getTag(), use->getTag());
    }

    for (int k = 1; k <= pieceCount_; ++k) {
        tables::TablePoint p = tables::hexaPlace(pictureNo_, k);
        Puzzle_Use[static_cast<size_t>(k)]->setPosition(p.x, p.y);
    }
    // Picture 6 has its outline 3 units to the right of the other pictures' (-136 against -139).
    float outlineX = pictureNo_ == 6 ? w.width / 2 - 136 : centre.x;
    shape->setPositionX(outlineX);
    border->setPositionX(outlineX);

    // The first three tray pieces pop up one after another.
    shownCount_ = kTrayPlaces;
    // The second bound covers a picture with fewer pieces than tray places. Delays grow by 0.2 s,
    // so the third piece starts at 0.4 s and settles at 0.9 s.
    for (int i = 1; i <= kTrayPlaces && i <= pieceCount_; ++i) {
        Sprite* thumb = Puzzle_Thumb[static_cast<size_t>(i)];
        tables::TablePoint p = tables::hexaTray(i);
        thumb->setPosition(p.x, p.y);
        thumb->runAction(Sequence::create(DelayTime::create(0.2f * static_cast<float>(i - 1)), ScaleTo::create(0.2f, 0.5f),
                                          ScaleTo::create(0.2f, 0.f), ScaleTo::create(0.1f, kTrayScale)));
    }
    return true;
}

void hexa_Puzzle::applyWideScreen() { squeeze(0.75f); }

bool hexa_Puzzle::touchBegan(Touch*) {
    // Every tray piece is tested; where several are hit the last one counts.
    for (int i = 1; i <= pieceCount_; ++i) {
        Sprite* thumb = Puzzle_Thumb[static_cast<size_t>(i)];
        if (!isTouchOn(thumb, HitRule::ShrunkMisses)) continue;
        Audio::playEffect(kClickSound);
        MoveNo = i;
        thumb->setScale(1);
        savedPosition_ = thumb->getPosition();
        for (int j = 1; j <= pieceCount_; ++j) {
            int difference = Puzzle_Use[static_cast<size_t>(j)]->getTag() - thumb->getTag();
            log("Puzzle_Use[j]->getTag()-Puzzle_Thumb[MoveNo]->getTag() %d", difference);
            if (difference == kBoardTag - kTrayTag) {
                PartNo = j;
                hint->setVisible(true);
                break;
            }
        }
    }
    return true;
}

void hexa_Puzzle::touchMoved(Touch*) {
    if (MoveNo == 0) return;
    Sprite* thumb = Puzzle_Thumb[static_cast<size_t>(MoveNo)];
    // With the finger at or below the limit, the piece keeps its last height.
    if (touchPoint.y > kLowestDrag) thumb->setPositionY(touchPoint.y);
    thumb->setPositionX(touchPoint.x);
    // Measured from the piece and not from the finger, as the two part company below the drag
    // limit.
    float distance = thumb->getPosition().distance(Puzzle_Use[static_cast<size_t>(PartNo)]->getPosition());
    log("PartNo %d %f", PartNo, static_cast<double>(distance));
    // placeDragged clears MoveNo, so later moves of the same touch return at the top and
    // touchEnded plays no wrong sound.
    if (distance < kSnap) placeDragged();
}

void hexa_Puzzle::placeDragged() {
    Sprite* thumb = Puzzle_Thumb[static_cast<size_t>(MoveNo)];
    Sprite* use = Puzzle_Use[static_cast<size_t>(PartNo)];
    Audio::playEffect(puzzles::kPutSound);
    use->stopAllActions();
    hint->setVisible(false);
    // The board sprite now shows the piece, and the dragged thumb disappears below.
    use->setOpacity(255);
    // A piece snapped in while it still pops up must not grow back.
    thumb->stopAllActions();
    thumb->setScale(0);
    MoveNo = 0;
    ++shownCount_;
    // After the first placement the count is 4 and slot 4 comes out. With nine pieces the sixth
    // placement brings out the last one, and later ones leave their place empty.
    if (shownCount_ <= pieceCount_) {
        Sprite* next = Puzzle_Thumb[static_cast<size_t>(shownCount_)];
        next->setPosition(savedPosition_);
        next->runAction(ScaleTo::create(0.3f, kTrayScale));
    }
    // The count began at kTrayPlaces, so the difference is the number of pieces placed; with three
    // tray places, nine pieces are finished at 12.
    if (shownCount_ - kTrayPlaces == pieceCount_) complete();
}

void hexa_Puzzle::touchEnded(Touch*) {
    log("Puzzle_Use[%d]->setPosition(Vec2(%0.2f,%0.2f));", PartNo, static_cast<double>(touchPoint.x),
        static_cast<double>(touchPoint.y));
    if (homeButton->isVisible() && isTouchOn(homeButton)) pressCornerButton(homeButton, [this] { goHome(); });
    if (MoveNo > 0) {
        // Released away from its place: straight back to the tray.
        Audio::playEffect(puzzles::kWrongSound);
        Sprite* thumb = Puzzle_Thumb[static_cast<size_t>(MoveNo)];
        thumb->setPosition(savedPosition_);
        thumb->setScale(kTrayScale);
        MoveNo = 0;
        Sprite* use = Puzzle_Use[static_cast<size_t>(PartNo)];
        use->stopAllActions();
        hint->setVisible(false);
        use->setOpacity(0);
    }
}

void hexa_Puzzle::complete() {
    Size w = Director::getInstance()->getWinSize();
    puzzles::addCompletionBurst(this, {350, w.height / 2 + 600});
    Audio::playEffect(puzzles::kApplause);
    homeButton->setVisible(true);
    hint->stopAllActions();
    hint->setVisible(true);
    border->setVisible(false);
    shape->setVisible(false);
    // The placed pieces go away together with outline and border, leaving the undivided picture on
    // view.
    for (int k = 1; k <= pieceCount_; ++k) Puzzle_Use[static_cast<size_t>(k)]->setScale(0);
}

}  // namespace playroom
