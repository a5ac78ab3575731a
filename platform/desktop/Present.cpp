#include "platform/desktop/Present.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "platform/gl/Extensions.h"

namespace playroom::desktop {

namespace {

// The few GLX and EGL names used, so that neither library's headers nor
// link are needed: SDL loads whichever it uses.
constexpr int kGlxBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT
constexpr int kEglBufferAge = 0x313D;      // EGL_BUFFER_AGE_EXT
constexpr int kEglDraw = 0x3059;           // EGL_DRAW
constexpr int kEglExtensions = 0x3055;     // EGL_EXTENSIONS

using GlxGetCurrentContext = void* (*)();
using GlxGetCurrentDisplay = void* (*)();
using GlxGetCurrentDrawable = unsigned long (*)();
using GlxQueryExtensionsString = const char* (*)(void* display, int screen);
using GlxQueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned int* value);
using GlxGetProcAddress = void* (*)(const unsigned char* name);
using GlxCopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
using EglGetCurrentContext = void* (*)();
using EglGetCurrentDisplay = void* (*)();
using EglGetCurrentSurface = void* (*)(int readDraw);
using EglQueryString = const char* (*)(void* display, int name);
using EglQuerySurface = unsigned (*)(void* display, void* surface, int attribute, int* value);
using EglGetProcAddress = void* (*)(const char* name);
using EglSwapWithDamage = unsigned (*)(void* display, void* surface, const int* rects, int count);

// A symbol of a library already loaded (by SDL), else null.
void* loadedSymbol(const char* library, const char* name) {
    void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return nullptr;
    void* f = dlsym(lib, name);
    dlclose(lib);  // SDL still holds it
    return f;
}

template <class F>
F symbol(const char* library, const char* name) {
    return reinterpret_cast<F>(loadedSymbol(library, name));
}

}  // namespace

void Presenter::init(SDL_Window* window) {
    window_ = window;
    const char* forced = std::getenv("PLAYROOM_PRESENT");
    std::string want = forced ? forced : "";
    bool age = false, copy = false;
    // EGL first: on X11 SDL may have loaded libGL too, without using it.
    auto eglContext = symbol<EglGetCurrentContext>("libEGL.so.1", "eglGetCurrentContext");
    auto glxContext = symbol<GlxGetCurrentContext>("libGL.so.1", "glXGetCurrentContext");
    if (eglContext && eglContext()) {
        egl_ = true;
        auto display = symbol<EglGetCurrentDisplay>("libEGL.so.1", "eglGetCurrentDisplay");
        auto surface = symbol<EglGetCurrentSurface>("libEGL.so.1", "eglGetCurrentSurface");
        auto query = symbol<EglQueryString>("libEGL.so.1", "eglQueryString");
        auto proc = symbol<EglGetProcAddress>("libEGL.so.1", "eglGetProcAddress");
        display_ = display ? display() : nullptr;
        surface_ = surface ? surface(kEglDraw) : nullptr;
        const char* ext = display_ && query ? query(display_, kEglExtensions) : nullptr;
        querySurface_ = loadedSymbol("libEGL.so.1", "eglQuerySurface");
        if (std::getenv("PLAYROOM_PRESENT_DEBUG")) std::fprintf(stderr, "EGL: %s\n", ext ? ext : "?");
        age = gl::hasExtension(ext, "EGL_EXT_buffer_age") && querySurface_ && surface_;
        if (proc && gl::hasExtension(ext, "EGL_KHR_swap_buffers_with_damage"))
            swapWithDamage_ = proc("eglSwapBuffersWithDamageKHR");
        else if (proc && gl::hasExtension(ext, "EGL_EXT_swap_buffers_with_damage"))
            swapWithDamage_ = proc("eglSwapBuffersWithDamageEXT");
        withDamage_ = swapWithDamage_ != nullptr;
        description_ = std::string("EGL") + (age ? ", buffer age" : "") + (withDamage_ ? ", swap with damage" : "") +
                       (gl::hasExtension(ext, "EGL_KHR_partial_update") ? ", partial update (unused)" : "");
    } else if (glxContext && glxContext()) {
        auto display = symbol<GlxGetCurrentDisplay>("libGL.so.1", "glXGetCurrentDisplay");
        auto drawable = symbol<GlxGetCurrentDrawable>("libGL.so.1", "glXGetCurrentDrawable");
        auto query = symbol<GlxQueryExtensionsString>("libGL.so.1", "glXQueryExtensionsString");
        auto proc = symbol<GlxGetProcAddress>("libGL.so.1", "glXGetProcAddressARB");
        display_ = display ? display() : nullptr;
        drawable_ = drawable ? drawable() : 0;
        // Screen 0: the extensions a Mesa display offers are the same on each of its screens.
        const char* ext = display_ && query ? query(display_, 0) : nullptr;
        queryDrawable_ = loadedSymbol("libGL.so.1", "glXQueryDrawable");
        if (std::getenv("PLAYROOM_PRESENT_DEBUG")) std::fprintf(stderr, "GLX: %s\n", ext ? ext : "?");
        age = gl::hasExtension(ext, "GLX_EXT_buffer_age") && queryDrawable_ && drawable_;
        // glXGetProcAddress answers for any name: ask only for what the extension list has.
        if (proc && drawable_ && gl::hasExtension(ext, "GLX_MESA_copy_sub_buffer"))
            copySubBuffer_ = proc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA"));
        copy = copySubBuffer_ != nullptr;
        description_ = std::string("GLX") + (copy ? ", copy sub buffer" : "") + (age ? ", buffer age" : "");
    } else {
        description_ = "neither GLX nor EGL found current";
    }
    if (copy && (want.empty() || want == "copy")) mode_ = Mode::CopySubBuffer;
    else if (age && (want.empty() || want == "age" || want == "copy")) mode_ = Mode::BufferAge;
    else mode_ = Mode::Swap;
    static const char* const names[] = {"whole frames swapped", "changed part drawn, buffer age",
                                        "changed part drawn and copied"};
    description_ += std::string("; ") + names[static_cast<int>(mode_)];
}

