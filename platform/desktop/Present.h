// How the window shows a drawn frame: only its changed part where the
// platform can, else the whole back buffer swapped as before.
//
// SDL makes the window's GL ES context through GLX or EGL (EGL on Wayland,
// GLX on X11 where it can make GL ES contexts, as Mesa's can). The current
// context's own extensions are asked, in this order:
//  - GLX_MESA_copy_sub_buffer (GLX): the changed rectangles are copied from
//    the back buffer to the window; nothing is swapped, so the back buffer
//    always holds the last frame. On Mesa's software path (llvmpipe on an X
//    server without DRI3) this also sends only those pixels to the server.
//  - EGL_EXT_buffer_age / GLX_EXT_buffer_age: the buffer handed back after
//    a swap is some frames old; the frame draws what changed since then.
//    EGL_KHR_swap_buffers_with_damage (or _EXT) then tells the compositor
//    which part changed.
//  - neither: every drawn frame is drawn whole and swapped.
// PLAYROOM_PRESENT=swap|age|copy picks one (if the platform has it), to
// compare them.
#pragma once

#include <string>

#include "engine/Damage.h"

struct SDL_Window;

namespace playroom::desktop {

class Presenter {
public:
    enum class Mode { Swap, BufferAge, CopySubBuffer };
    // With the window's context current.
    void init(SDL_Window* window);
    Mode mode() const { return mode_; }
    // "GLX, copy sub buffer" and what else the context offers, for the log.
    const std::string& description() const { return description_; }
    // Frames old the back buffer about to be drawn is (1: the last frame), 0 when unknown.
    int bufferAge();
    // Shows the frame drawn: `changed` of it, or all of it when `all`.
    void present(const engine::Damage& changed, bool all);
    // True after a resize or an uncovering was shown by a swap: the next
    // frame must be drawn whole and soon.
    bool wantsWholeFrame() const { return wholeFrameDue_; }

private:
    SDL_Window* window_ = nullptr;
    Mode mode_ = Mode::Swap;
    bool egl_ = false, withDamage_ = false;
    bool wholeFrameDue_ = false;
    std::string description_;
    // Entry points of the GLX or EGL library SDL loaded, as plain pointers.
    void* display_ = nullptr;
    void* surface_ = nullptr;
    unsigned long drawable_ = 0;
    void* queryDrawable_ = nullptr;
    void* copySubBuffer_ = nullptr;
    void* querySurface_ = nullptr;
    void* swapWithDamage_ = nullptr;
};

}  // namespace playroom::desktop
