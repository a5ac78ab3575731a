#include "platform/Help.h"

#include <cstring>

#include "platform/headless/Headless.h"
#ifdef PLAYROOM_HAVE_DESKTOP
#include "platform/desktop/Desktop.h"
#endif

namespace playroom {

namespace {

// The version is joined in by the compiler, so PLAYROOM_VERSION has to be a macro for a string
// literal.
const char* const kAbout = "Playroom " PLAYROOM_VERSION ": games and toys for children from two to seven.\n";

// Kept in step with the manual page (playroom.6), which says the same at length.
const char* const kDetails =
    "\n"
    "The game in a window:\n"
    "  --fullscreen      start in full screen\n"
    "  --size WxH        the window's size in pixels (default 1024x768)\n"
    "  --assets DIR      the game's pictures and sounds (default: the installed ones)\n"
    "  --data-dir DIR    the game's own files (default: $XDG_DATA_HOME/playroom)\n"
    "  --seed N          the same random choices on every run\n"
    "  --verbose         the diagnostic log on the terminal too (or PLAYROOM_VERBOSE=1)\n"
    "  --about           open the page for parents in the web browser, and nothing else\n"
    "  --help, --version this text; the version\n"
    "\n"
    "Keys: Escape goes back one screen (on the title screen it asks whether to\n"
    "leave); F11 switches between full screen and a window.\n"
    "\n"
    "Drawings kept from the colouring page go to the Playroom folder in your\n"
    "pictures folder ($XDG_PICTURES_DIR, usually ~/Pictures), each under its date.\n"
    "The diagnostic log is $XDG_STATE_HOME/playroom/playroom.log (usually\n"
    "~/.local/state/playroom/), the previous one beside it as playroom.log.1.\n"
    "\n"
    "The headless runner (tests and tools) plays a script on a virtual clock\n"
    "and prints its trace on stdout:\n";

}  // namespace

std::string helpRequested(int argc, char** argv) {
    bool help = false, version = false;
    // Starts at 1 to skip the program's name. Only whole arguments match, wherever they stand.
    for (int i = 1; i < argc; ++i) {
        help = help || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
        version = version || std::strcmp(argv[i], "--version") == 0;
    }
    // Help is tested first and wins when both are asked for.
    if (help) {
        std::string text = kAbout;
        text += "\n";
#ifdef PLAYROOM_HAVE_DESKTOP
        // Present only in builds with the desktop front end, whose header is included under the
        // same condition.
        text += desktop::usageText();
#endif
        text += kDetails;
        // Must follow kDetails directly, whose last lines introduce the headless runner and end in
        // a colon.
        text += headless::usageText();
        text += "\nSee playroom(6) for more.\n";
        return text;
    }
    if (version) return "playroom " PLAYROOM_VERSION "\n";
    return {};
}

}  // namespace playroom
