// What the director needs of a renderer. Backends draw the running scene
// (and the transition) each frame; the headless runner may have none.
#pragma once

#include <string>

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the current frame if anything changed (or always, as the backend likes).
    virtual void drawFrame() = 0;
    // False when the last drawFrame() drew nothing because nothing had
    // changed: the picture on screen is still right and need not be shown again.
    virtual bool lastFrameDrawn() const { return true; }
    // Renders the current frame and writes it as PNG; false with a reason if it cannot.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
