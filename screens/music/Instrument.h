// The frame every instrument screen is built on: the background and the home
// button, the wide-screen squeeze, the item scan, floating notes, the two
// press pulses, the home button's exit to the instrument chooser and the tune
// buttons that the piano and the saxophone share. Each instrument adds its own items and
// says what each touch phase does.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Screen.h"

namespace playroom {

// An instrument's playable items, numbered from 1; the number picks the
// item's picture and sound.
class ItemTable {
public:
    void add(engine::Sprite* item) { items_.push_back(item); }
    engine::Sprite* at(int n) const { return items_.at(static_cast<size_t>(n - 1)); }
    int count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<engine::Sprite*> items_;
};

// A recorded tune per tune button. Starting a tune stops the one started
// before by its id, and nothing else.
class TuneButtons {
public:
    int active = 0;          // tune button pressed by the current touch, 0 none
    unsigned tuneSound = 0;  // id of the tune started last, 0 before the first

    void start(int button, int tuneFile);
    // The held button comes back (its pulse or fade stops, it fades to full
    // opacity over 0.15 s); the tune plays on.
    void release(engine::Node* button);
    // Once every finger is up: buttons still held by a finger whose release
    // found `active` taken over by another finger come back the same way.
    void releaseStranded(const ItemTable& buttons, int first, int last);
};

class Instrument : public Screen {
public:
    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;

protected:
    enum class ExitSounds { Stop, Ring };
    explicit Instrument(ExitSounds onExit, int homeButtonZ = 20) : onExit_(onExit), homeButtonZ_(homeButtonZ) {}

    // The instrument's own pictures, added after the background and the home button.
    virtual void addInstrument() = 0;
    // Touch phases; touchPoint holds the converted point. Every touch is claimed.
    virtual void fingerDown() = 0;
    virtual void fingerMoved() {}
    virtual void fingerUp() = 0;
    // After the release of the last finger on the screen: whatever a finger
    // left held when another finger took the shared state over comes back.
    virtual void allFingersLifted() {}

    // The common squeeze: the layer narrowed to 0.75 about the window centre.
    void applyWideScreen() override;

    // Adds an item at its place, z-order 0, and appends it to the table.
    engine::Sprite* addItem(ItemTable& items, const std::string& file, engine::Vec2 pos, float scale = 1.f);

    static bool isIdle(const engine::Node* item) { return !item->isRunningAnyAction(); }
    // First item of first..last, in increasing number, that is hit and passes
    // `test`; 0 when there is none.
    int scan(const ItemTable& items, int first, int last, const std::function<bool(int n, engine::Sprite*)>& test) const;
    // The common test: hit and idle, and not item `except`.
    int scanIdle(const ItemTable& items, int first, int last, int except = 0) const;

    // A note that rises from `at` to the top and removes itself there.
    void releaseNote(engine::Vec2 at);
    static void scalePulse(engine::Node* item, double factor);
    static void fadePulse(engine::Node* item, float seconds, uint8_t opacity);

    // On every release: a touch lifted over the home button leaves for the
    // chooser with a 0.7 s fade (the rest of the release still runs).
    void checkHomeButton();
    void logTouchPoint() const { logPoint(touchPoint); }

private:
    bool initContent() final;
    bool touchBegan(engine::Touch* touch) final;
    void touchMoved(engine::Touch* touch) final;
    void touchEnded(engine::Touch* touch) final;

    ExitSounds onExit_;
    int homeButtonZ_;
    std::set<int> fingers_;  // ids of the touches down on this screen
};

}  // namespace playroom
