// A horizontal row of pages, one thumbnail each, swiped one page at a time.
// The page in the middle is enlarged; the page shown is published in
// currentScreen for the chooser that owns the scroller. The scroller knows
// nothing about taps: its touch listener does not swallow, so the chooser
// behind it hears every touch too.
#pragma once

#include "engine/Array.h"
#include "engine/Event.h"
#include "engine/Node.h"

namespace playroom {

class ScrollLayer : public engine::Layer {
public:
    static constexpr int kMaxPages = 100;

    // pages: the page nodes (at most kMaxPages), placed pageWidth apart from
    // startX at posY; pageWidth = window width - spacing. Null if it cannot
    // be built.
    static ScrollLayer* create(engine::Array* pages, int spacing, float startX, float posY);
    ~ScrollLayer() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // After `delay` s, slides to `page` in `duration` s; currentScreen changes at once.
    void moveToPage(int page, float delay, float duration);
    // Stands on `page` from the next frame on, without a visible move.
    void setToPage(int page);
    void moveToNextPage();
    void moveToPreviousPage();

    int getPageCount() const { return pageCount; }
    int getPageWidth() const { return pageWidth; }
    engine::Node* getPage(int index) const { return index >= 0 && index < pageCount ? pages[index] : nullptr; }

protected:
    ScrollLayer() = default;
    bool initWithPages(engine::Array* pageArray, int spacing, float startX, float posY);

    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);

private:
    // Where the scroller stands while `page` (from 1) is current.
    engine::Vec2 pagePosition(int page) const;

    engine::Node* pages[kMaxPages] = {};
    int pageCount = 0;
    int pageWidth = 0;
    engine::Vec2 lastTouch;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    int pressX = 0;
};

}  // namespace playroom
