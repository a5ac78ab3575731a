#include "screens/music/Xylophone.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Xylophone)

namespace {
const Vec2 kBars[] = {{144.61f, 410.96f}, {280.38f, 409.96f}, {420.15f, 406.96f},
                      {560.92f, 408.96f}, {708.68f, 407.96f}, {845.45f, 406.96f}};
constexpr int kBarCount = 6;
constexpr uint8_t kPlayable = 255;
constexpr uint8_t kHeld = 180;
}  // namespace

void Xylophone::addInstrument() {
    barFrame = addSprite("Xylo_Back_Part.png", {517.49f, 411.96f}, fitX(), fitY(), 0);
    for (int n = 1; n <= kBarCount; ++n) addItem(bars, format("Xylo_Btn_%d.png", n), kBars[n - 1]);
    slideMarker = 1;
}

void Xylophone::fingerDown() {
    // Only a dimmed bar is refused; a bar just left by a slide plays at once.
    int n = scan(bars, 1, kBarCount, [](int, Sprite* bar) { return bar->getOpacity() == kPlayable; });
    if (!n) return;
    slideMarker = n;
    Audio::playEffect(format("Xilofon_Key_%d.mp3", n));
    releaseNote(bars.at(n)->getPosition());
    bars.at(n)->setOpacity(kHeld);
}

void Xylophone::fingerMoved() {
    if (slideMarker <= 0) return;
    int n = scan(bars, 1, kBarCount, [this](int k, Sprite* bar) {
        return bar->getOpacity() == kPlayable && k != slideMarker && isIdle(bar);
    });
    if (!n) return;
    bars.at(slideMarker)->setOpacity(kPlayable);
    slideMarker = n;
    Sprite* bar = bars.at(n);
    bar->setOpacity(kHeld);
    // Keeps the bar busy so that the same slide does not take it again at once.
    bar->runAction(DelayTime::create(0.3f));
    releaseNote(bar->getPosition());
    Audio::playEffect(format("Xilofon_Key_%d.mp3", n));
}

void Xylophone::fingerUp() {
    logTouchPoint();
    checkHomeButton();
    if (slideMarker > 0) {
        bars.at(slideMarker)->setOpacity(kPlayable);
        slideMarker = 0;
    }
}

// With several fingers a bar can stay dimmed after its finger left (another
// finger moved the marker on); such a bar would never play again.
void Xylophone::allFingersLifted() {
    for (int n = 1; n <= kBarCount; ++n) bars.at(n)->setOpacity(kPlayable);
}

}  // namespace playroom
