// The piano: six white keys, four black keys and three tune buttons on the
// lid. A slide flashes the keys it reaches, in silence.
#pragma once

#include "screens/music/Instrument.h"

namespace playroom {

class Make_Piano : public Instrument {
    PLAYROOM_SCREEN(Make_Piano)

public:
    engine::Sprite* body = nullptr;
    engine::Sprite* blackKeyBacking = nullptr;
    engine::Sprite* top = nullptr;
    ItemTable items;     // white keys 1-6, black keys 7-10, tune buttons 11-13
    int slideMarker = 0;  // item last played by a touch down or a slide; 0 after a release
    TuneButtons tunes;

protected:
    Make_Piano() : Instrument(ExitSounds::Stop) {}
    void addInstrument() override;
    void fingerDown() override;
    void fingerMoved() override;
    void fingerUp() override;
};

}  // namespace playroom
