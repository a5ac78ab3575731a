// The finger and key table the desktop and browser backends feed: finger
// numbers, press and release pairing, and letting everything go while the
// game is away. Positions go in as drawable pixels and come out as the
// touches' view positions.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Event.h"
#include "platform/common/Fingers.h"
#include "tests/support/InputTest.h"

using engine::KeyCode;
using playroom::common::Fingers;
using Phase = Fingers::Phase;

namespace {

constexpr Phase Down = Phase::Began, Move = Phase::Moved, Up = Phase::Ended, Cancel = Phase::Cancelled;
constexpr unsigned Hidden = 1u, Portrait = 2u, Left = 4u;

class FingerTable : public InputTest {
protected:
    Fingers table{app};

    void mouse(Phase p, float x, float y) { table.mouse(p, {x, y}); }
    void touch(Phase p, std::int64_t device, float x, float y) { table.touch(p, device, {x, y}); }
    void press(const std::string& id, KeyCode code = KeyCode::Other) { table.key(true, id, code); }
    void release(const std::string& id, KeyCode code = KeyCode::Other) { table.key(false, id, code); }
    void away(unsigned reasons, bool on) { table.setAway(reasons, on); }
    // Notes the table's own view of things among what the game heard.
    void held() { heard.push_back("held " + std::to_string(table.fingersDown())); }
    void where() { heard.push_back(table.inBackground() ? "away" : "here"); }

    struct Case {
        const char* what;
        std::function<void()> feed;
        Lines expect;
    };
    void check(const Case& c) {
        heard.clear();
        c.feed();
        EXPECT_EQ(heard, c.expect) << c.what;
        EXPECT_EQ(table.fingersDown(), 0) << c.what << ": every finger is up again";
        EXPECT_FALSE(table.inBackground()) << c.what;
    }
};

TEST_F(FingerTable, FingersAndTheMouse) {
    const Case cases[] = {
        {"the mouse is finger 0; hovering, and a release with nothing held, are no touch",
         [&] {
             mouse(Move, 5, 5);
             mouse(Down, 100, 50);
             mouse(Move, 110, 60);
             mouse(Up, 120, 70);
             mouse(Up, 120, 70);
             mouse(Move, 130, 80);
         },
         {"down0@100,50", "move0@110,60", "up0@120,70"}},
        {"a second press of the mouse while it is down is no new touch",
         [&] {
             mouse(Down, 10, 10);
             mouse(Down, 20, 20);
             held();
             mouse(Up, 30, 30);
         },
         {"down0@10,10", "held 1", "up0@30,30"}},
        {"a mouse press the system takes back",
         [&] {
             mouse(Down, 10, 10);
             mouse(Cancel, 15, 15);
             mouse(Move, 20, 20);
         },
         {"down0@10,10", "cancel0@15,15"}},
        {"touch fingers take the lowest free number from 1, whatever their device ids",
         [&] {
             touch(Down, 900, 100, 100);
             touch(Down, 9001, 200, 100);
             touch(Down, 900, 300, 100);  // a repeated down of a finger already down
             held();
             touch(Move, 9001, 200, 200);
             touch(Up, 900, 100, 100);
             touch(Down, 42, 300, 300);  // takes the free number again
             touch(Cancel, 9001, 200, 200);
             touch(Up, 42, 300, 300);
             touch(Up, 42, 300, 300);  // a stray lift
             touch(Move, 555, 1, 1);   // a finger never seen down
         },
         {"down1@100,100", "down2@200,100", "held 2", "move2@200,200", "up1@100,100", "down1@300,300", "cancel2@200,200",
          "up1@300,300"}},
        {"the mouse and touch fingers play at once, numbered apart",
         [&] {
             mouse(Down, 10, 10);
             touch(Down, 5, 512, 384);
             held();
             mouse(Move, 20, 20);
             mouse(Up, 20, 20);
             touch(Up, 5, 512, 384);
         },
         {"down0@10,10", "down1@512,384", "held 2", "move0@20,20", "up0@20,20", "up1@512,384"}},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(FingerTable, KeysPairTheirPressAndRelease) {
    const Case cases[] = {
        {"a press and its release", [&] { press("a"); release("a"); }, {"press other", "release other"}},
        {"the key's meaning goes through", [&] { press("esc", KeyCode::Back); release("esc", KeyCode::Back); },
         {"press back", "release back"}},
        {"Return", [&] { press("enter", KeyCode::Return); release("enter", KeyCode::Return); },
         {"press return", "release return"}},
        {"a release whose press went elsewhere", [&] { release("esc", KeyCode::Back); }, {}},
        {"a held key pressed again", [&] { press("b"); press("b"); release("b"); }, {"press other", "release other"}},
        {"a release pairs with the same key's press, not with one of the same meaning",
         [&] {
             press("esc", KeyCode::Back);
             release("back", KeyCode::Back);
             release("esc", KeyCode::Back);
         },
         {"press back", "release back"}},
        {"a press and release at once (the back gesture)", [&] { table.keyTap(KeyCode::Back); },
         {"press back", "release back"}},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(FingerTable, AwayWhileAnyReasonHoldsWithEverythingLetGo) {
    const Case cases[] = {
        {"going away cancels the mouse and every finger where last seen, then runs the background hook",
         [&] {
             touch(Down, 3, 100, 100);
             touch(Move, 3, 110, 120);
             mouse(Down, 200, 200);
             mouse(Move, 210, 220);
             away(Hidden, true);
             held();
             away(Hidden, false);
         },
         {"down1@100,100", "move1@110,120", "down0@200,200", "move0@210,220", "cancel0@210,220", "cancel1@110,120",
          "background", "held 0", "foreground"}},
        {"nothing reaches a game that is away, and a key pressed before is forgotten",
         [&] {
             press("a");
             away(Portrait, true);
             touch(Down, 4, 10, 10);
             mouse(Down, 10, 10);
             mouse(Move, 20, 20);
             release("a");
             table.keyTap(KeyCode::Back);
             press("b");
             away(Portrait, false);
             release("b");  // its press was not the game's
             release("a");
             touch(Down, 4, 10, 10);  // numbered afresh
             touch(Up, 4, 10, 10);
         },
         {"press other", "background", "foreground", "down1@10,10", "up1@10,10"}},
        {"the hooks run once per change, however many reasons come and go",
         [&] {
             away(Hidden, true);
             away(Portrait, true);
             away(Hidden, false);  // still turned to portrait
             where();
             away(Portrait, false);
             where();
             away(Portrait, false);  // a reason cleared twice
             away(Left, false);      // one that never held
             away(Hidden | Portrait, true);
             away(Hidden, false);
             where();
             away(Portrait, false);
         },
         {"background", "away", "foreground", "here", "background", "away", "foreground"}},
    };
    for (const Case& c : cases) check(c);
}

}  // namespace
