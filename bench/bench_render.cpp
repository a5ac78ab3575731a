// What drawing costs: draw calls and time per frame of the busiest screens
// through the GL ES 2 renderer (on Mesa's software rasteriser here, so the
// time includes the pixels), the scene walk alone, and the software canvas
// work of the drawing screens (a brush stroke, a full-window snapshot).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/RenderTarget.h"
#include "engine/Sprite.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Offscreen.h"

using namespace engine;

namespace {

constexpr int kW = 1024, kH = 768;

struct Gl {
    std::unique_ptr<playroom::gl::Offscreen> ctx;
    std::unique_ptr<playroom::gl::GlRenderer> renderer;
};

// One context for the whole run (Mesa keeps its display for the process anyway).
Gl& gl() {
    static Gl g = [] {
        Gl x;
        std::string why;
        x.ctx = playroom::gl::Offscreen::create(kW, kH, why);
        if (x.ctx) x.renderer = std::make_unique<playroom::gl::GlRenderer>(kW, kH);
        return x;
    }();
    return g;
}

void quietEngine() {
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    setTraceSink([](double, const std::string&, const std::string&) {});
    Director* d = Director::getInstance();
    d->reset();
    static GLView* view = new GLView("bench", {kW, kH});
    view->setDesignResolutionSize(kW, kH, ResolutionPolicy::ExactFit);
    d->setOpenGLView(view);
}

void report(benchmark::State& state, const playroom::gl::FrameStats& s) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["quads"] = s.quads;
}

void BM_Gl500SpritesOfOneTexture(benchmark::State& state) {
    quietEngine();
    Gl& g = gl();
    if (!g.renderer || !g.renderer->ok()) {
        state.SkipWithError("no offscreen GL ES context");
        return;
    }
    Scene* scene = Scene::create();
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::create("Brush_2.png");
        s->setPosition(static_cast<float>((i * 37) % kW), static_cast<float>((i * 91) % kH));
        s->setRotation(static_cast<float>(i % 360));
        scene->addChild(s);
    }
    Director::getInstance()->runWithScene(scene);
    ReleasePool::drain();
    for (auto _ : state) {
        g.renderer->drawFrame();
        glFinish();
    }
    report(state, g.renderer->lastFrame());
    Director::getInstance()->reset();
}
BENCHMARK(BM_Gl500SpritesOfOneTexture)->Unit(benchmark::kMillisecond);

const char* kScreens[] = {"Start_Screen", "Level_Screen", "Computer", "Spelling_View", "Memory_View",
                          "Puzzle",       "hexa_Puzzle",  "Draw_Page", "Magic_Draw",  "Make_Piano"};

void runScreen(int index) {
    quietEngine();
    sublevel = 1;
    Memory_Count = 16;  // the memory game's biggest board
    Director* d = Director::getInstance();
    d->runWithScene(playroom::createScreenScene(kScreens[index]));
    for (int i = 0; i < 90; ++i) d->mainLoop(1.0f / 60.0f);  // past the intro animations
}

void BM_GlScreenFrame(benchmark::State& state) {
    Gl& g = gl();
    if (!g.renderer || !g.renderer->ok()) {
        state.SkipWithError("no offscreen GL ES context");
        return;
    }
    runScreen(static_cast<int>(state.range(0)));
    g.renderer->drawFrame();  // uploads happen once, outside the timing
    for (auto _ : state) {
        g.renderer->drawFrame();
        glFinish();
    }
    report(state, g.renderer->lastFrame());
    state.SetLabel(kScreens[state.range(0)]);
    Director::getInstance()->reset();
    setTraceSink({});
}
BENCHMARK(BM_GlScreenFrame)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// The CPU side alone: walking the scene into the draw list.
void BM_CollectScreenFrame(benchmark::State& state) {
    runScreen(static_cast<int>(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        list.clear();
        collectFrame(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.SetLabel(kScreens[state.range(0)]);
    Director::getInstance()->reset();
    setTraceSink({});
}
BENCHMARK(BM_CollectScreenFrame)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

// One finger move on the colouring page: 100 dabs into the tablet-sized surface.
void BM_CanvasBrushStroke(benchmark::State& state) {
    quietEngine();
    RenderTarget* surface = RenderTarget::create(760, 560);
    surface->retain();
    Sprite* dab = Sprite::create("Brush_2.png");
    dab->retain();
    dab->setColor({34, 156, 48});
    for (auto _ : state) {
        surface->begin();
        for (int i = 0; i < 100; ++i) {
            dab->setPosition(200.f + static_cast<float>(i), 300.f);
            surface->draw(dab);
        }
        surface->end();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    dab->release();
    surface->release();
    ReleasePool::drain();
}
BENCHMARK(BM_CanvasBrushStroke)->Unit(benchmark::kMicrosecond);

// The colouring page's snapshot: the whole screen drawn into a window-sized target.
void BM_CanvasSnapshot(benchmark::State& state) {
    runScreen(7);
    Node* layer = Director::getInstance()->getRunningScene()->getChildren().front();
    for (auto _ : state) {
        RenderTarget* shot = RenderTarget::create(kW, kH);
        shot->begin();
        shot->draw(layer);
        shot->end();
        benchmark::DoNotOptimize(shot->pixels().data());
        ReleasePool::drain();
    }
    Director::getInstance()->reset();
    setTraceSink({});
}
BENCHMARK(BM_CanvasSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace
