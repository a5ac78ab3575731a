#include "tests/support/Script.h"

#include <cstdio>

namespace testsupport {

std::string at(float x, float y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

std::string tap(float x, float y) { return "tap " + at(x, y) + "\n"; }
std::string down(float x, float y) { return "down " + at(x, y) + "\n"; }
std::string move(float x, float y) { return "move " + at(x, y) + "\n"; }
std::string up(float x, float y) { return "up " + at(x, y) + "\n"; }

std::string drag(float x1, float y1, float x2, float y2, int steps) {
    return "drag " + at(x1, y1) + " " + at(x2, y2) + " " + std::to_string(steps) + "\n";
}

std::string wait(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "wait %.4f\n", seconds);
    return buf;
}

}  // namespace testsupport
