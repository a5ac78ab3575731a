// Helpers for the learning suites: run the toy computer or the spelling quiz
// straight from the binary and read what it played, logged and showed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/Playroom.h"
#include "tests/support/Script.h"

namespace learningtest {

using testsupport::dumps;
using testsupport::NodeLine;
using testsupport::pictures;
using testsupport::played;
using testsupport::RunResult;
using testsupport::tap;

// Runs `script` on the toy computer in `mode` (started directly, cut); the
// trace keeps that screen's scene line and what follows it.
RunResult computer(int mode, const std::string& script, std::vector<std::string> args = {});
// The same on the spelling quiz in `category` at word `word`.
RunResult quiz(int category, int word, const std::string& script, std::vector<std::string> args = {});

// A numbered asset name: numbered("Shape_%d.png", 3).
std::string numbered(const char* fmt, int n);

// Toy computer: key n of the letters and numbers modes, shape button n, colour key n.
std::string computerKey(int n);
std::string shapeButton(int n);
std::string colourKey(int n);
// Quiz: letter key n (A = 1), button i (1 categories .. 5 next word), the
// delete button, category item c of the open pop-up, mode thumbnail i
// (shared by both screens), the home button.
std::string letterKey(int n);
std::string letter(char upper);
std::string quizButton(int i);
std::string deleteButton();
std::string categoryItem(int c);
std::string modeThumb(int i);
std::string homeButton();
// Centre of quiz letter key n (its table position is its bottom centre).
std::pair<float, float> letterKeyCentre(int n);
// Types `word` (letters only; a space types `spaceAs`) with the pause the
// key press animation needs when a key repeats.
std::string typeWord(const std::string& word, char spaceAs = 'A');

// Children of the screen (depth 2) of a kind ("Label", "Sprite"), in drawing order.
std::vector<NodeLine> children(const std::vector<NodeLine>& dump, const std::string& kind);
// The screen-level label at (x, y) (within 0.01), visible or not, if exactly one.
std::optional<NodeLine> labelAt(const std::vector<NodeLine>& dump, float x, float y);
// Answer blanks and hint letters of a quiz dump: the size-80 labels in pairs.
struct AnswerRow {
    std::vector<NodeLine> blanks, hints;
};
AnswerRow answerRow(const std::vector<NodeLine>& dump);
// Lines "Star X" of the run, X as logged.
std::string starredLetters(const RunResult& r);

}  // namespace learningtest
