#include "app/Navigation.h"

#include <map>

#include "app/Placeholder_Screen.h"

namespace playroom {

namespace {
// The map is built on first use, so static initialisers in other source files can register in
// whatever order they run.
std::map<std::string, SceneFactory>& registry() {
    static std::map<std::string, SceneFactory> r;
    return r;
}
}  // namespace

// Registering a name again replaces its factory. The constant result gives the macro a value to
// initialise its static with, which is what triggers the call.
bool registerScreen(const char* className, SceneFactory factory) {
    registry()[className] = factory;
    return true;
}

bool isScreenRegistered(const std::string& className) { return registry().count(className) > 0; }

engine::Scene* createScreenScene(const std::string& className) {
    auto it = registry().find(className);
    if (it != registry().end()) return it->second();
    return Placeholder_Screen::createScene(className);
}

void goToScreen(const std::string& className, float fadeSeconds) {
    // The new scene is built completely, including its screen's init, before the director is asked
    // to replace the running one.
    engine::Scene* s = createScreenScene(className);
    engine::Director::getInstance()->replaceScene(
        s, fadeSeconds > 0 ? engine::Transition::fade(fadeSeconds) : engine::Transition::cut());
}

namespace {
// Every screen of the game and the screen its back key and home button lead
// to ("" none), in the order of the game's tree.
struct ScreenPlace {
    const char* className;
    const char* back;
};
constexpr ScreenPlace kScreens[] = {
    {"Splash_Screen", ""},          {"Start_Screen", ""},          {"Level_Screen", "Start_Screen"},
    {"Music_Level", "Level_Screen"}, {"Jigsaw_Screen", "Level_Screen"}, {"Hexa_Level", "Level_Screen"},
    {"Color_Level", "Level_Screen"}, {"Magic_Level", "Level_Screen"},   {"Computer", "Level_Screen"},
    {"Spelling_View", "Level_Screen"}, {"Drum_Play", "Music_Level"},    {"Make_Piano", "Music_Level"},
    {"Xylophone", "Music_Level"},    {"Xophone", "Music_Level"},        {"Violin", "Music_Level"},
    {"Flute", "Music_Level"},        {"Puzzle", "Jigsaw_Screen"},       {"hexa_Puzzle", "Hexa_Level"},
    {"Memory_View", "Level_Screen"}, {"Draw_Page", "Color_Level"},      {"Magic_Draw", "Magic_Level"},
};
}  // namespace

std::string backTarget(const std::string& className) {
    for (const ScreenPlace& s : kScreens)
        if (className == s.className) return s.back;
    return {};
}

const std::vector<std::string>& allScreenClasses() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (const ScreenPlace& s : kScreens) v.emplace_back(s.className);
        return v;
    }();
    return all;
}

}  // namespace playroom
