/*
 * Plays the violin through one table holding both buttons and strings, told apart by kFirstString.
 * Presses and slides both end in play, which records the item in slideMarker; a slide goes on only
 * if that item is a string, so one begun on a button sounds no strings.
 */
#include "screens/music/Violin.h"

#include "engine/Audio.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Violin)

namespace {
const Vec2 kButtons[] = {{484.05f, 434.91f}, {575.9f, 473.85f}, {667.75f, 509.79f}};
const Vec2 kStrings[] = {{241.45f, 421.94f}, {253.43f, 384}, {267.4f, 354.05f},
                         {278.39f, 320.1f},  {296.36f, 286.16f}, {305.34f, 255.21f}};
constexpr int kFirstString = 4;
constexpr int kLastItem = 9;
}  // namespace

void Violin::addInstrument() {
    body = addSprite("violion.png", {528.47f, 399.48f}, fitX(), fitY(), 0);
    slideMarker = kFirstString;
    for (int n = 1; n <= 3; ++n) addItem(items, format("Music_Btn_%d.png", n), kButtons[n - 1], 0.7f);
    for (const Vec2& pos : kStrings) addItem(items, "Violin_Btn_1.png", pos);
}

// Flash, sound and a note from the item's centre; the slide marker follows.
void Violin::play(int item) {
    Sprite* s = items.at(item);
    fadePulse(s, 0.2f, 180);
    slideMarker = item;
    // Strings are renumbered from 1: item 4 plays Guitarr_Key_1.mp3 and item 9 plays
    // Guitarr_Key_6.mp3.
    if (item < kFirstString) Audio::playEffect(format("gitar_key_sound_%d.mp3", item));
    else Audio::playEffect(format("Guitarr_Key_%d.mp3", item - kFirstString + 1));
    releaseNote(s->getPosition());
}

void Violin::fingerDown() {
    if (int n = scanIdle(items, 1, kLastItem)) play(n);
}

void Violin::fingerMoved() {
    // Slides run along the strings only.
    if (slideMarker < kFirstString) return;
    if (int n = scanIdle(items, kFirstString, kLastItem, slideMarker)) play(n);
}

void Violin::fingerUp() {
    logTouchPoint();
    // Zero is below kFirstString, so a finger still down cannot slide until a string is pressed
    // again.
    slideMarker = 0;
    checkHomeButton();
}

}  // namespace playroom
