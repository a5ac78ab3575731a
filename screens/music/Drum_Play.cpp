#include "screens/music/Drum_Play.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Drum_Play)

namespace {
struct Pad {
    Vec2 pos;
    int z;
};
const Pad kPads[] = {
    {{508.01f, 315.18f}, 2}, {{270.4f, 388.06f}, 1},  {{208.5f, 239.3f}, 2},  {{748.61f, 406.03f}, 1},
    {{800.53f, 248.29f}, 3}, {{222.48f, 701.54f}, 0}, {{796.53f, 706.54f}, 0},
};
constexpr int kLastDrum = 5;  // pads 6 and 7 are the cymbals
constexpr int kPadCount = 7;
}  // namespace

void Drum_Play::addInstrument() {
    Size w = Director::getInstance()->getWinSize();
    stand = addSprite("Drum_Stamd.png", {w.width / 2, w.height / 2 + 50}, fitX(), fitY(), 0);
    for (int n = 1; n <= kPadCount; ++n) addItem(pads, format("Drumn_%d.png", n), {0, 0});
    for (int n = 1; n <= kPadCount; ++n) {
        pads.at(n)->setLocalZOrder(kPads[n - 1].z);
        pads.at(n)->setPosition(kPads[n - 1].pos);
    }
}

// The kit's own squeeze: the layer narrower and flatter, with the background
// enlarged on its own so that more of the display stays covered.
void Drum_Play::applyWideScreen() {
    squeeze(0.65f, 0.9f);
    background->setScale(1.15f, 1.2f);
}

void Drum_Play::fingerDown() {
    if (int n = scanIdle(pads, 1, kLastDrum)) {
        releaseNote({400, 620});
        releaseNote({610, 620});
        scalePulse(pads.at(n), 1.25);
        Audio::playEffect(format("Drum_Key_%d.mp3", n));
    }
    // The cymbals are scanned in every case, so one touch can hit a drum and a cymbal.
    if (int n = scanIdle(pads, kLastDrum + 1, kPadCount)) {
        releaseNote({400, 620});
        releaseNote({610, 580});
        fadePulse(pads.at(n), 0.15f, 100);
        Audio::playEffect(format("Drum_Key_%d.mp3", n));
    }
}

void Drum_Play::fingerUp() {
    logTouchPoint();
    checkHomeButton();
}

}  // namespace playroom
