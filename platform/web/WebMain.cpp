// The game in a browser: a WebGL 1 context on the page's canvas drawn by the
// GL ES 2 renderer, html5 touch, mouse, key and visibility events, Web Audio
// sound and the page's host services. The page (shell/page.js) calls main()
// once the child's first tap has started audio and the screen is landscape.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "platform/common/Launch.h"
#include "platform/gl/GlRenderer.h"
#include "platform/web/Page.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebMixer.h"

// ---- the page's side (shell/page.js defines PlayroomPage) -------------------
// clang-format off
EM_JS(void, pr_page_about, (), { PlayroomPage.openAbout(); });
EM_JS(void, pr_page_leave, (), { PlayroomPage.leave(); });
// The data folder lives in the browser's IndexedDB, so kept paintings outlive the page.
EM_JS(void, pr_data_mount, (const char* dir), {
    var path = UTF8ToString(dir);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(e) { if (e) console.warn('playroom: kept paintings not read: ' + e); });
});
EM_JS(void, pr_data_store, (), {
    FS.syncfs(false, function(e) { if (e) console.warn('playroom: kept paintings not stored: ' + e); });
});
EM_JS(void, pr_page_download, (const char* path, const char* name),
      { PlayroomPage.download(UTF8ToString(path), UTF8ToString(name)); });
EM_JS(void, pr_page_share, (const char* path, const char* name),
      { PlayroomPage.share(UTF8ToString(path), UTF8ToString(name)); });
EM_JS(void, pr_page_running, (), { PlayroomPage.gameRunning(); });
EM_JS(int, pr_sound_state, (const char* path), { return PlayroomPage.audio.state(UTF8ToString(path)); });
EM_JS(void, pr_sound_decode, (const char* path), { PlayroomPage.audio.decode(UTF8ToString(path)); });
EM_JS(double, pr_sound_duration, (const char* path), { return PlayroomPage.audio.duration(UTF8ToString(path)); });
EM_JS(double, pr_sound_now, (), { return PlayroomPage.audio.now(); });
EM_JS(void, pr_voice_start, (int id, const char* path, double offset),
      { PlayroomPage.audio.start(id, UTF8ToString(path), offset); });
EM_JS(void, pr_voice_stop, (int id), { PlayroomPage.audio.stop(id); });
// clang-format on

using namespace engine;

namespace playroom::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kAssetDir = "/assets";
constexpr const char* kDataDir = "/data";
// Sharper than this costs fill rate and shows nothing more: the pictures are
// made for a 1024 x 768 design area.
constexpr double kMaxPixelRatio = 2.0;

class BrowserPage : public Page {
public:
    void openAboutPage() override { pr_page_about(); }
    void leave() override { pr_page_leave(); }
    void download(const std::string& path, const std::string& name) override {
        pr_page_download(path.c_str(), name.c_str());
    }
    void share(const std::string& path, const std::string& name) override { pr_page_share(path.c_str(), name.c_str()); }
};

class BrowserSound : public SoundOut {
public:
    State state(const std::string& path) override {
        switch (pr_sound_state(path.c_str())) {
            case 1: return State::Decoding;
            case 2: return State::Ready;
            case -1: return State::Failed;
            default: return State::Unknown;
        }
    }
    void decode(const std::string& path) override { pr_sound_decode(path.c_str()); }
    double duration(const std::string& path) override { return pr_sound_duration(path.c_str()); }
    double now() override { return pr_sound_now(); }
    void start(int id, const std::string& path, double offset) override { pr_voice_start(id, path.c_str(), offset); }
    void stop(int id) override { pr_voice_stop(id); }
};

struct Game {
    BrowserPage page;
    BrowserSound sound;
    WebMixer mixer{sound};
    std::unique_ptr<WebHost> host;
    std::unique_ptr<WebInput> input;
    std::unique_ptr<gl::GlRenderer> renderer;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int width = 0, height = 0;
    double last = 0;
    bool firstFrame = true;
};
Game* game = nullptr;

// The canvas's drawable size: its CSS size at the device's pixel ratio, and
// the pixels per CSS pixel each way (rounding makes them differ a little).
void canvasPixels(int& w, int& h, float& ratioX, float& ratioY) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double dpr = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    w = std::max(1, static_cast<int>(std::lround(cssW * dpr)));
    h = std::max(1, static_cast<int>(std::lround(cssH * dpr)));
    ratioX = cssW > 0 ? static_cast<float>(w / cssW) : 1.f;
    ratioY = cssH > 0 ? static_cast<float>(h / cssH) : 1.f;
}

void fitCanvas() {
    int w = 0, h = 0;
    float ratioX = 1, ratioY = 1;
    canvasPixels(w, h, ratioX, ratioY);
    game->input->setPixelRatio(ratioX, ratioY);
    if (w == game->width && h == game->height) return;
    game->width = w;
    game->height = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    // The picture keeps its launch shape, scaled and centred on the new canvas.
    if (GLView* v = Director::getInstance()->getOpenGLView())
        v->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    if (game->renderer) {
        game->renderer->setDrawableSize(w, h);
        log("web: canvas resized to %dx%d pixels", w, h);
    }
    Director::getInstance()->markDirty();
}

