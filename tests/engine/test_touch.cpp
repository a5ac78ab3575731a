/*
 * Sends touches and keys straight into the dispatcher and compares the order in which listeners
 * hear them, written as a short string. Listeners are tied to nodes of the running scene, and the
 * front-most node hears a touch first. What began returns decides whether a listener gets the
 * later phases, and swallowing decides whether those behind it hear the touch at all. No frames
 * are stepped, so every effect must show at once.
 */
#include <string>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

// A log entry is the listener's name plus D, M or U for down, move and up, so "fDfMfU" reads as f
// hearing one whole touch. Each test gets a new fixture, so the log starts empty.
class TouchTest : public EngineTest {
protected:
    Scene* scene = nullptr;
    std::string log;
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // A listener on `node` that records "<name><phase>" and claims when `claim`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The return value is the claim; without it this listener gets no M or U for the touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) { log += name + "D"; return claim; };
        l->onTouchMoved = [this, name](Touch*, Event*) { log += name + "M"; };
        l->onTouchEnded = [this, name](Touch*, Event*) { log += name + "U"; };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Node* child(int z) {
        Node* n = Node::create();
        scene->addChild(n, z);
        return n;
    }
    // One whole touch by one finger. The callbacks do no hit test and the nodes have no size set,
    // so the positions do not affect the log.
    void touch(int id = 0) {
        auto& d = EventDispatcher::get();
        d.dispatchTouch(EventDispatcher::TouchPhase::Began, id, {10, 10});
        d.dispatchTouch(EventDispatcher::TouchPhase::Moved, id, {12, 10});
        d.dispatchTouch(EventDispatcher::TouchPhase::Ended, id, {14, 10});
    }
};

TEST_F(TouchTest, UnclaimedDownGetsNoMoveOrUp) {
    listen(child(0), "a", false, true);
    touch();
    EXPECT_EQ(log, "aD");
}

TEST_F(TouchTest, SwallowingStopsLowerListenersFrontMostFirst) {
    Node* back = child(0);
    // The front node is added and registered last, but its z of 5 against 0 puts it ahead.
    Node* front = child(5);
    listen(back, "b", true, true);
    listen(front, "f", true, true);
    touch();
    EXPECT_EQ(log, "fDfMfU");
}

TEST_F(TouchTest, NonSwallowingListenerPassesTheTouchOn) {
    Node* back = child(0);
    Node* front = child(2);
    listen(back, "b", true, true);
    listen(front, "s", true, false);
    touch();
    // Both listeners claimed, so each phase goes to the front one and then the back one before the
    // next phase starts.
    EXPECT_EQ(log, "sDbDsMbMsUbU");
}

TEST_F(TouchTest, EqualZOrderLaterAddedIsInFront) {
    Node* first = child(0);
    Node* second = child(0);
    listen(first, "1", true, true);
    listen(second, "2", true, true);
    touch();
    EXPECT_EQ(log, "2D2M2U");
}

TEST_F(TouchTest, DisabledListenerAndTransitionsHearNothing) {
    auto* l = listen(child(0), "a", true, true);
    l->setEnabled(false);
    touch();
    EXPECT_EQ(log, "");
    l->setEnabled(true);
    Director::getInstance()->replaceScene(Scene::create(), Transition::fade(0.5f));
    // Sent with no frame in between: the old scene must be deaf from the moment it is replaced,
    // not from the end of the fade.
    touch();
    EXPECT_EQ(log, "") << "the old scene's listener after replacement";
}

TEST_F(TouchTest, FingersAreDeliveredSeparately) {
    std::string ids;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](Touch* t, Event*) { ids += "D" + std::to_string(t->getId()); return true; };
    l->onTouchEnded = [&](Touch* t, Event*) { ids += "U" + std::to_string(t->getId()); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, child(0));
    auto& d = EventDispatcher::get();
    // Finger 3 comes and goes while finger 0 is still down, so claims must be kept per id: a
    // single current touch would lose finger 0's up.
    d.dispatchTouch(EventDispatcher::TouchPhase::Began, 0, {1, 1});
    d.dispatchTouch(EventDispatcher::TouchPhase::Began, 3, {5, 5});
    d.dispatchTouch(EventDispatcher::TouchPhase::Ended, 3, {5, 5});
    d.dispatchTouch(EventDispatcher::TouchPhase::Ended, 0, {1, 1});
    EXPECT_EQ(ids, "D0D3U3U0");
}

TEST_F(TouchTest, KeyReleaseReachesListenersOfTheRunningScene) {
    std::string keys;
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode c, Event*) { keys += c == KeyCode::Back ? "B" : "O"; };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(k, child(0));
    // A press, for which this listener has no callback; only the two releases below add a letter.
    EventDispatcher::get().dispatchKey(KeyCode::Back, true);
    EventDispatcher::get().dispatchKey(KeyCode::Back, false);
    EventDispatcher::get().dispatchKey(KeyCode::Other, false);
    EXPECT_EQ(keys, "BO");
}

}  // namespace
