// Test support: run the real binary headless on a script and read its trace,
// and an in-process engine fixture for unit tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct TraceLine {
    double t = 0;
    std::string kind;     // log, scene, sound, host, state, node
    std::string details;  // the rest of the line
    std::string text() const;  // "KIND DETAILS"
};

// One `node` line of a dump, split into its fields.
struct NodeLine {
    double t = 0;
    int depth = 0;
    std::string kind;
    std::map<std::string, std::string> fields;  // tag, pos, anchor, scale, rot, opacity, color, visible, z, size, actions, image, text
    std::string get(const std::string& k) const;
    float x() const;  // pos
    float y() const;
    float width() const;  // size
    float height() const;
    float scaleX() const;
    float scaleY() const;
    int tag() const;
    int opacity() const;
    bool visible() const;
    int actions() const;
};

struct RunResult {
    int status = -1;
    std::string out, err;
    std::vector<TraceLine> lines;

    // Lines of a kind whose details contain `needle` (all of the kind if empty).
    std::vector<TraceLine> find(const std::string& kind, const std::string& needle = "") const;
    bool has(const std::string& kind, const std::string& needle) const { return !find(kind, needle).empty(); }
    size_t count(const std::string& kind, const std::string& needle = "") const { return find(kind, needle).size(); }
    // The first line of a kind containing needle, if any.
    std::optional<TraceLine> first(const std::string& kind, const std::string& needle = "") const;
    // Scene changes in order: "Splash_Screen cut", "Level_Screen fade 0.7", ...
    std::vector<std::string> scenes() const;
    // The nodes of the dump printed at time t (the last dump if t < 0).
    std::vector<NodeLine> dump(double t = -1) const;
    // The state line's variables at the last `state` command.
    std::map<std::string, int> state() const;
};

// Runs build/bin/playroom --headless --assets <test assets> [args] --script <script>.
RunResult run(const std::string& script, const std::vector<std::string>& args = {});

// Runs `script` on `screen`, started directly (--start, cut), and keeps only the
// trace from that screen's scene line on; without that line the status is -2.
RunResult runScreen(const std::string& screen, const std::string& script, std::vector<std::string> args = {});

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
