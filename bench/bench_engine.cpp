// The engine's frame step with many nodes running actions.
#include <benchmark/benchmark.h>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Ref.h"

using namespace engine;

static void BM_FrameStep1000NodesWithActions(benchmark::State& state) {
    Director* d = Director::getInstance();
    // The benchmark library may call this function several times while settling on an iteration
    // count, and the Director is shared, so each call starts from a reset one.
    d->reset();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        scene->addChild(node, i % 7);
        // The turns of -3 and 3 cancel out every 0.2 s, about 12 frames, so the angle does not
        // drift however long the run.
        node->runAction(RepeatForever::create(Sequence::create(RotateBy::create(0.1f, -3), RotateBy::create(0.1f, 3))));
        node->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1.f, 1.f, 0.98f), ScaleTo::create(1.f, 1.f, 1.f))));
    }
    ReleasePool::drain();
    for (auto _ : state) d->mainLoop(1.0f / 60.0f);
    // Counts node steps, 1000 a frame with the argument below.
    state.SetItemsProcessed(state.iterations() * n);
    d->reset();
}
BENCHMARK(BM_FrameStep1000NodesWithActions)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
