#include "screens/music/Flute.h"

#include "engine/Audio.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Flute)

namespace {
const float kHoleX[] = {304, 394, 484, 573, 656, 741};
constexpr int kHoleCount = 6;
}  // namespace

void Flute::addInstrument() {
    for (int n = 1; n <= kHoleCount; ++n) addItem(holes, format("Flute_Btn_%d.png", n), {kHoleX[n - 1], 483});
    // Added after the holes, so the flute is drawn over them; they show through its openings.
    body = addFullScreen("Flute.png", 0);
}

void Flute::playHole(Vec2 noteAt) {
    int n = scanIdle(holes, 1, kHoleCount);
    if (!n) return;
    Audio::playEffect(format("Flute_%d.mp3", n));
    scalePulse(holes.at(n), 1.12);
    releaseNote(noteAt);
}

void Flute::fingerDown() { playHole({950, 400}); }

void Flute::fingerUp() {
    logTouchPoint();
    checkHomeButton();
    playHole({920, 550});
}

}  // namespace playroom
