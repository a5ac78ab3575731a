// The headless runner's script: one command a line, '#' starts a comment.
#pragma once

#include <string>
#include <vector>

namespace playroom::headless {

struct Command {
    enum class Kind { Wait, Touch, Tap, Drag, Key, Background, Foreground, State, Dump, Screenshot };
    enum class Phase { Down, Move, Up };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;        // wait
    int finger = 0;            // touch
    Phase phase = Phase::Down; // touch
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int steps = 10;            // drag
    bool backKey = false;      // key
    std::string file;          // screenshot
};

struct ParseResult {
    std::vector<Command> commands;
    std::string error;  // "line N: message"; empty when the script is good
    bool ok() const { return error.empty(); }
};

ParseResult parseScript(const std::string& text);

}  // namespace playroom::headless
