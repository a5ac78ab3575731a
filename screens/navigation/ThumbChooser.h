// What the activity chooser and the sub-choosers have in common: the
// background, the title, a corner button back to the screen above, a row of
// thumbnails in the paged scroller, and the tap rule that turns a touch into
// a choice of the thumbnail in the middle.
#pragma once

#include <string>
#include <vector>

#include "app/Screen.h"
#include "screens/navigation/ScrollLayer.h"

namespace playroom {

class ThumbChooser : public Screen {
public:
    engine::Vec2 touchStart;                  // touch down point, in the screen's space
    engine::Sprite* background = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* cornerButton = nullptr;   // "Home.png" or "level.png"
    std::vector<engine::Sprite*> thumbnails;  // thumbnail n at index n - 1
    ScrollLayer* scroller = nullptr;

    engine::Sprite* thumbnail(int n) const;
    // Acts on the chosen thumbnail; runs 0.4 s after the tap.
    virtual void GotoNext() = 0;

protected:
    ThumbChooser() = default;

    // Background, title, corner button, then `count` thumbnails named by
    // `thumbFormat` in a scroller above them; sets isScrollViewTouch.
    void buildChooser(const std::string& cornerFile, const std::string& thumbFormat, int count);
    // Shows `page` first; a page outside the row would leave the row empty,
    // so it is brought to the nearest end.
    void openOnPage(int page);
    void applyWideScreen() override { squeeze(0.75f); }

    // The title wiggles (with its sound) when touchPoint lies on it.
    void wiggleIfOnTitle();
    // Released inside the central rectangle, less than 10 units from the press.
    bool isThumbnailTap() const;
    // The tap's sound and pulse on the thumbnail in the middle, GotoNext 0.4 s later.
    void pressThumbnail();
    bool isOnCornerButton() const;
};

}  // namespace playroom
