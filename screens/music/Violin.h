// The violin: three sound buttons and six string spots in a slanting row; a
// slide along the row plays each string it reaches.
#pragma once

#include "screens/music/Instrument.h"

namespace playroom {

class Violin : public Instrument {
    PLAYROOM_SCREEN(Violin)

public:
    engine::Sprite* body = nullptr;
    ItemTable items;      // sound buttons 1-3, strings 1-6 as items 4-9
    int slideMarker = 0;  // item played last: 0 none, 1-3 a button, 4-9 a string

protected:
    Violin() : Instrument(ExitSounds::Stop) {}
    void addInstrument() override;
    void fingerDown() override;
    void fingerMoved() override;
    void fingerUp() override;

private:
    void play(int item);
};

}  // namespace playroom
