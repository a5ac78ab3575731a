#include "tests/drawing/DrawingTest.h"

#include <sys/stat.h>

#include "app/GameState.h"
#include "engine/Director.h"
#include "engine/RenderTarget.h"
#include "screens/drawing/Draw_Page.h"

namespace drawtest {

RunResult runScreen(const std::string& screen, const std::string& script, const std::string& dataDir, int picture,
                    const std::vector<std::string>& extra) {
    // A fresh folder keeps a painting saved by one run out of the next. Its name is not handed
    // back, so a test that reads the files afterwards must pass its own dataDir.
    std::vector<std::string> args{"--set", "sublevel=" + std::to_string(picture), "--data-dir",
                                  dataDir.empty() ? testsupport::tempDir() : dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::runScreen(screen, script, args);
}

std::string choosePencil(int n) {
    // Pencil n's centre on screen while the list shows its top; the list starts at x 935.
    return tap(935 + 44, 120.f + (1400.f - 65.f * static_cast<float>(n - 1)) - (1440.f - 550.f));
}

std::string pressSide(int k) { return tap(60, 610.f - 110.f * static_cast<float>(k - 1)); }

bool fileExists(const std::string& path) {
    // stat follows links and accepts directories too, so true does not mean a plain file.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void ColouringPage::SetUp() {
    EngineTest::SetUp();
    sublevel = 2;
    engine::Director::getInstance()->runWithScene(playroom::Draw_Page::createScene());
    frames(1);
    page = engine::Director::getInstance()->getRunningScene()->getChildren().at(0);
    for (engine::Node* c : page->getChildren())
        if (auto* rt = dynamic_cast<engine::RenderTarget*>(c)) surface = rt;
    ASSERT_NE(surface, nullptr);
}

void ColouringPage::TearDown() {
    EngineTest::TearDown();
    // sublevel outlives the fixture, so it is put back for the next test in this process.
    sublevel = 0;
}

void ColouringPage::touch(engine::EventDispatcher::TouchPhase phase, float x, float y) {
    // The dispatcher gets y measured from the top: 300 becomes 468.
    engine::EventDispatcher::get().dispatchTouch(phase, 0, {x, 768 - y});
}

void ColouringPage::choosePencil(int n) {
    float y = 120.f + (1400.f - 65.f * static_cast<float>(n - 1)) - 890.f;
    // Press and release at one point with no move between, so the list sees a tap and not a
    // scroll.
    touch(engine::EventDispatcher::TouchPhase::Began, 979, y);
    touch(engine::EventDispatcher::TouchPhase::Ended, 979, y);
}

}  // namespace drawtest
