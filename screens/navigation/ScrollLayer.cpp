/*
 * Keeps a row of pages as children at fixed steps and scrolls by moving the whole layer. A drag
 * shifts the layer with the finger, and the release either steps one page or slides back.
 * currentScreen, counted from 1, is the shared state: the move methods change it at once, before
 * their action has run, and update enlarges that page.
 */
#include "screens/navigation/ScrollLayer.h"

#include "app/GameState.h"
#include "app/Screen.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

// Returns null if memory runs out or initWithPages fails; otherwise the layer is autoreleased, so
// the caller must add it to a parent or retain it to keep it.
ScrollLayer* ScrollLayer::create(Array* pageArray, int spacing, float startX, float posY) {
    auto* s = new (std::nothrow) ScrollLayer();
    if (!s) return nullptr;
    if (!s->initWithPages(pageArray, spacing, startX, posY)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

ScrollLayer::~ScrollLayer() {
    // Null if initWithPages failed before creating the listener.
    if (touchListener) touchListener->release();
}

bool ScrollLayer::initWithPages(Array* pageArray, int spacing, float startX, float posY) {
    if (!Layer::init()) return false;
    // A longer array is refused before the loop below can write past the end of pages.
    if (!pageArray || pageArray->count() > static_cast<size_t>(kMaxPages)) return false;
    logText("Come init");
    currentScreen = 1;
    // The distance between page centres: a window 1024 wide with spacing 24 gives 1000.
    pageWidth = static_cast<int>(Director::getInstance()->getWinSize().width - static_cast<float>(spacing));

    int count = static_cast<int>(pageArray->count());
    for (int i = 0; i < count; ++i) {
        log("Come in %d", i);
        Node* page = pageArray->objectAtIndex(static_cast<size_t>(i));
        pages[i] = page;
        page->setAnchorPoint({0.5f, 0.5f});
        page->setPosition(static_cast<float>(pageWidth * i) + startX, posY);
        addChild(page, count - i);  // earlier pages lie in front of later ones
    }
    pageCount = count;

    touchListener = EventListenerTouchOneByOne::create();
    touchListener->retain();  // registered and unregistered with every enter and exit
    // Other listeners can still receive the touches this layer handles.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    touchListener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    touchListener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };

    scheduleUpdate();
    return true;
}

void ScrollLayer::onEnter() {
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(touchListener, this);
    Layer::onEnter();
}

void ScrollLayer::onExit() {
    EventDispatcher::get().removeEventListener(touchListener);
    Layer::onExit();
}

// Runs after the actions of the frame, so the enlargement wins over any
// scale action on the current page.
void ScrollLayer::update(float) {
    // The array index starts at 0 and currentScreen at 1, hence i + 1.
    for (int i = 0; i < pageCount; ++i) pages[i]->setScale(i + 1 == currentScreen ? 1.2f : 1.f);
}

// With pageWidth 1000, page 1 rests at x 0 and page 3 at -2000.
Vec2 ScrollLayer::pagePosition(int page) const { return {static_cast<float>((1 - page) * pageWidth), 0}; }

void ScrollLayer::moveToPage(int page, float delay, float duration) {
    runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(duration, pagePosition(page))));
    currentScreen = page;
}

void ScrollLayer::setToPage(int page) {
    runAction(EaseBackOut::create(MoveTo::create(0, pagePosition(page))));
    currentScreen = page;
}

void ScrollLayer::moveToNextPage() {
    // Worked out before currentScreen goes up: leaving page 2 with pageWidth 1000 gives -2000, the
    // place of page 3. There is no range check here, so the caller must know that a next page
    // exists.
    runAction(MoveTo::create(0.3f, {static_cast<float>(-pageWidth * currentScreen), 0}));
    currentScreen += 1;
}

void ScrollLayer::moveToPreviousPage() {
    runAction(MoveTo::create(0.3f, {static_cast<float>((2 - currentScreen) * pageWidth), 0}));
    currentScreen -= 1;
}

bool ScrollLayer::touchBegan(Touch* touch) {
    logText("Come....A");
    if (isScrollViewTouch) {
        lastTouch = touch->getLocation();
        pressX = static_cast<int>(lastTouch.x);
    }
    return true;
}

void ScrollLayer::touchMoved(Touch* touch) {
    logText("Come....B");
    if (!isScrollViewTouch) return;
    Vec2 n = touch->getLocation();
    // The row never follows the finger past either end.
    if (currentScreen == pageCount && lastTouch.x > n.x) return;
    if (currentScreen == 1 && lastTouch.x < n.x) return;
    lastTouch = n;
    setPosition(static_cast<float>((1 - currentScreen) * pageWidth) + (n.x - static_cast<float>(pressX)), 0);
}

void ScrollLayer::touchEnded(Touch* touch) {
    if (!isScrollViewTouch) return;
    Node* parent = getParent();
    Vec2 world = touch->getLocation();
    Vec2 p = parent ? parent->convertToNodeSpace(world) : world;
    int d = static_cast<int>(p.x) - pressX;
    // With pageWidth 1000 this is 142, so a drag of 143 units can turn the page and one of 142
    // cannot.
    int threshold = pageWidth / 7;
    if (d < -threshold && currentScreen + 1 <= pageCount) {
        Audio::playEffect(kClickSound);
        moveToNextPage();
    } else if (d > threshold && currentScreen - 1 > 0) {
        Audio::playEffect(kClickSound);
        moveToPreviousPage();
    } else {
        // Short drags end here, and so do long ones past the first or last page; the row slides
        // back into place.
        moveToPage(currentScreen, 0, 0.3f);
    }
}

}  // namespace playroom
