// The drum kit: seven pads over a drum stand. Pads 1 to 5 pulse, the two
// cymbals in the top corners (6 and 7) flash; one touch may play one of each.
#pragma once

#include "screens/music/Instrument.h"

namespace playroom {

class Drum_Play : public Instrument {
    PLAYROOM_SCREEN(Drum_Play)

public:
    engine::Sprite* stand = nullptr;
    ItemTable pads;

protected:
    Drum_Play() : Instrument(ExitSounds::Stop) {}
    void addInstrument() override;
    void applyWideScreen() override;
    void fingerDown() override;
    void fingerUp() override;
};

}  // namespace playroom