int Presenter::bufferAge() {
    switch (mode_) {
        // Nothing is swapped, so the back buffer holds the last frame, except just after a swap.
        case Mode::CopySubBuffer: return wholeFrameDue_ ? 0 : 1;
        case Mode::Swap: return 0;
        case Mode::BufferAge: break;
    }
    if (egl_) {
        int age = 0;
        if (!reinterpret_cast<EglQuerySurface>(querySurface_)(display_, surface_, kEglBufferAge, &age)) return 0;
        return age;
    }
    unsigned int age = 0;
    reinterpret_cast<GlxQueryDrawable>(queryDrawable_)(display_, drawable_, kGlxBackBufferAge, &age);
    return static_cast<int>(age);
}

void Presenter::present(const engine::Damage& changed, bool all) {
    const int w = changed.width(), h = changed.height();
    if (mode_ == Mode::CopySubBuffer) {
        auto copy = reinterpret_cast<GlxCopySubBuffer>(copySubBuffer_);
        if (all) {
            // After a resize the driver's buffers keep their old size until a
            // swap looks at the window again; a copy of the new size would
            // reach past them (the X server refuses it and the game dies).
            SDL_GL_SwapWindow(window_);
            wholeFrameDue_ = true;
        } else if (changed.isWhole()) {
            copy(display_, drawable_, 0, 0, w, h);
            wholeFrameDue_ = false;
        } else {
            for (const engine::PixelRect& r : changed.rects()) copy(display_, drawable_, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        }
        return;
    }
    if (withDamage_ && !all && !changed.isWhole() && !changed.isEmpty()) {
        std::vector<int> rects;
        for (const engine::PixelRect& r : changed.rects()) rects.insert(rects.end(), {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        if (reinterpret_cast<EglSwapWithDamage>(swapWithDamage_)(display_, surface_, rects.data(),
                                                                 static_cast<int>(rects.size() / 4)))
            return;
    }
    SDL_GL_SwapWindow(window_);
}

}  // namespace playroom::desktop
