// Test support: run the real binary headless on a script (its trace is read
// with Trace.h), and an in-process engine fixture for unit tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Trace.h"

namespace testsupport {

// Runs build/bin/playroom --headless --assets <test assets> [args] --script <script>.
RunResult run(const std::string& script, const std::vector<std::string>& args = {});

// Runs `script` on `screen`, started directly (--start, cut), and keeps only the
// trace after that screen's scene line (from the line itself on with
// `withSceneLine`); without that line the status is -2.
RunResult runScreen(const std::string& screen, const std::string& script, std::vector<std::string> args = {},
                    bool withSceneLine = false);

// Path of the packaged assets the tests use.
std::string assetDir();

// A fresh temporary directory (removed by the OS eventually; tests may remove it).
std::string tempDir();
// Removes a folder made by tempDir() with everything in it.
void removeTree(const std::string& dir);

// A whole file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

// `env` for a desktop game the tests start, with the leak check on under ASan.
std::vector<std::string> withLeakCheck(std::vector<std::string> env);

}  // namespace testsupport

// In-process engine with a 1024 x 768 design area, a collected trace, and a
// clean director for every test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void frames(int n);                 // n frames of 1/60 s
    void wait(double seconds);          // round(seconds * 60) frames
    std::vector<std::string> traceLines;  // "KIND DETAILS"
    std::string writableDir;              // the test's own, removed afterwards
};
