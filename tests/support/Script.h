// Script lines for the headless runner, in world design units, with the
// two decimals the suites' tables are written in.
#pragma once

#include <string>

namespace testsupport {

// "X Y" for a script line.
std::string at(float x, float y);
// "tap X Y\n", and the single touch phases.
std::string tap(float x, float y);
std::string down(float x, float y);
std::string move(float x, float y);
std::string up(float x, float y);
// "drag X1 Y1 X2 Y2 STEPS\n" (the runner's own default is 10 steps).
std::string drag(float x1, float y1, float x2, float y2, int steps = 10);
// "wait S\n", to a tenth of a millisecond.
std::string wait(double seconds);

}  // namespace testsupport
