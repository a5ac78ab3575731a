// The choosers' cost: one frame of a chooser (the scroller re-scales every
// page each frame) and building a chooser's scene, as the loading screen does
// on its way into an activity.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Navigation.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"

using namespace engine;

namespace {

void quietEngine() {
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    setTraceSink([](double, const std::string&, const std::string&) {});
    Director::getInstance()->reset();
}

void BM_ChooserFrame(benchmark::State& state) {
    quietEngine();
    const char* screens[] = {"Level_Screen", "Jigsaw_Screen", "Music_Level"};
    Director* d = Director::getInstance();
    d->runWithScene(playroom::createScreenScene(screens[state.range(0)]));
    for (int i = 0; i < 3; ++i) d->mainLoop(1.0f / 60.0f);
    for (auto _ : state) d->mainLoop(1.0f / 60.0f);
    state.SetLabel(screens[state.range(0)]);
    d->reset();
    setTraceSink({});
}
BENCHMARK(BM_ChooserFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_BuildChooserScene(benchmark::State& state) {
    quietEngine();
    for (auto _ : state) {
        Scene* s = playroom::createScreenScene("Jigsaw_Screen");
        benchmark::DoNotOptimize(s);
        ReleasePool::drain();
    }
    Director::getInstance()->reset();
    setTraceSink({});
}
BENCHMARK(BM_BuildChooserScene)->Unit(benchmark::kMicrosecond);

}  // namespace
