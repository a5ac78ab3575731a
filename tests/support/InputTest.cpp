#include "tests/support/InputTest.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Node.h"

using namespace engine;

void InputTest::SetUp() {
    EngineTest::SetUp();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    auto record = [this](const char* phase) {
        return [this, phase](Touch* t, Event*) {
            Vec2 p = worldPoints ? t->getLocation() : t->getLocationInView();
            heard.push_back(format(worldPoints ? "%s%d %.0f,%.0f" : "%s%d@%.0f,%.0f", phase, t->getId(),
                                   static_cast<double>(p.x), static_cast<double>(p.y)));
        };
    };
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [down = record("down")](Touch* t, Event* e) {
        down(t, e);
        return true;
    };
    touches->onTouchMoved = record("move");
    touches->onTouchEnded = record("up");
    touches->onTouchCancelled = record("cancel");
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(touches, node);
    auto name = [](KeyCode k) { return k == KeyCode::Back ? "back" : k == KeyCode::Return ? "return" : "other"; };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this, name](KeyCode k, Event*) { heard.push_back(std::string("press ") + name(k)); };
    keys->onKeyReleased = [this, name](KeyCode k, Event*) { heard.push_back(std::string("release ") + name(k)); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(keys, node);
}
