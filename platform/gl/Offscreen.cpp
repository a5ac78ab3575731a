#include "platform/gl/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <utility>
#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SoftwareRenderer.h"
#include "platform/gl/Extensions.h"
#include "platform/gl/GlRenderer.h"

namespace playroom::gl {

namespace {

// Prefers Mesa's surfaceless platform, which needs no display server, and falls back to the
// default display when the extension, its entry point or the display is absent.
EGLDisplay platformDisplay() {
    // Asking without a display returns the client extensions, or null where EGL has none;
    // hasExtension treats null as an empty list.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// One display for the process, initialised once and never terminated:
// terminating unloads Mesa's driver, which leaves some of its memory behind
// each time, and initialising again costs as much as the first time.
EGLDisplay openDisplay(EGLint& major, EGLint& minor) {
    // Declared before d because its initialiser writes both. That initialiser runs once, so a
    // failure is remembered as well and later calls get EGL_NO_DISPLAY again.
    static EGLint maj = 0, min = 0;
    static EGLDisplay d = [] {
        EGLDisplay dd = platformDisplay();
        if (dd != EGL_NO_DISPLAY && !eglInitialize(dd, &maj, &min)) dd = EGL_NO_DISPLAY;
        return dd;
    }();
    major = maj;
    minor = min;
    return d;
}

}  // namespace

// On an early return the unique_ptr destroys the half-made object, and its destructor releases
// what has been stored so far. A handle therefore has to be stored in o or destroyed on the spot.
std::unique_ptr<Offscreen> Offscreen::create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "no size";
        return nullptr;
    }
    std::unique_ptr<Offscreen> o(new Offscreen());
    o->width_ = width;
    o->height_ = height;
    EGLint major = 0, minor = 0;
    EGLDisplay d = openDisplay(major, minor);
    if (d == EGL_NO_DISPLAY) {
        error = engine::format("no EGL display (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    o->display_ = d;
    // Selects the API that eglCreateContext makes contexts for on this thread.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL cannot bind GL ES";
        return nullptr;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLint pbufferConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                              EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig cfg = nullptr;
    EGLint count = 0;
    std::string how;
    if (eglChooseConfig(d, pbufferConfig, &cfg, 1, &count) && count > 0) {
        const EGLint surfaceAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        EGLSurface s = eglCreatePbufferSurface(d, cfg, surfaceAttrs);
        if (s != EGL_NO_SURFACE) {
            EGLContext c = eglCreateContext(d, cfg, EGL_NO_CONTEXT, contextAttrs);
            if (c != EGL_NO_CONTEXT) {
                // Stored only when both surface and context exist. An empty surface_ is what later
                // calls for the framebuffer object.
                o->surface_ = s;
                o->context_ = c;
                how = "pbuffer";
            } else {
                // o does not know this surface yet, so its destructor could not release it.
                eglDestroySurface(d, s);
            }
        }
    }
    // The extension is what allows a context to be made current with no surface at all.
    if (!o->context_ && hasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        // No pbuffer: a context without a surface drawing into a framebuffer object.
        EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        EGLConfig c2 = nullptr;
        bool haveConfig = eglChooseConfig(d, anyConfig, &c2, 1, &count) && count > 0;
        // With no matching config the context is requested without one. Where EGL does not support
        // that, creation fails and the error below is reported.
        EGLContext c = eglCreateContext(d, haveConfig ? c2 : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttrs);
        if (c != EGL_NO_CONTEXT) {
            o->context_ = c;
            how = "framebuffer object";
        }
    }
    if (!o->context_) {
        error = engine::format("no GL ES 2 context (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    // The GL calls that follow need a current context. fbo_ is still 0 here, so makeCurrent binds
    // no framebuffer yet.
    if (!o->makeCurrent()) {
        error = engine::format("cannot make the GL ES context current (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    // The texture takes the place of the missing surface as colour buffer, and the framebuffer
    // stays bound for the drawing that follows.
    if (!o->surface_) {
        glGenTextures(1, &o->colour_);
        glBindTexture(GL_TEXTURE_2D, o->colour_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &o->fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, o->fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o->colour_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen framebuffer is incomplete";
            return nullptr;
        }
    }
    // glGetString may return null, in which case a question mark stands in the description.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    o->description_ = engine::format("EGL %d.%d %s, %s on %s", major, minor, how.c_str(), version ? version : "?",
                                     renderer ? renderer : "?");
    return o;
}

Offscreen::~Offscreen() {
    auto d = static_cast<EGLDisplay>(display_);
    if (!d) return;
    // Deleting GL names acts on the current context, so it is done only if this one can be made
    // current.
    if (context_ && makeCurrent()) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colour_) glDeleteTextures(1, &colour_);
    }
    // EGL puts off destroying a context or surface that is still current, so both are released
    // first. The display stays initialised because the whole process shares it.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(d, static_cast<EGLContext>(context_));
    if (surface_) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
}

bool Offscreen::makeCurrent() {
    auto s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s, static_cast<EGLContext>(context_))) return false;
    // A context without a surface has no usable default framebuffer, so drawing must go to the
    // object.
    if (fbo_) glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

HeadlessRenderer::HeadlessRenderer(int width, int height, FrameDrawing drawing)
    : width_(width), height_(height), drawing_(std::move(drawing)) {}

HeadlessRenderer::~HeadlessRenderer() {
    // The counts go to a file of the caller's choosing: stdout is the trace, and tests read stderr.
    if (drawing_.mode != FrameDrawing::Mode::None && !drawing_.countsFile.empty()) {
        std::string why;
        if (!engine::FileUtils::appendToFile(drawing_.countsFile,
                                             engine::format("drawn %llu skipped %llu\n", framesDrawn_, framesSkipped_), why))
            std::fprintf(stderr, "playroom: %s: %s\n", drawing_.countsName.c_str(), why.c_str());
    }
    // The renderer frees its GL objects while its context is still there.
    if (offscreen_) offscreen_->makeCurrent();
    renderer_.reset();
    offscreen_.reset();
}

// Returns true when GL is ready and its context current. Creation is tried only once: after a
// failure fallback_ is set, renderer_ stays null and later calls return false without another
// attempt.
bool HeadlessRenderer::ensureGl() {
    if (!tried_) {
        tried_ = true;
        std::string why;
        offscreen_ = Offscreen::create(width_, height_, why);
        if (offscreen_) {
            renderer_ = std::make_unique<GlRenderer>(width_, height_);
            if (!renderer_->ok()) {
                why = renderer_->error();
                // The renderer goes first, as its destructor makes GL calls that need the context.
                renderer_.reset();
                offscreen_.reset();
            }
        }
        if (!renderer_) {
            std::fprintf(stderr, "playroom: %s; screenshots are drawn in software\n", why.c_str());
            fallback_ = std::make_unique<engine::SoftwareRenderer>(width_, height_);
        }
    }
    // Made current on every call, since other code may have switched contexts in between.
    return renderer_ && offscreen_->makeCurrent();
}

void HeadlessRenderer::drawFrame() {
    drawn_ = false;
    if (drawing_.mode == FrameDrawing::Mode::None || !ensureGl()) return;
    renderer_->setDrawableSize(std::max(1, width_ / 4), std::max(1, height_ / 4));
    renderer_->setFrameSkipping(drawing_.mode != FrameDrawing::Mode::Every);
    // The pbuffer keeps what was drawn into it: always the last frame.
    if (drawing_.mode == FrameDrawing::Mode::Damaged && !damaging_) {
        renderer_->setDamageDrawing([] { return 1; });
        damaging_ = true;
    }
    renderer_->drawFrame();
    drawn_ = renderer_->lastFrameDrawn();
    ++(drawn_ ? framesDrawn_ : framesSkipped_);
}

bool HeadlessRenderer::screenshot(const std::string& path, std::string& error) {
    bool gl = ensureGl();
    // Tests renderer_ rather than gl: fallback_ exists only if GL never came up, so a context that
    // is lost later has to end in an error.
    if (renderer_) {
        if (!gl) {
            error = "the offscreen GL context is gone";
            return false;
        }
        // Back to full size after the quarter-size frames; the next drawFrame sets its own size
        // again.
        renderer_->setDrawableSize(width_, height_);
        return renderer_->screenshot(path, error);
    }
    return fallback_->screenshot(path, error);
}

engine::Renderer* createHeadlessRenderer(int width, int height, const headless::FrameDrawing& drawing) {
    return new HeadlessRenderer(width, height, drawing);
}

}  // namespace playroom::gl
