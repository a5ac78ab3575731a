/*
 * Maps screen class names to the functions that build their scenes, so a screen can be opened by
 * name alone. Entries arrive through registerScreen, which the registration macro calls from a
 * static initialiser; goToScreen looks a name up, builds the scene and hands it to the director.
 * The back-key table and the list of class names are fixed and do not depend on what has
 * registered.
 */
#include "app/Navigation.h"

#include <map>

#include "engine/Log.h"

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

std::vector<std::string> registeredScreens() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    return out;
}

engine::Scene* createPlaceholderScene(const std::string& className);  // screens/common/Placeholder_Screen.cpp

engine::Scene* createScreenScene(const std::string& className) {
    auto it = registry().find(className);
    if (it != registry().end()) return it->second();
    return createPlaceholderScene(className);
}

void goToScreen(const std::string& className, float fadeSeconds) {
    // The new scene is built completely, including its screen's init, before the director is asked
    // to replace the running one.
    engine::Scene* s = createScreenScene(className);
    engine::Director::getInstance()->replaceScene(
        s, fadeSeconds > 0 ? engine::Transition::fade(fadeSeconds) : engine::Transition::cut());
}

std::string backKeyTarget(const std::string& c) {
    static const std::map<std::string, std::string> map = {
        {"Splash_Screen", ""},           {"Start_Screen", ""},         {"Level_Screen", "Start_Screen"},
        {"Music_Level", "Level_Screen"}, {"Jigsaw_Screen", "Level_Screen"}, {"Hexa_Level", "Level_Screen"},
        {"Color_Level", "Level_Screen"}, {"Magic_Level", "Level_Screen"},   {"Computer", "Level_Screen"},
        {"Spelling_View", "Level_Screen"}, {"Memory_View", "Level_Screen"}, {"Puzzle", "Jigsaw_Screen"},
        {"hexa_Puzzle", "Hexa_Level"},   {"Magic_Draw", "Magic_Level"},     {"Draw_Page", "Color_Level"},
        {"Drum_Play", "Music_Level"},    {"Xylophone", "Music_Level"},      {"Xophone", "Music_Level"},
        {"Violin", "Music_Level"},       {"Flute", "Music_Level"},          {"Make_Piano", "Music_Level"},
    };
    auto it = map.find(c);
    // An unknown name and a screen listed with an empty target give the same answer.
    return it == map.end() ? std::string() : it->second;
}

const std::vector<std::string>& allScreenClasses() {
    static const std::vector<std::string> all = {
        "Splash_Screen", "Start_Screen", "Level_Screen", "Music_Level", "Jigsaw_Screen", "Hexa_Level",
        "Color_Level",   "Magic_Level",  "Computer",     "Spelling_View", "Drum_Play",   "Make_Piano",
        "Xylophone",     "Xophone",      "Violin",       "Flute",         "Puzzle",      "hexa_Puzzle",
        "Memory_View",   "Draw_Page",    "Magic_Draw"};
    return all;
}

}  // namespace playroom
