/*
 * Configures SubChooser with six thumbnails and six screen names, one per instrument, instead of
 * one shared target.
 */
#include "screens/navigation/Music_Level.h"

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Music_Level)

namespace {
const SubChooserInfo kInfo{"Music_Thumb_%d.png", 6, false,
                           {"Xylophone", "Make_Piano", "Drum_Play", "Flute", "Violin", "Xophone"}};
}  // namespace

Music_Level::Music_Level() : SubChooser(kInfo) {}

}  // namespace playroom
