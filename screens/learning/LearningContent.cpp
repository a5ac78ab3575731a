/*
 * Holds the lesson tables and hands out copies of them, so a screen may change its list without
 * touching the tables. Item n sits at index n - 1, and the same n goes into the picture and sound
 * names, so the order of a table is tied to the numbering of the assets. Reordering words means
 * renumbering files.
 */
#include "screens/learning/LearningContent.h"

#include <algorithm>

#include "engine/Log.h"

namespace playroom::learning {

namespace {

// Items 9 and 25, "Ice Cream" and "YO YO", contain a space, which the quiz fills in itself since
// its keyboard has no space key.
const char* const kAbc[kLetterCount] = {
    "Apple", "Ball",   "Car",    "Donut", "Egg",   "Fish",     "Grapes", "Heart",      "Ice Cream",
    "Jar",   "Kite",   "Lion",   "Mug",   "Nest",  "Orange",   "Pizza",  "Queen",      "Rocket",
    "Snowman", "Train", "Umbrella", "Violin", "Watermelon", "Xylophone", "YO YO", "Zebra",
};

// The quiz places items 6 (Heptagon) and 10 (Pentagon) by number, so moving them here also means
// changing Spelling_View::addItem.
const char* const kShapes[kShapeCount] = {
    "Arrow",   "Circle",  "Cross",    "Oval",      "Heart",   "Heptagon", "Hexagon",
    "Octagon", "Ellipse", "Pentagon", "Rectangle", "Rhombus", "Square",   "Star",
};

const char* const kNumbersBelowTwentyOne[20] = {
    "One",    "Two",    "Three",    "Four",    "Five",    "Six",       "Seven",
    "Eight",  "Nine",   "Ten",      "Eleven",  "Twelve",  "Thirteen",  "Fourteen",
    "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty",
};
const char* const kComputerTwenties[6] = {"Twenty-one",  "Twenty-two", "Twenty-three",
                                          "Twenty-four", "Twenty-five", "Twenty-six"};
// Without hyphens because the quiz keyboard has letters alone and fills in spaces but not hyphens;
// "Twenty-one" could not be completed there.
const char* const kQuizTwenties[6] = {"Twentyone", "Twentytwo", "Twentythree",
                                      "Twentyfour", "Twentyfive", "Twentysix"};

struct Colour {
    const char* name;
    engine::Color3B rgb;
};
// A count of 11 ends at PINK, so BROWN, LIME and GOLDEN are left to the quiz. Inserting a colour
// earlier shifts that cut and the sound numbers after it.
const Colour kColours[kQuizColourCount] = {
    {"RED", {255, 0, 0}},       {"BLUE", {0, 0, 255}},      {"GREEN", {0, 255, 0}},
    {"YELLOW", {255, 255, 0}},  {"MAGENTA", {255, 0, 255}}, {"ORANGE", {255, 127, 0}},
    {"GRAY", {166, 166, 166}},  {"WHITE", {255, 255, 255}}, {"BLACK", {0, 0, 0}},
    {"PURPLE", {155, 48, 231}}, {"PINK", {253, 61, 191}},   {"BROWN", {195, 90, 32}},
    {"LIME", {41, 253, 47}},    {"GOLDEN", {217, 164, 50}},
};

// Taking the array by reference to exactly six entries lets the compiler reject a table of another
// size. The result has 20 + 6 = 26 words, with number 21 at index 20.
std::vector<std::string> numberWords(const char* const (&twenties)[6]) {
    std::vector<std::string> out(std::begin(kNumbersBelowTwentyOne), std::end(kNumbersBelowTwentyOne));
    out.insert(out.end(), std::begin(twenties), std::end(twenties));
    return out;
}

// Keeps both colour loops inside the table: 20 becomes 14 and -1 becomes 0, which gives an empty
// list.
int colourCount(int count) { return std::clamp(count, 0, kQuizColourCount); }

}  // namespace

std::vector<std::string> abcWords() { return {std::begin(kAbc), std::end(kAbc)}; }
std::vector<std::string> shapeWords() { return {std::begin(kShapes), std::end(kShapes)}; }
std::vector<std::string> computerNumberWords() { return numberWords(kComputerTwenties); }
std::vector<std::string> quizNumberWords() { return numberWords(kQuizTwenties); }

std::vector<std::string> colourNames(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < colourCount(count); ++i) out.emplace_back(kColours[i].name);
    return out;
}

std::vector<engine::Color3B> colourValues(int count) {
    std::vector<engine::Color3B> out;
    for (int i = 0; i < colourCount(count); ++i) out.push_back(kColours[i].rgb);
    return out;
}

// The number goes into the name unchecked, so the caller must keep n within the table; 3 gives
// "Comp_ABC_3.png".
std::string abcPicture(int n) { return engine::format("Comp_ABC_%d.png", n); }
std::string abcSound(int n) { return engine::format("ABC_Sound_%d.mp3", n); }
std::string letterSound(int n) { return engine::format("Latter_Sound_%d.mp3", n); }
std::string shapeButton(int n) { return engine::format("Shape_Btn_%d.png", n); }
std::string shapePicture(int n) { return engine::format("Shape_%d.png", n); }
std::string shapeSound(int n) { return engine::format("Shape_%d.mp3", n); }
std::string numberSound(int n) { return engine::format("Number_Sound_%d.mp3", n); }
std::string colourSound(int n) { return engine::format("Color_%d.mp3", n); }

const char* const kSwatch = "Color_Learn_Thumb.png";
const char* const kSwatchTop = "Color_Learn_ThumbTop.png";

}  // namespace playroom::learning