// Copies the data folder to the browser's storage when a file there changed.
void storeData() {
    static uint64_t stored = 0;
    uint64_t now = durableChanges();
    if (now == stored) return;
    stored = now;
    pr_data_store();
}

void frame() {
    double now = emscripten_get_now();
    // A stall (a busy tab, a slow decode) must not fast-forward the game.
    double dt = std::clamp((now - game->last) / 1000.0, 0.0, 0.1);
    game->last = now;
    game->mixer.update();
    Director::getInstance()->mainLoop(static_cast<float>(dt));
    storeData();
    if (game->firstFrame) {
        game->firstFrame = false;
        log("web: first frame %.0f ms after the page opened", now);
    }
}

WebInput::Phase phaseOf(int eventType) {
    switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
        case EMSCRIPTEN_EVENT_MOUSEDOWN: return WebInput::Phase::Start;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
        case EMSCRIPTEN_EVENT_MOUSEMOVE: return WebInput::Phase::Move;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL: return WebInput::Phase::Cancel;
        default: return WebInput::Phase::End;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    WebInput::Phase phase = phaseOf(type);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        game->input->touch(phase, t.identifier, static_cast<float>(t.clientX), static_cast<float>(t.clientY));
    }
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    game->input->mouse(phaseOf(type), e->button, static_cast<float>(e->clientX), static_cast<float>(e->clientY));
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    std::string code = e->code;
    if (!e->repeat) game->input->key(type == EMSCRIPTEN_EVENT_KEYDOWN, code);
    // Only Escape is the game's alone; other keys keep their browser meaning.
    return code == "Escape" ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    game->input->setAway(WebInput::Hidden, e->hidden != 0);
    storeData();  // a hidden page may never come back: what the background hook kept is stored now
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    fitCanvas();
    return EM_FALSE;
}

bool createContext(const GLContextAttrs& a, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    attrs.alpha = a.alpha > 0;
    attrs.depth = a.depth > 0;
    attrs.stencil = a.stencil > 0;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // The canvas keeps the last frame, so a frame draws only what changed in it.
    attrs.preserveDrawingBuffer = EM_TRUE;
    game->context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (game->context <= 0) {
        error = "this browser gives no WebGL context";
        return false;
    }
    emscripten_webgl_make_context_current(game->context);
    return true;
}

void registerEvents() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, onMouse);
    // Moves and the release reach the game also past the canvas's edge.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    // In the bubbling phase: the page's dialogs see keys first and keep theirs.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
}

}  // namespace

int run() {
    game = new Game();  // lives as long as the page
    // The snapshot (handed on as a download) and the kept paintings.
    ::mkdir(kDataDir, 0755);
    pr_data_mount(kDataDir);
    game->host = std::make_unique<WebHost>(game->page, kDataDir);

    common::LaunchParts parts;
    parts.assetDir = kAssetDir;
    parts.dataDir = kDataDir;
    parts.seed = (static_cast<uint64_t>(emscripten_random() * 4294967296.0) << 32) ^
                 static_cast<uint64_t>(emscripten_get_now() * 1000.0);
    // The trace on the console, line for line as the headless runner prints it.
    parts.trace = common::printedTrace();
    parts.openDisplay = [](const GLContextAttrs& attrs, common::ViewSize& view) {
        std::string error;
        if (!createContext(attrs, error)) {
            std::fprintf(stderr, "playroom: %s\n", error.c_str());
            return false;
        }
        game->input = std::make_unique<WebInput>(*Application::getInstance());
        fitCanvas();
        view = {game->width, game->height};
        return true;
    };
    parts.audio = [] { return static_cast<AudioBackend*>(&game->mixer); };
    parts.host = game->host.get();
    parts.renderer = [](common::ViewSize view) -> Renderer* {
        game->renderer = std::make_unique<gl::GlRenderer>(view.width, view.height);
        if (!game->renderer->ok()) {
            std::fprintf(stderr, "playroom: cannot draw with WebGL: %s\n", game->renderer->error().c_str());
            return nullptr;
        }
        // An unchanged frame draws nothing (the page shows the last one), a
        // changed one only its changed part: the kept buffer is always the last frame.
        game->renderer->setFrameSkipping(true);
        game->renderer->setDamageDrawing([] { return 1; });
        log("web: canvas %dx%d pixels, WebGL 1", view.width, view.height);
        return game->renderer.get();
    };
    parts.ready = registerEvents;
    parts.paceAmbientMotion = true;
    if (!common::launch(parts)) return 1;
    pr_page_running();
    game->last = emscripten_get_now();
    // The browser's animation frames pace the loop; main returns and the page lives on.
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}

}  // namespace playroom::web

// ---- what the page calls --------------------------------------------------
extern "C" {

EMSCRIPTEN_KEEPALIVE void playroom_set_away(int reason, int on) {
    if (!playroom::web::game || !playroom::web::game->input) return;
    playroom::web::game->input->setAway(static_cast<playroom::web::WebInput::Away>(reason), on != 0);
    playroom::web::storeData();
}

EMSCRIPTEN_KEEPALIVE void playroom_back() {
    if (playroom::web::game && playroom::web::game->input)
        playroom::web::game->input->backGesture();
}

EMSCRIPTEN_KEEPALIVE void playroom_log(const char* text) { engine::logText(text ? text : ""); }

}  // extern "C"

int main() { return playroom::web::run(); }
