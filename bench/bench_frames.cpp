// What a frame of each screen costs, at rest and at its busiest: our own CPU
// per frame (engine step, draw list and, where an offscreen GL ES context
// can be had, the GL submission finished on Mesa's software rasteriser),
// draw calls, quads, pixels filled, the damaged area drawn again (the
// window's pixels in the rectangles that changed) and how many frames were
// skipped because nothing on screen changed.
//
// Each case is one benchmark run of a fixed number of frames (the scenario
// is a script over frames, so the frames must not be repeated at will); the
// CPU column is the whole process's (the rasteriser's threads included).
// Without GL only the engine step and the draw list are measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/Damage.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#ifdef PLAYROOM_HAVE_GL_HEADLESS
#include <GLES2/gl2.h>

#include "platform/gl/GlRenderer.h"
#include "platform/gl/Offscreen.h"
#endif

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1024, kHeight = 768;

struct FrameFigures {
    unsigned drawCalls = 0, quads = 0, uploads = 0;
    double pixels = 0, damaged = 0;
    bool skipped = false;
};

// Where no GL context can be had: the draw list alone, and whether it shows
// anything new.
class ListOnlyRenderer : public Renderer {
public:
    void drawFrame() override {
        DrawList list;
        collectFrame(list);
        last = {};
        last.skipped = sameFrame(list, shown_) && !Director::getInstance()->consumeDirty();
        if (last.skipped) return;
        last.quads = static_cast<unsigned>(list.quads.size());
        for (const DrawQuad& q : list.quads) last.pixels += coveredArea(q, Rect(0, 0, kWidth, kHeight));
        last.damaged = static_cast<double>(frameDamage(shown_, list, kWidth, kHeight).area());
        shown_ = std::move(list);
    }
    bool lastFrameDrawn() const override { return !last.skipped; }
    bool screenshot(const std::string&, std::string& error) override {
        error = "no screenshots here";
        return false;
    }
    FrameFigures last;

private:
    DrawList shown_;
};

// One drawing context for the whole run, as a game has one window.
class Stage {
public:
    static Stage& get() {
        static Stage s;
        return s;
    }
    Renderer* renderer() { return renderer_; }
    bool hasGl() const { return gl_; }
    FrameFigures lastFrame() const {
#ifdef PLAYROOM_HAVE_GL_HEADLESS
        if (glRenderer_) {
            const auto& s = glRenderer_->lastFrame();
            return {s.drawCalls, s.quads, s.textureUploads, s.pixels, s.damagedPixels, s.skipped};
        }
#endif
        return listOnly_.last;
    }
    // Waits for the rasteriser, so its work counts in the frame that asked for it.
    void finish() {
#ifdef PLAYROOM_HAVE_GL_HEADLESS
        if (glRenderer_) glFinish();
#endif
    }

private:
    Stage() {
#ifdef PLAYROOM_HAVE_GL_HEADLESS
        std::string why;
        offscreen_ = playroom::gl::Offscreen::create(kWidth, kHeight, why);
        if (offscreen_) {
            glRenderer_ = std::make_unique<playroom::gl::GlRenderer>(kWidth, kHeight);
            if (glRenderer_->ok()) {
                // As the game window draws: an unchanged frame is not drawn again,
                // a changed one only where it changed (the pbuffer keeps the last frame).
                glRenderer_->setFrameSkipping(true);
                glRenderer_->setDamageDrawing([] { return 1; });
                gl_ = true;
                renderer_ = glRenderer_.get();
                return;
            }
            glRenderer_.reset();
        }
#endif
        renderer_ = &listOnly_;
    }
    ListOnlyRenderer listOnly_;
    Renderer* renderer_ = nullptr;
    bool gl_ = false;
#ifdef PLAYROOM_HAVE_GL_HEADLESS
    std::unique_ptr<playroom::gl::Offscreen> offscreen_;
    std::unique_ptr<playroom::gl::GlRenderer> glRenderer_;
#endif
};

