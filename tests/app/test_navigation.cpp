// The navigation table in process: every screen of the game is built in and
// leads up to the title screen; the back key of every screen, and of the
// stand-in for a class not built in, goes where the table says, at once.
#include <set>
#include <string>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "app/Placeholder_Screen.h"
#include "app/Screen.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

TEST(NavigationTable, EveryScreenIsBuiltInAndItsBackStepsEndOnTheTitle) {
    std::set<std::string> seen;
    for (const std::string& name : playroom::allScreenClasses()) {
        EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
        EXPECT_TRUE(playroom::isScreenRegistered(name)) << name;
    }
    // Neither the loading screen nor the title has a screen above it; from
    // every other screen the back steps climb to the title, through screens
    // of the game only and never in a circle.
    EXPECT_EQ(playroom::backTarget("Splash_Screen"), "");
    EXPECT_EQ(playroom::backTarget("Start_Screen"), "");
    for (const std::string& name : playroom::allScreenClasses()) {
        if (name == "Splash_Screen") continue;
        std::string at = name;
        std::set<std::string> path{at};
        while (at != "Start_Screen") {
            std::string up = playroom::backTarget(at);
            ASSERT_TRUE(seen.count(up)) << "from " << at << " back leads to \"" << up << "\", no screen of the game";
            ASSERT_TRUE(path.insert(up).second) << "the back steps from " << name << " come round to " << up;
            at = up;
        }
    }
    EXPECT_EQ(playroom::backTarget("No_Such_Screen"), "");
}

class BackKeyInProcess : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A state every screen can be built from: the first picture, the
        // toy computer's first mode, the smallest memory board.
        for (auto [name, value] : {std::pair<const char*, int>{"sublevel", 1}, {"Computer_Level", 1},
                                   {"Speling_No", 1}, {"Memory_Count", 4}, {"isPlayArea", 0}})
            ASSERT_TRUE(playroom::setGameStateVariable(name, value, false)) << name;
    }

    // Runs `scene`, releases the back key on it and names the screen that runs afterwards.
    std::string afterBackKey(Scene* scene) {
        Director::getInstance()->runWithScene(scene);
        frames(2);
        EventDispatcher::get().dispatchKey(KeyCode::Back, true);
        EventDispatcher::get().dispatchKey(KeyCode::Back, false);
        frames(1);
        EXPECT_FALSE(Director::getInstance()->isInTransition()) << "the back key leaves at once";
        playroom::Screen* now = playroom::Screen::running();
        return now ? now->kindName() : "no screen";
    }
};

TEST_F(BackKeyInProcess, EveryScreenLeadsWhereTheTableSays) {
    for (const std::string& name : playroom::allScreenClasses()) {
        // The title's back key asks whether to leave the game (tests/app/test_leave_question.cpp).
        if (name == "Start_Screen") continue;
        std::string target = playroom::backTarget(name);
        EXPECT_EQ(afterBackKey(playroom::createScreenScene(name)), target.empty() ? name : target) << name;
    }
}

TEST_F(BackKeyInProcess, TheStandInLeadsWhereItsClassWould) {
    EXPECT_EQ(afterBackKey(playroom::Placeholder_Screen::createScene("Puzzle")), "Jigsaw_Screen");
    EXPECT_EQ(afterBackKey(playroom::createScreenScene("No_Such_Screen")), "No_Such_Screen") << "nothing above it";
}

}  // namespace
