#include "app/Placeholder_Screen.h"

#include "engine/Director.h"

using namespace engine;

namespace playroom {

Placeholder_Screen* Placeholder_Screen::create(const std::string& className) {
    auto* s = new (std::nothrow) Placeholder_Screen();
    if (!s) return nullptr;
    s->className_ = className;
    return makeNode(s);
}

Scene* Placeholder_Screen::createScene(const std::string& className) {
    Scene* scene = Scene::create();
    if (auto* s = create(className)) scene->addChild(s);
    return scene;
}

bool Placeholder_Screen::initContent() {
    addFullScreen("Velmira_Bg.png");
    Size w = Director::getInstance()->getWinSize();
    addLabel(className_, 60, {w.width / 2, w.height / 2}, kTextPink, 1);
    return true;
}

void Placeholder_Screen::touchEnded(Touch*) { logPoint(touchPoint); }

}  // namespace playroom
