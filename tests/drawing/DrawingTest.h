// Helpers for the drawing suites: run a drawing screen headless, take its
// dump apart, and read the pictures it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "tests/support/Playroom.h"

namespace engine {
class Node;
class RenderTarget;
}  // namespace engine

namespace drawtest {

using testsupport::NodeLine;
using testsupport::RunResult;

constexpr double kFrame = 1.0 / 60;

// Starts `screen` directly with sublevel `picture`, writing into `dataDir`
// (a fresh one if empty), plus any further runner options; the trace starts
// at the screen's own scene line.
RunResult runScreen(const std::string& screen, const std::string& script, const std::string& dataDir = "",
                    int picture = 2, const std::vector<std::string>& extra = {});

// The times of the run's dumps, in order (pass one to RunResult::dump).
std::vector<double> dumpTimes(const RunResult& r);

// The direct children of dump[parent], in drawing order (indices into dump).
std::vector<size_t> childrenOf(const std::vector<NodeLine>& dump, size_t parent);
// Index of the first node of `kind` (and `image`, if given) at `depth`, or npos.
size_t findNode(const std::vector<NodeLine>& dump, const std::string& kind, const std::string& image = "",
                int depth = -1);
// How many nodes of `kind` (and `image`, if given) the dump holds.
size_t countNodes(const std::vector<NodeLine>& dump, const std::string& kind, const std::string& image = "");
// Index of the first node of `kind` with `tag`, or npos.
size_t findTagged(const std::vector<NodeLine>& dump, const std::string& kind, int tag);

// An RGBA picture, row 0 at the top, colours not premultiplied.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool ok() const { return width > 0 && height > 0; }
    struct Px {
        int r, g, b, a;
    };
    // Pixel at design point (x, y), origin at the lower left (1 unit = 1 pixel at 1024 x 768).
    Px at(int x, int y) const;
};
Image readPng(const std::string& path);
// Largest difference of any channel.
int colourDistance(Image::Px a, Image::Px b);

// Script fragments in world design units.
std::string tap(float x, float y);
std::string line(float x1, float y1, float x2, float y2, int steps);
// On the colouring page: a tap on pencil n (the list showing its top), on side button k (1 home .. 5 save).
std::string choosePencil(int n);
std::string pressSide(int k);

bool fileExists(const std::string& path);
std::vector<std::string> listDir(const std::string& dir);

// The colouring page in process on picture 2, with its painting surface
// and touches in world design units.
class ColouringPage : public EngineTest {
protected:
    engine::Node* page = nullptr;
    engine::RenderTarget* surface = nullptr;
    void SetUp() override;
    void TearDown() override;
    void touch(engine::EventDispatcher::TouchPhase phase, float x, float y);
    void choosePencil(int n);
};

}  // namespace drawtest
