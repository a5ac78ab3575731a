// What the browser page does for the web platform. The page (shell/page.js)
// implements both interfaces in the browser build; tests use fakes, so the
// platform's own logic builds and is tested natively too.
#pragma once

#include <string>

namespace playroom::web {

// The page's own services around the game.
class Page {
public:
    virtual ~Page() = default;
    // Shows the about page over the game, with a button back to it.
    virtual void openAboutPage() = 0;
    // The child chose to leave (the game's own question): the goodbye card,
    // and back to the page before where there is one.
    virtual void leave() = 0;
    // Offers a file of the in-memory file system as a download named `name`.
    virtual void download(const std::string& path, const std::string& name) = 0;
    // The browser's share sheet for the file where it has one, else a download.
    virtual void share(const std::string& path, const std::string& name) = 0;
};

// Web Audio as the mixer sees it: decoded buffers by path and voices by id.
class SoundOut {
public:
    enum class State { Unknown, Decoding, Ready, Failed };
    virtual ~SoundOut() = default;
    virtual State state(const std::string& path) = 0;
    // Starts decoding the file (a no-op when it is decoding or done).
    virtual void decode(const std::string& path) = 0;
    // Seconds of a decoded sound.
    virtual double duration(const std::string& path) = 0;
    // The audio clock in seconds.
    virtual double now() = 0;
    // Plays a decoded sound from `offset` seconds in, as voice `id`.
    virtual void start(int id, const std::string& path, double offset) = 0;
    // Fades the voice out quickly (no click) and lets it go.
    virtual void stop(int id) = 0;
};

}  // namespace playroom::web
