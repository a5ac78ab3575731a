// The desktop game: an SDL2 window with a GL ES 2 context, mouse, touch and
// keys, the audio device and the desktop host services.
#pragma once

#include <string>
#include <vector>

#include "platform/common/Files.h"

namespace playroom::desktop {

// playroom [--assets DIR] [--data-dir DIR] [--size WxH] [--fullscreen] [--seed N] [--verbose] | --about
int run(int argc, char** argv);
// The usage lines of the above.
const char* usageText();

struct Options {
    std::string assets, dataDir;
    int width = 0, height = 0;  // 0 x 0: the largest window of the display's shape that fits it
    bool fullscreen = false;
    bool verbose = false;  // the log on stderr too
    bool about = false;    // only open the page for parents
    bool haveSeed = false;
    unsigned long long seed = 0;
};
// Parses the command line; false with a message for the user.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The asset directory to use: the one given, else build/assets beside the
// binary, else the installed share dir, else the build tree's; empty if none exists.
using common::findAssetDir;
// Beside the binary's share/playroom: the about page and the icon.
using common::shareDir;
// PLAYROOM_VERBOSE set to anything but "" or "0".
bool verboseFromEnvironment(const char* value);

}  // namespace playroom::desktop
