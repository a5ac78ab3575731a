// Helpers for the drawing suites: run a drawing screen headless on its
// picture and data folder, tap its pencils and side buttons, and hold the
// colouring page in process. Dumps, pictures and files: tests/support.
#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "tests/support/Files.h"
#include "tests/support/Playroom.h"
#include "tests/support/Script.h"

namespace engine {
class Node;
class RenderTarget;
}  // namespace engine

namespace drawtest {

using testsupport::childrenOf;
using testsupport::colourDistance;
using testsupport::countNodes;
using testsupport::dumps;
using testsupport::drag;
using testsupport::findNode;
using testsupport::findTagged;
using testsupport::Image;
using testsupport::kFrame;
using testsupport::listDir;
using testsupport::NodeLine;
using testsupport::readPng;
using testsupport::RunResult;
using testsupport::tap;

// Starts `screen` directly with sublevel `picture`, writing into `dataDir`
// (a fresh one if empty), plus any further runner options; the trace starts
// at the screen's own scene line.
RunResult runScreen(const std::string& screen, const std::string& script, const std::string& dataDir = "",
                    int picture = 2, const std::vector<std::string>& extra = {});

// On the colouring page: a tap on pencil n (the list showing its top), on side button k (1 home .. 5 save).
std::string choosePencil(int n);
std::string pressSide(int k);

bool fileExists(const std::string& path);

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
