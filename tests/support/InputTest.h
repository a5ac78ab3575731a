// What the game hears from a backend's input, in one list so that the order
// shows: touches (in view pixels, or in world units), keys, and the
// application's background and foreground hooks.
#pragma once

#include <string>
#include <vector>

#include "engine/Application.h"
#include "tests/support/Playroom.h"

class InputTest : public EngineTest {
protected:
    using Lines = std::vector<std::string>;

    class HookApp : public engine::Application {
    public:
        explicit HookApp(Lines& heard) : heard_(heard) {}
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { heard_.push_back("background"); }
        void applicationWillEnterForeground() override { heard_.push_back("foreground"); }

    private:
        Lines& heard_;
    };

    // "down1@200,100" in view pixels, or "down1 100,668" in world units with
    // worldPoints; "press back", "release return", "press other"; "background".
    Lines heard;
    HookApp app{heard};
    bool worldPoints = false;

    // A scene with one node that listens to every touch and key.
    void SetUp() override;
};
