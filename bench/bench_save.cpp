// A save on the colouring page over a disk as slow as a USB stick or a
// network home (80 KB/s): the longest main-thread frame while the file is
// encoded and written (the tap's own frame, which draws the snapshot,
// included), and how long the save takes on that disk. Frames are stepped
// back to back; the figure is the work a frame waited for, not vsync.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "app/GameState.h"
#include "app/Host.h"
#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "engine/DurableFile.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "screens/drawing/Draw_Page.h"

using namespace engine;
using Clock = std::chrono::steady_clock;
using Phase = EventDispatcher::TouchPhase;

namespace {

constexpr double kBytesPerSecond = 80 * 1024;

class SavedHost : public playroom::Host {
public:
    bool saved = false;
    bool callStaticVoid(const std::string& method) override {
        saved = saved || method == "SaveImageToAlbum";
        return true;
    }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void touch(Phase p, float x, float y) { EventDispatcher::get().dispatchTouch(p, 0, {x, 768 - y}); }

void BM_SaveOnASlowDisk(benchmark::State& state) {
    setTraceSink([](double, const std::string&, const std::string&) {});
    static GLView* view = new GLView("bench", {1024, 768});
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    char dir[] = "/tmp/playroom-bench-XXXXXX";
    FileUtils::setWritableDir(::mkdtemp(dir) ? dir : "/tmp");
    setWriteFunctionForTests([](int fd, const void* data, size_t size) -> ssize_t {
        size_t n = std::min<size_t>(size, 4096);
        ::usleep(static_cast<useconds_t>(1e6 * static_cast<double>(n) / kBytesPerSecond));
        return ::write(fd, data, n);
    });
    SavedHost host;
    playroom::setHost(&host);
    // The first save also decodes the page's pictures for the snapshot (a
    // window that has shown them has them already); the second is the usual one.
    double worstFrame = 0, tapFrame[2] = {}, saveSeconds[2] = {};
    long frames = 0;
    for (auto _ : state) {
        d->reset();
        sublevel = 3;
        d->runWithScene(playroom::Draw_Page::createScene());
        d->mainLoop(1.0f / 60);
        touch(Phase::Began, 979, 120 + 1400 - 890);  // the first pencil
        touch(Phase::Ended, 979, 120 + 1400 - 890);
        for (int k = 0; k < 2; ++k) {
            // A stroke, so there is new paint to save.
            float y0 = 300.f + 150.f * static_cast<float>(k);
            touch(Phase::Began, 300, y0);
            for (int i = 1; i <= 20; ++i)
                touch(Phase::Moved, 300.f + 20.f * static_cast<float>(i), y0 + 5.f * static_cast<float>(i));
            touch(Phase::Ended, 700, y0 + 100);
            host.saved = false;
            auto start = Clock::now();
            touch(Phase::Began, 60, 170);
            touch(Phase::Ended, 60, 170);  // the save button
            tapFrame[k] = ms(Clock::now() - start);
            while (!host.saved) {
                auto t0 = Clock::now();
                d->mainLoop(1.0f / 60);
                worstFrame = std::max(worstFrame, ms(Clock::now() - t0));
                ++frames;
                if (!host.saved) ::usleep(1000);  // as if waiting for the display
            }
            saveSeconds[k] = ms(Clock::now() - start) / 1000;
        }
    }
    BackgroundWork::finishAll();
    d->reset();
    playroom::setHost(nullptr);
    setWriteFunctionForTests({});
    state.counters["first_tap_ms"] = tapFrame[0];
    state.counters["tap_ms"] = tapFrame[1];
    state.counters["worst_frame_while_writing_ms"] = worstFrame;
    state.counters["save_s"] = saveSeconds[1];
    state.counters["frames_during_saves"] = static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_SaveOnASlowDisk)->Unit(benchmark::kMillisecond)->Iterations(1);
