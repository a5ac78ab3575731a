// The one binary: the game window by default, the headless runner with --headless.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Help.h"
#include "platform/headless/Headless.h"
#ifdef PLAYROOM_HAVE_DESKTOP
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Sound.h"
#endif
#ifdef PLAYROOM_HAVE_GL_HEADLESS
#include "platform/gl/Offscreen.h"
#endif

int main(int argc, char** argv) {
    if (std::string help = playroom::helpRequested(argc, argv); !help.empty()) {
        std::fputs(help.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
#ifdef PLAYROOM_HAVE_GL_HEADLESS
    // Installed here: a static initialiser in the GL library would be dropped by the linker.
    playroom::headless::setRendererFactory(playroom::gl::createHeadlessRenderer);
#endif
#ifdef PLAYROOM_HAVE_DESKTOP
    // Headless runs can check sounds with the desktop's decoder.
    playroom::headless::setSoundDecodeCheck([](const std::string& path, std::string& error) {
        return playroom::desktop::decodeMp3(path, error) != nullptr;
    });
#endif
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) return playroom::headless::run(argc, argv);
#ifdef PLAYROOM_HAVE_DESKTOP
    return playroom::desktop::run(argc, argv);
#else
    std::fprintf(stderr, "playroom: this build has no window backend; run it with --headless\n");
    return 1;
#endif
}
