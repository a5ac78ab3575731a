#include "screens/navigation/ThumbChooser.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Array.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

namespace {
// The enlarged page in the middle of the row, in the chooser's space.
constexpr Rect kCentralRect{347.27f, 201.8f, 324.f, 364.f};
constexpr float kTapTravel = 10.f;
}  // namespace

// Numbers start at 1; one outside the row gives null, and pressThumbnail then skips the pulse.
Sprite* ThumbChooser::thumbnail(int n) const {
    return n >= 1 && n <= static_cast<int>(thumbnails.size()) ? thumbnails[static_cast<size_t>(n - 1)] : nullptr;
}

void ThumbChooser::buildChooser(const std::string& cornerFile, const std::string& thumbFormat, int count) {
    Size w = Director::getInstance()->getWinSize();
    background = addFullScreen("Velmira_Bg.png");
    title = addSprite("Title.png", {w.width / 2, w.height / 2 + 290}, 0.8f, 0.8f, 0);
    cornerButton = addSprite(cornerFile, {cornerX(), 710}, fitX(), fitY(), 0);

    Array* pages = Array::createWithCapacity(50);
    for (int j = 1; j <= count; ++j) {
        Sprite* thumb = Sprite::create(format(thumbFormat.c_str(), j));
        thumb->setScale(fitX(), fitY());
        pages->addObject(thumb);
        thumbnails.push_back(thumb);
    }
    isScrollViewTouch = 1;
    scroller = ScrollLayer::create(pages, static_cast<int>(660 * fitX()), 512 * fitX(), 330 * fitY());
    if (scroller) addChild(scroller, 2);
}

void ThumbChooser::openOnPage(int page) {
    // With no pages the upper bound of the clamp, 0, would lie below its lower bound, 1, which
    // std::clamp does not allow. In a row of 12, page 0 becomes 1 and page 15 becomes 12.
    if (!scroller || scroller->getPageCount() == 0) return;
    scroller->setToPage(std::clamp(page, 1, scroller->getPageCount()));
}

void ThumbChooser::wiggleIfOnTitle() {
    if (isTouchOn(title)) wiggleTitle(title);
}

bool ThumbChooser::isThumbnailTap() const {
    // The scroller hears the same touch, so the travel limit keeps a swipe from also choosing. A
    // press at (500, 400) released at (506, 408) has moved exactly 10 and no longer counts.
    return kCentralRect.containsPoint(touchPoint) && touchStart.distance(touchPoint) < kTapTravel;
}

void ThumbChooser::pressThumbnail() {
    Audio::playEffect("btn.mp3");
    // The scroller's per-frame enlargement hides this pulse; it is kept for its timing.
    if (Sprite* t = thumbnail(currentScreen))
        t->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.f)));
    scheduleOnce([this](float) { GotoNext(); }, 0.4f, "GotoNext");
}

bool ThumbChooser::isOnCornerButton() const { return isTouchOn(cornerButton); }

}  // namespace playroom
