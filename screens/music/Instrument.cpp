#include "screens/music/Instrument.h"

#include <limits>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"

using namespace engine;

namespace playroom {

namespace {
constexpr int kReturningTag = 1;  // a released tune button fading back
}  // namespace

void TuneButtons::start(int button, int tuneFile) {
    active = button;
    // The first tune of a screen has nothing to stop.
    if (tuneSound != 0) Audio::stopEffect(static_cast<int>(tuneSound));
    tuneSound = static_cast<unsigned>(Audio::playEffect(format("KeyMusic_%d.mp3", tuneFile)));
}

void TuneButtons::release(Node* button) {
    // A fade or pulse still running would otherwise change the opacity during the fade back. The
    // tag on the new fade lets releaseStranded leave this button alone.
    button->stopAllActions();
    button->runAction(FadeTo::create(0.15f, 255))->setTag(kReturningTag);
    active = 0;
}

void TuneButtons::releaseStranded(const ItemTable& buttons, int first, int last) {
    for (int n = first; n <= last; ++n) {
        Sprite* b = buttons.at(n);
        // Opacity alone would miss a button whose fade has started but not yet lowered it.
        bool held = b->getOpacity() < 255 || b->isRunningAnyAction();
        if (held && !b->getActionByTag(kReturningTag)) release(b);
    }
}

bool Instrument::initContent() {
    background = addFullScreen("Music_Bg.png", 0);
    homeButton = addSprite("level.png", {cornerX(), 710}, fitX(), fitY(), homeButtonZ_);
    addInstrument();
    return true;
}

void Instrument::applyWideScreen() { squeeze(0.75f); }

Sprite* Instrument::addItem(ItemTable& items, const std::string& file, Vec2 pos, float scale) {
    Sprite* item = addSprite(file, pos, scale, scale, 0);
    // The item's number is its place in the table, so the order of addItem calls fixes the
    // numbering.
    items.add(item);
    return item;
}

int Instrument::scan(const ItemTable& items, int first, int last,
                     const std::function<bool(int, Sprite*)>& test) const {
    for (int n = first; n <= last; ++n) {
        Sprite* item = items.at(n);
        if (isTouchOn(item) && test(n, item)) return n;
    }
    return 0;
}

int Instrument::scanIdle(const ItemTable& items, int first, int last, int except) const {
    return scan(items, first, last, [except](int n, Sprite* item) { return n != except && isIdle(item); });
}

void Instrument::releaseNote(Vec2 at) {
    int picture = static_cast<int>(Random::next() % 9 + 1);
    Sprite* note = Sprite::create(format("Music_Nota%d.png", picture));
    note->setPosition(at);
    note->setAnchorPoint({0.5f, 0.2f});
    note->setScale(0);
    addChild(note, 0);
    note->runAction(ScaleTo::create(0.2f, 0.7f));
    // The rise takes 2 s from any height, so a lower start means a faster note: from y 620 it
    // covers 280 units, from y 400 it covers 500.
    note->runAction(Sequence::create(MoveTo::create(2.0f, {at.x, 900}), RemoveSelf::create()));
    // The wobble lasts longer than any note lives; the note's removal ends it.
    auto wobble = Sequence::create(RotateBy::create(0.1f, -3), RotateBy::create(0.1f, 3), RotateBy::create(0.1f, 3),
                                   RotateBy::create(0.1f, -3));
    // The four turns add up to zero (-3 + 3 + 3 - 3), so repeated 0.4 s rounds do not tilt the
    // note further and further.
    note->runAction(Repeat::create(std::move(wobble), std::numeric_limits<uint32_t>::max()));
}

void Instrument::scalePulse(Node* item, double factor) {
    // Ends at fitX by fitY, not at the scale the item had before, and keeps it busy for 0.4 s.
    item->runAction(Sequence::create(ScaleTo::create(0.2f, pulseScale(factor)), ScaleTo::create(0.2f, fitX(), fitY())));
}

void Instrument::fadePulse(Node* item, float seconds, uint8_t opacity) {
    item->runAction(Sequence::create(FadeTo::create(seconds, opacity), FadeTo::create(seconds, 255)));
}

void Instrument::checkHomeButton() {
    if (!isTouchOn(homeButton)) return;
    if (onExit_ == ExitSounds::Stop) Audio::stopAllEffects();
    Audio::playEffect(kClickSound);
    homeButton->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.0f)));
    goHome();
}

bool Instrument::touchBegan(Touch* touch) {
    fingers_.insert(touch->getId());
    fingerDown();
    return true;
}

void Instrument::touchMoved(Touch*) { fingerMoved(); }

void Instrument::touchEnded(Touch* touch) {
    fingerUp();
    fingers_.erase(touch->getId());
    if (fingers_.empty()) allFingersLifted();
}

}  // namespace playroom
