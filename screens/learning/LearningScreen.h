// What the toy computer and the spelling quiz have in common: the computer
// background with its "level" button, the column of five mode thumbnails at
// the left edge, the keys with their white captions, the key press
// animation and the wide-screen squeeze.
#pragma once

#include <string>
#include <vector>

#include "app/Screen.h"

namespace playroom {

class LearningScreen : public Screen {
public:
    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    std::vector<engine::Sprite*> modeThumbs;  // thumbnail i at [i - 1]

protected:
    LearningScreen() = default;

    // The background and the home button, first children of both screens.
    void addFrame();
    // Thumbnails 1 to 5 (1-4 the computer's modes, 5 the quiz); the one
    // numbered `current` is tinted grey.
    void addModeStrip(int current);
    // A white caption centred on the key's face, tag 5 (the child the press
    // animation pushes down).
    static engine::Label* addCaption(engine::Sprite* key, const std::string& text);
    // The key flips to its pressed picture and back (0.3 s in all, which
    // keeps it busy); its caption (tag 5) and swatch top (tag 10) drop by
    // (1, -5) for the first 0.15 s.
    static void pressKey(engine::Sprite* key);
    // A colour on the display: the swatch tinted with it, the untinted top
    // drawn over it at its centre.
    engine::Sprite* addSwatch(engine::Vec2 pos, float scale, engine::Color3B colour, int z);

    static bool isIdle(const engine::Node* n) { return !n->isRunningAnyAction(); }

    // Thumbnail i, when touched, idle and not the one of Computer_Level:
    // click, squeeze, and through the loading screen into mode i (5: the
    // quiz at its first word). True when it leads away.
    bool tapModeThumb(int i);
    // Scans the thumbnails 1 to 5; true when one led away.
    bool tapModeStrip();
    // Click, pulse and home 0.5 s later when the touch is on the button.
    void tapHomeButton();

    void applyWideScreen() override;
};

}  // namespace playroom
