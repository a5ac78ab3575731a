/*
 * Answers a press with two separate scans, one for keys and one for tune buttons. Keys use running
 * actions as their busy state, tune buttons use opacity: a press fades the button to 0, and a
 * release brings it back through TuneButtons.
 */
#include "screens/music/Xophone.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Xophone)

namespace {
const Vec2 kKeys[] = {{507.01f, 483.84f}, {573.9f, 551.72f}, {648.78f, 607.63f}, {730.64f, 641.58f}};
const Vec2 kTuneButtons[] = {{243.44f, 313.12f}, {360.25f, 229.25f}, {466.08f, 332.09f}};
constexpr int kKeyCount = 4;
constexpr int kTuneCount = 3;
}  // namespace

void Xophone::addInstrument() {
    body = addSprite("Saxophone.png", {534.46f, 355.55f}, fitX(), fitY(), 0);
    for (int k = 1; k <= kKeyCount; ++k) addItem(keys, format("Saxo_Btn_%d.png", k), kKeys[k - 1]);
    for (int t = 1; t <= kTuneCount; ++t)
        addItem(tuneButtons, format("Music_Press_Btn_%d.png", t), kTuneButtons[t - 1]);
}

void Xophone::fingerDown() {
    // Keys go first: if one touch hits both, a stopAllEffects after the tune's start would silence
    // it at once.
    if (int k = scanIdle(keys, 1, kKeyCount)) {
        // One key note at a time: it also ends a playing tune.
        Audio::stopAllEffects();
        Audio::playEffect(format("Flute_%d.mp3", k));
        scalePulse(keys.at(k), 1.12);
        releaseNote({235.46f, 446.9f});
    }
    // A button still fading back (below full opacity) cannot be pressed.
    int t = scan(tuneButtons, 1, kTuneCount, [](int, Sprite* b) { return b->getOpacity() == 255; });
    if (t) {
        // Buttons 1 to 3 start KeyMusic_9.mp3 to KeyMusic_11.mp3.
        tunes.start(t, t + 8);
        tuneButtons.at(t)->runAction(FadeTo::create(0.15f, 0));
    }
}

void Xophone::fingerUp() {
    logTouchPoint();
    checkHomeButton();
    if (tunes.active >= 1) tunes.release(tuneButtons.at(tunes.active));
}

// If one finger holds button 1 and a second presses button 2, the first lift releases 2 and clears
// active, so button 1 stays hidden until this call.
void Xophone::allFingersLifted() { tunes.releaseStranded(tuneButtons, 1, kTuneCount); }

}  // namespace playroom
