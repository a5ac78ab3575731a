// The flute: six finger holes in a row under the flute picture; the hole
// under the finger plays again when the finger lifts, unless still pulsing.
#pragma once

#include "screens/music/Instrument.h"

namespace playroom {

class Flute : public Instrument {
    PLAYROOM_SCREEN(Flute)

public:
    ItemTable holes;
    engine::Sprite* body = nullptr;

protected:
    Flute() : Instrument(ExitSounds::Ring) {}
    void addInstrument() override;
    void fingerDown() override;
    void fingerUp() override;

private:
    // Plays the idle hole under the touch point, if any, with a note from `noteAt`.
    void playHole(engine::Vec2 noteAt);
};

}  // namespace playroom
