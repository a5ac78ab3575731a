/*
 * Plays the piano from one table whose item number decides the response: up to 10 is a key with
 * its own sound, above that a tune button handed to TuneButtons. slideMarker links the touch
 * phases: a press sets it, a slide moves it on, and a release clears it, which also stops other
 * fingers' slides until the next press.
 */
#include "screens/music/Make_Piano.h"

#include "engine/Audio.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Make_Piano)

namespace {
constexpr int kLastKey = 10;
constexpr int kLastItem = 13;
// No black key between white keys 3 and 4.
const float kBlackKeyX[] = {275, 402, 654, 781};
}  // namespace

void Make_Piano::addInstrument() {
    body = addSprite("Piano_Main.png", {524.48f, 418.94f}, fitX(), fitY(), 0);
    slideMarker = 1;
    for (int n = 1; n <= 6; ++n)
        addItem(items, format("Piano_Key_%d.png", n), {213.f + 125.f * static_cast<float>(n - 1), 337});
    // Added between the two rows of keys, so it lies over the white keys and under the black ones.
    blackKeyBacking = addSprite("Press_Black_Key.png", {525.98f, 400}, fitX(), fitY(), 0);
    for (float x : kBlackKeyX) addItem(items, "Black_Main_Key_1.png", {x, 398});
    top = addSprite("Piano_top.png", {525.98f, 544.74f}, fitX(), fitY(), 0);
    for (int n = 11; n <= kLastItem; ++n)
        addItem(items, format("Music_Press_Btn_%d.png", n - 10), {385.f + 140.f * static_cast<float>(n - 11), 535});
}

void Make_Piano::fingerDown() {
    int n = scanIdle(items, 1, kLastItem);
    if (!n) return;
    slideMarker = n;
    // Item 11 starts KeyMusic_9.mp3 and item 13 starts KeyMusic_11.mp3.
    if (n <= kLastKey) Audio::playEffect(format("Piano_%d.mp3", n));
    else tunes.start(n, n - 2);
    releaseNote(touchPoint);
    fadePulse(items.at(n), 0.15f, 180);
}

void Make_Piano::fingerMoved() {
    if (slideMarker <= 0) return;
    // Leaving out the marked item keeps a finger resting on it from flashing it over and over.
    int n = scanIdle(items, 1, kLastItem, slideMarker);
    if (!n) return;
    // A slide only flashes: no note sounds and no tune starts.
    fadePulse(items.at(n), 0.15f, 180);
    slideMarker = n;
    releaseNote(touchPoint);
}

void Make_Piano::fingerUp() {
    slideMarker = 0;
    if (tunes.active > 0) tunes.release(items.at(tunes.active));
    checkHomeButton();
}

}  // namespace playroom
