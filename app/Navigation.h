// Screens lead elsewhere by class name: each screen class registers its
// createScene() here, so no screen includes another screen's header.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"

namespace playroom {

using SceneFactory = engine::Scene* (*)();
bool registerScreen(const char* className, SceneFactory factory);
bool isScreenRegistered(const std::string& className);

// A new scene of the named screen class; a stand-in that shows the name if
// the class is not built into this binary.
engine::Scene* createScreenScene(const std::string& className);

// Replaces the running scene: fadeSeconds 0 at once, else a fade through white.
void goToScreen(const std::string& className, float fadeSeconds);

// Where a screen's back key and its home button lead: the screen above it.
// Empty for the loading and the title screen, which have none (the back key
// is ignored there or handled otherwise), and for a name that is no screen.
std::string backTarget(const std::string& className);

// The home button's fade to the screen above.
constexpr float kHomeFadeSeconds = 0.7f;

// The 21 screen classes of the game, in the order of the game's tree.
const std::vector<std::string>& allScreenClasses();

}  // namespace playroom

// In a screen class's declaration: its create(), createScene() and dump name.
#define PLAYROOM_SCREEN(Class)                                           \
public:                                                                  \
    static Class* create();                                              \
    static engine::Scene* createScene();                                 \
    const char* kindName() const override { return #Class; }             \
                                                                         \
private:

// In the screen's .cpp: defines create()/createScene() and registers the class.
#define PLAYROOM_REGISTER_SCREEN(Class)                                                                  \
    Class* Class::create() { return engine::makeNode(new (std::nothrow) Class()); }                    \
    engine::Scene* Class::createScene() {                                                              \
        engine::Scene* scene = engine::Scene::create();                                                \
        if (Class* screen = create()) scene->addChild(screen);                                         \
        return scene;                                                                                   \
    }                                                                                                   \
    [[maybe_unused]] static const bool Class##_registered = playroom::registerScreen(#Class, &Class::createScene);
