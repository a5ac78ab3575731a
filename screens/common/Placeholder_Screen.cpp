/*
 * Shows a class name in the middle of a full-screen background and, on the back key, goes where
 * that class's own back key would lead; the stored name drives both.
 */
#include "screens/common/Placeholder_Screen.h"

#include "engine/Director.h"

using namespace engine;

namespace playroom {

Placeholder_Screen* Placeholder_Screen::create(const std::string& className) {
    auto* s = new (std::nothrow) Placeholder_Screen();
    if (!s) return nullptr;
    // initContent prints this name, so it is stored before makeNode takes the node over.
    s->className_ = className;
    return makeNode(s);
}

bool Placeholder_Screen::initContent() {
    addFullScreen("Velmira_Bg.png");
    Size w = Director::getInstance()->getWinSize();
    addLabel(className_, 60, {w.width / 2, w.height / 2}, kTextPink, 1);
    return true;
}

void Placeholder_Screen::touchEnded(Touch*) { logPoint(touchPoint); }

void Placeholder_Screen::keyReleased(KeyCode key) {
    if (key != KeyCode::Back) return;
    // An empty target means the key does nothing.
    std::string target = backKeyTarget(className_);
    if (!target.empty()) leaveByBackKey(target);
}

Scene* createPlaceholderScene(const std::string& className) {
    Scene* scene = Scene::create();
    if (auto* s = Placeholder_Screen::create(className)) scene->addChild(s);
    return scene;
}

}  // namespace playroom
