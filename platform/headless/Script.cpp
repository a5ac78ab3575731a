/*
 * Turns script text into a list of typed commands, or into one error naming the line at fault.
 * Each line loses its comment, is split on whitespace and is dispatched on its first word, with
 * the small number parsers checking syntax and range before a value is stored. The first bad line
 * ends the parse and discards the commands gathered so far, so a caller gets a whole script or
 * none of it. Lines are judged singly: an up with no earlier down is accepted.
 */
#include "platform/headless/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace playroom::headless {

namespace {

constexpr double kMaxWait = 24 * 3600;   // a day of virtual time at most per command
constexpr float kMaxCoord = 100000.f;
constexpr int kMaxSteps = 100000;
constexpr int kMaxFinger = 9;

// Accepts a token only if strtod consumes all of it, so "1.5x" fails, as do "inf", "nan" and
// values out of double's range. On failure out is left untouched.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseCoord(const std::string& s, float& out) {
    double v;
    if (!parseNumber(s, v) || std::fabs(v) > kMaxCoord) return false;
    out = static_cast<float>(v);
    return true;
}

// Goes through double, so "3.0" and "1e1" pass as 3 and 10 while "2.5" fails. The range test must
// come before the cast, because converting a double that doesn't fit in an int is undefined.
bool parseInt(const std::string& s, int lo, int hi, int& out) {
    double v;
    if (!parseNumber(s, v) || v != std::floor(v) || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

std::string lineError(int line, const std::string& msg) { return "line " + std::to_string(line) + ": " + msg; }

}  // namespace

ParseResult parseScript(const std::string& text) {
    ParseResult r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto hash = raw.find('#');
        // The cut is made before splitting, so "tap 10 20#x" still has two arguments, and a
        // screenshot file name can't contain '#'.
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream ls(raw);
        std::vector<std::string> w;
        for (std::string tok; ls >> tok;) w.push_back(tok);
        if (w.empty()) continue;
        Command c;
        c.line = lineNo;
        const std::string& cmd = w[0];
        // Returns a copy of r, so the error must be set and the commands cleared first.
        auto fail = [&](const std::string& m) {
            r.error = lineError(lineNo, m);
            r.commands.clear();
            return r;
        };
        // n leaves out the command word. Test it before reading w[1] and beyond, which may not
        // exist.
        auto needArgs = [&](size_t n) { return w.size() == n + 1; };
        if (cmd == "wait") {
            if (!needArgs(1)) return fail("wait takes one number of seconds");
            double s;
            if (!parseNumber(w[1], s) || s < 0 || s > kMaxWait) return fail("bad number of seconds: " + w[1]);
            c.kind = Command::Kind::Wait;
            c.seconds = s;
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            if (!needArgs(2)) return fail(cmd + " takes X Y");
            c.kind = Command::Kind::Touch;
            // The finger number keeps its default of 0, so "down 5 6" gives the same command as
            // "finger 0 down 5 6".
            c.phase = cmd == "down" ? Command::Phase::Down : cmd == "move" ? Command::Phase::Move : Command::Phase::Up;
            if (!parseCoord(w[1], c.x1) || !parseCoord(w[2], c.y1)) return fail("bad coordinates");
        } else if (cmd == "finger") {
            if (!needArgs(4)) return fail("finger takes N down|move|up X Y");
            c.kind = Command::Kind::Touch;
            if (!parseInt(w[1], 0, kMaxFinger, c.finger)) return fail("bad finger number: " + w[1]);
            if (w[2] == "down") c.phase = Command::Phase::Down;
            else if (w[2] == "move") c.phase = Command::Phase::Move;
            else if (w[2] == "up") c.phase = Command::Phase::Up;
            else return fail("finger phase must be down, move or up");
            if (!parseCoord(w[3], c.x1) || !parseCoord(w[4], c.y1)) return fail("bad coordinates");
        } else if (cmd == "tap") {
            if (!needArgs(2)) return fail("tap takes X Y");
            c.kind = Command::Kind::Tap;
            if (!parseCoord(w[1], c.x1) || !parseCoord(w[2], c.y1)) return fail("bad coordinates");
        } else if (cmd == "drag") {
            // These sizes include the command word: four coordinates make 5, and STEPS makes 6.
            // Without STEPS the command keeps its default of 10.
            if (w.size() != 5 && w.size() != 6) return fail("drag takes X1 Y1 X2 Y2 [STEPS]");
            c.kind = Command::Kind::Drag;
            if (!parseCoord(w[1], c.x1) || !parseCoord(w[2], c.y1) || !parseCoord(w[3], c.x2) || !parseCoord(w[4], c.y2))
                return fail("bad coordinates");
            if (w.size() == 6 && !parseInt(w[5], 1, kMaxSteps, c.steps)) return fail("bad number of steps: " + w[5]);
        } else if (cmd == "key") {
            if (!needArgs(1) || (w[1] != "back" && w[1] != "other")) return fail("key takes back or other");
            c.kind = Command::Kind::Key;
            c.backKey = w[1] == "back";
        } else if (cmd == "background" || cmd == "foreground" || cmd == "state" || cmd == "dump") {
            if (!needArgs(0)) return fail(cmd + " takes no arguments");
            c.kind = cmd == "background" ? Command::Kind::Background
                     : cmd == "foreground" ? Command::Kind::Foreground
                     : cmd == "state"      ? Command::Kind::State
                                           : Command::Kind::Dump;
        } else if (cmd == "screenshot") {
            if (!needArgs(1)) return fail("screenshot takes one file name");
            c.kind = Command::Kind::Screenshot;
            c.file = w[1];
        } else {
            return fail("unknown command: " + cmd);
        }
        r.commands.push_back(std::move(c));
    }
    // Empty or comment-only text ends here too, as a good script with no commands.
    return r;
}

}  // namespace playroom::headless
