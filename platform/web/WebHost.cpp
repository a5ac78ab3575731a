/*
 * Turns the game's named calls into actions of the browser page. The two picture calls take the
 * same path: snapshot() checks the saved file, then the page gets its path and a name made from
 * the clock. True means only that the name is known here, even if there was no picture to hand
 * over; false leaves the call unhandled.
 */
#include "platform/web/WebHost.h"

#include <sys/stat.h>

#include "app/LeaveQuestion.h"
#include "engine/Log.h"

namespace playroom::web {

std::string drawingFileName(std::time_t when) {
    std::tm tm{};
    ::localtime_r(&when, &tm);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &tm);
    return std::string("Playroom drawing ") + stamp + ".png";
}

std::string WebHost::snapshot(const char* what) {
    std::string path = writableDir_ + "/" + kSnapshot;
    struct stat st {};
    // st is read only once stat() has succeeded; a folder or an empty file counts as missing too.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        engine::log("nothing to %s: %s is missing", what, path.c_str());
        return {};
    }
    return path;
}

bool WebHost::callStaticVoid(const std::string& method) {
    if (method == "showFullAd") {
        // Never any advertisement: the call is only recorded.
        engine::trace("host", method);
        return true;
    }
    if (method == "moreApps") {
        engine::trace("host", method);
        page_.openAboutPage();
        return true;
    }
    if (method == "FinishApp") {
        // The lambda holds this, so the host must still exist when it runs.
        engine::trace("host", method);
        // The same question as on the desktop, in the game; the page only says goodbye.
        playroom::askToLeave([this] { page_.leave(); });
        return true;
    }
    if (method == "SaveImageToAlbum") {
        engine::trace("host", method);
        std::string path = snapshot("save");
        if (!path.empty()) page_.download(path, drawingFileName(now_()));
        return true;
    }
    if (method == "ShowShareDailog") {
        engine::trace("host", method);
        std::string path = snapshot("share");
        if (!path.empty()) page_.share(path, drawingFileName(now_()));
        return true;
    }
    return false;
}

}  // namespace playroom::web
