// The xylophone: six bars on a frame. A touched bar sounds and stays dimmed
// while held; a slide plays each bar it reaches, like a glissando.
#pragma once

#include "screens/music/Instrument.h"

namespace playroom {

class Xylophone : public Instrument {
    PLAYROOM_SCREEN(Xylophone)

public:
    engine::Sprite* barFrame = nullptr;
    ItemTable bars;       // a bar's opacity is its state: 255 playable, 180 held
    int slideMarker = 0;  // bar last played; 1 at creation (none dimmed), 0 after a release

protected:
    Xylophone() : Instrument(ExitSounds::Ring) {}
    void addInstrument() override;
    void fingerDown() override;
    void fingerMoved() override;
    void fingerUp() override;
    void allFingersLifted() override;
};

}  // namespace playroom