// Drives the running screen as a finger would.
class Driver {
public:
    void frame() {
        Director::getInstance()->mainLoop(kFrame);
        Stage::get().finish();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void down(Vec2 p) { touch(EventDispatcher::TouchPhase::Began, p); }
    void move(Vec2 p) { touch(EventDispatcher::TouchPhase::Moved, p); }
    void up(Vec2 p) { touch(EventDispatcher::TouchPhase::Ended, p); }
    void tap(Vec2 p) {
        down(p);
        frame();
        up(p);
    }
    // World centres of the visible pictures whose file name starts with `prefix`, in drawing order.
    std::vector<Vec2> pictures(const std::string& prefix) const {
        std::vector<Vec2> out;
        if (Scene* s = Director::getInstance()->getRunningScene()) collect(s, prefix, out);
        return out;
    }
    // The world centre of the first picture showing `prefix` with this tag.
    Vec2 tagged(const std::string& prefix, int tag) const {
        Vec2 out{-1, -1};
        if (Scene* s = Director::getInstance()->getRunningScene()) findTagged(s, prefix, tag, out);
        return out;
    }

private:
    static void touch(EventDispatcher::TouchPhase phase, Vec2 world) {
        EventDispatcher::get().dispatchTouch(phase, 0, Director::getInstance()->convertToUI(world));
    }
    static Vec2 centre(const Node* n) {
        Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    static bool shows(const Node* n, const std::string& prefix) {
        auto* sp = dynamic_cast<const Sprite*>(n);
        return sp && sp->getFileName().rfind(prefix, 0) == 0;
    }
    static void collect(const Node* n, const std::string& prefix, std::vector<Vec2>& out) {
        if (!n->isVisible()) return;
        if (shows(n, prefix)) out.push_back(centre(n));
        for (const Node* c : n->getChildren()) collect(c, prefix, out);
    }
    static void findTagged(const Node* n, const std::string& prefix, int tag, Vec2& out) {
        if (out.x >= 0) return;
        if (shows(n, prefix) && n->getTag() == tag) {
            out = centre(n);
            return;
        }
        for (const Node* c : n->getChildren()) findTagged(c, prefix, tag, out);
    }
};

// A screen in one state: how it is entered, how long it settles, and what
// the finger does in each measured frame.
struct Scenario {
    std::string screen;
    std::vector<std::pair<std::string, int>> sets;
    double settleSeconds = 1.0;
    int frames = 120;
    std::function<void(Driver&)> prepare;          // untimed, after settling
    std::function<void(Driver&, int frame)> input;  // before each measured frame
};

void quietEngine() {
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    // What the screens keep (the colouring page's painting) goes to a folder
    // of the run's own, not the directory the benchmarks were started in.
    static const std::string dataDir = [] {
        char dir[] = "/tmp/playroom-bench-XXXXXX";
        return std::string(::mkdtemp(dir) ? dir : "/tmp");
    }();
    FileUtils::setWritableDir(dataDir);
    setTraceSink([](double, const std::string&, const std::string&) {});
    Director* d = Director::getInstance();
    d->reset();
    static GLView* view = nullptr;
    if (!view) view = new GLView("bench", {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ExactFit);
    d->setOpenGLView(view);
    d->setRenderer(Stage::get().renderer());
}

void runScenario(benchmark::State& state, const Scenario& sc) {
    quietEngine();
    // The shared state a fresh process starts with, then the scenario's own.
    for (auto& [name, value] : std::vector<std::pair<std::string, int>>{
             {"Main_Level", 1}, {"isPlayArea", 0}, {"Computer_Level", 1}, {"Speling_No", 1}, {"Memory_Count", 4},
             {"sublevel", 0}, {"currentScreen", 1}, {"isScrollViewTouch", 0}, {"isIphone5", 0}, {"iphonePos", 0}})
        playroom::setGameStateVariable(name, value, false);
    for (auto& [name, value] : sc.sets) playroom::setGameStateVariable(name, value, false);
    Director* d = Director::getInstance();
    d->runWithScene(playroom::createScreenScene(sc.screen));
    Driver drive;
    drive.frames(static_cast<int>(sc.settleSeconds * 60 + 0.5));
    if (sc.prepare) sc.prepare(drive);

    double calls = 0, quads = 0, uploads = 0, pixels = 0, damaged = 0, skipped = 0;
    int k = 0;
    for (auto _ : state) {
        if (sc.input) sc.input(drive, k);
        drive.frame();
        FrameFigures f = Stage::get().lastFrame();
        calls += f.drawCalls;
        quads += f.quads;
        uploads += f.uploads;
        pixels += f.pixels;
        damaged += f.damaged;
        skipped += f.skipped ? 1 : 0;
        ++k;
    }
    const double n = k > 0 ? k : 1;
    state.counters["drawCalls"] = calls / n;
    state.counters["quads"] = quads / n;
    state.counters["uploads"] = uploads / n;
    state.counters["Mpixels"] = pixels / n / 1e6;
    state.counters["damagedKpx"] = damaged / n / 1e3;
    state.counters["skipped%"] = 100.0 * skipped / n;
    state.SetLabel(Stage::get().hasGl() ? "gl" : "list only");
    d->reset();
}

// ---- what the finger does -------------------------------------------------

// Taps the pictures round-robin, a press every `every` frames held for two.
std::function<void(Driver&, int)> tapRound(std::vector<std::string> prefixes, int every) {
    auto targets = std::make_shared<std::vector<Vec2>>();
    return [prefixes = std::move(prefixes), every, targets](Driver& d, int k) {
        if (targets->empty())
            for (const auto& p : prefixes)
                for (Vec2 v : d.pictures(p)) targets->push_back(v);
        if (targets->empty()) return;
        Vec2 at = (*targets)[static_cast<size_t>(k / every) % targets->size()];
        if (k % every == 0) d.down(at);
        if (k % every == 2) d.up(at);
    };
}

// Swipes the chooser's pages left and right, 20 frames a swipe, a pause between.
void swipe(Driver& d, int k) {
    int phase = k % 30;
    bool left = (k / 30) % 4 < 2;
    float from = left ? 800.f : 200.f, to = left ? 200.f : 800.f;
    if (phase == 0) d.down({from, 330});
    if (phase > 0 && phase <= 20) d.move({from + (to - from) * static_cast<float>(phase) / 20.f, 330});
    if (phase == 21) d.up({to, 330});
}

// A finger holding a piece and circling with it, never letting go (nor
// passing its place on the board, where it would snap in).
std::function<void(Driver&, int)> carry(Vec2 grab, Vec2 centre, Vec2 radius) {
    return [=](Driver& d, int k) {
        if (k == 0) {
            d.down(grab);
            return;
        }
        float a = static_cast<float>(k) * 0.08f;
        d.move({centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)});
    };
}

// Colouring: the first pencil taken up (untimed).
void takePencil(Driver& d) {
    d.tap({980, 628});
    d.frames(30);
}

// Colouring: strokes of 50 moves across the page, one move a frame.
void colouringStroke(Driver& d, int k) {
    int phase = k % 52;
    float row = 250.f + 60.f * static_cast<float>((k / 52) % 5);
    if (phase == 0) d.down({250, row});
    if (phase > 0 && phase <= 50) d.move({250.f + 10.f * static_cast<float>(phase), row + 30.f * std::sin(phase * 0.3f)});
    if (phase == 51) d.up({750, row});
}

// Magic drawing: a fast rub, long zigzags across the cover in one touch.
void fastRub(Driver& d, int k) {
    if (k == 0) {
        d.down({200, 300});
        return;
    }
    float x = 200.f + static_cast<float>((k * 90) % 1260);
    if (x > 830.f) x = 1660.f - x;
    d.move({x, 250.f + static_cast<float>((k * 37) % 400)});
}

// Memory game: every pair found by taps (untimed), so the balloons rise over the 16 cards.
void solveBoard(Driver& d) {
    // A board shows 8 of the 10 faces; a card's tag is its face + 100, its twin's face + 200.
    for (int face = 1; face <= 10; ++face) {
        Vec2 first = d.tagged("Jig_Puzz_Thumb_", 100 + face), second = d.tagged("Jig_Puzz_Thumb_", 200 + face);
        if (first.x < 0 || second.x < 0) continue;
        for (Vec2 at : {first, second}) {
            d.tap(at);
            d.frames(40);
        }
        d.frames(60);
    }
    d.frames(90);  // the first balloons on their way up
}

const std::vector<std::string> kInstrumentPads = {"Drumn_",        "Piano_Key_",  "Black_Main_Key_",
                                                  "Xylo_Btn_",     "Saxo_Btn_",   "Music_Press_Btn_",
                                                  "Music_Btn_",    "Violin_Btn_", "Flute_Btn_"};

std::vector<Scenario> scenarios() {
    std::vector<Scenario> s;
    auto add = [&](Scenario rest, Scenario busy) {
        s.push_back(std::move(rest));
        s.push_back(std::move(busy));
    };
    // The loading screen leaves after 2.5 s: both states lie before that.
    add({"Splash_Screen", {}, 0.5, 60}, {"Splash_Screen", {}, 0.0, 60});
    add({"Start_Screen", {}, 3.0, 120},
        {"Start_Screen", {}, 0.0, 180, nullptr, tapRound({"Title.png", "Velmira.png"}, 20)});
    for (const char* chooser : {"Level_Screen", "Color_Level", "Magic_Level", "Jigsaw_Screen", "Hexa_Level", "Music_Level"})
        add({chooser, {}, 1.5, 120}, {chooser, {}, 1.5, 180, nullptr, swipe});
    add({"Computer", {{"Computer_Level", 1}}, 1.5, 120},
        {"Computer", {{"Computer_Level", 1}}, 1.5, 180, nullptr, tapRound({"Computer_btn1"}, 6)});
    add({"Spelling_View", {}, 1.5, 120}, {"Spelling_View", {}, 1.5, 180, nullptr, tapRound({"Computer_btn1"}, 8)});
    for (const char* instrument : {"Drum_Play", "Make_Piano", "Xylophone", "Xophone", "Violin", "Flute"})
        add({instrument, {}, 1.5, 120}, {instrument, {}, 1.5, 180, nullptr, tapRound(kInstrumentPads, 4)});
    add({"Puzzle", {{"sublevel", 1}}, 3.0, 120}, {"Puzzle", {{"sublevel", 1}}, 3.0, 180, nullptr, carry({136.62f, 444}, {512, 420}, {220, 160})});
    add({"hexa_Puzzle", {{"sublevel", 1}}, 3.0, 120},
        {"hexa_Puzzle", {{"sublevel", 1}}, 3.0, 180, nullptr, carry({850, 595}, {850, 430}, {110, 170})});
    add({"Memory_View", {{"Memory_Count", 16}}, 1.5, 120},
        {"Memory_View", {{"Memory_Count", 16}}, 1.5, 240, solveBoard, nullptr});
    add({"Draw_Page", {{"sublevel", 1}}, 1.5, 120}, {"Draw_Page", {{"sublevel", 1}}, 1.5, 208, takePencil, colouringStroke});
    add({"Magic_Draw", {{"sublevel", 1}}, 1.5, 120}, {"Magic_Draw", {{"sublevel", 1}}, 1.5, 180, nullptr, fastRub});
    return s;
}

[[maybe_unused]] const bool registered = [] {
    for (size_t i = 0; i < scenarios().size(); ++i) {
        Scenario sc = scenarios()[i];
        std::string name = "Frame/" + sc.screen + (i % 2 == 0 ? "/rest" : "/busy");
        benchmark::RegisterBenchmark(name.c_str(), [sc](benchmark::State& st) { runScenario(st, sc); })
            ->Iterations(sc.frames)
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
