// The saxophone: four keys along the neck, each silencing whatever plays
// before its own note, and three tune buttons that vanish while held.
#pragma once

#include "screens/music/Instrument.h"

namespace playroom {

class Xophone : public Instrument {
    PLAYROOM_SCREEN(Xophone)

public:
    engine::Sprite* body = nullptr;
    ItemTable keys;
    ItemTable tuneButtons;
    TuneButtons tunes;

protected:
    // The home button lies below the saxophone where they overlap.
    Xophone() : Instrument(ExitSounds::Stop, 0) {}
    void addInstrument() override;
    void fingerDown() override;
    void fingerUp() override;
    void allFingersLifted() override;
};

}  // namespace playroom
