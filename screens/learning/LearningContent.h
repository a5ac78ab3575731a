// What the toy computer and the spelling quiz teach: the alphabet with a word
// per letter, fourteen shapes, the numbers one to twenty-six and the colours,
// each item numbered from 1, and the names of the pictures and sounds that
// belong to an item. Both screens copy the list they need when they are made.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

namespace playroom::learning {

constexpr int kLetterCount = 26;
constexpr int kShapeCount = 14;
constexpr int kNumberCount = 26;
constexpr int kComputerColourCount = 11;  // the toy computer's colour keys
constexpr int kQuizColourCount = 14;      // the quiz asks all of them

// Words in table order. The colour lists take their first `count` items
// (11 on the toy computer, 14 in the quiz).
std::vector<std::string> abcWords();
std::vector<std::string> shapeWords();
// The toy computer writes the numbers above twenty with a hyphen, the quiz as one word.
std::vector<std::string> computerNumberWords();
std::vector<std::string> quizNumberWords();
std::vector<std::string> colourNames(int count);
std::vector<engine::Color3B> colourValues(int count);

// The grey that marks the current mode thumbnail (colour 7).
constexpr engine::Color3B kModeGrey{166, 166, 166};

// Asset names of item n.
std::string abcPicture(int n);    // "Comp_ABC_%d.png"
std::string abcSound(int n);      // "ABC_Sound_%d.mp3"
std::string letterSound(int n);   // "Latter_Sound_%d.mp3", the quiz keyboard's letter n
std::string shapeButton(int n);   // "Shape_Btn_%d.png"
std::string shapePicture(int n);  // "Shape_%d.png"
std::string shapeSound(int n);    // "Shape_%d.mp3"
std::string numberSound(int n);   // "Number_Sound_%d.mp3"
std::string colourSound(int n);   // "Color_%d.mp3"
// A colour is shown as the swatch tinted with it, the untinted top drawn over it.
extern const char* const kSwatch;     // "Color_Learn_Thumb.png"
extern const char* const kSwatchTop;  // "Color_Learn_ThumbTop.png"

}  // namespace playroom::learning
