#include "platform/sdl/DesktopHost.h"

#include "engine/Log.h"
#include "platform/sdl/Paths.h"

namespace playroom::desktop {

std::string datedPictureName(std::time_t when, int attempt) {
    std::tm tm{};
    ::localtime_r(&when, &tm);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &tm);
    std::string name = std::string("Drawing ") + stamp;
    if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
    return name + ".png";
}

bool DesktopHost::callStaticVoid(const std::string& method) {
    if (method == "showFullAd") {
        // Never any advertisement on the desktop: the call is only recorded.
        engine::trace("host", method);
        return true;
    }
    if (method == "moreApps") {
        engine::trace("host", method);
        if (!isFile(setup_.aboutPage)) engine::logError("the about page is missing: %s", setup_.aboutPage.c_str());
        else openWithDefaultApp(setup_.aboutPage);
        return true;
    }
    if (method == "FinishApp") {
        engine::trace("host", method);
        if (setup_.askToLeave) setup_.askToLeave();
        return true;
    }
    if (method == "SaveImageToAlbum") {
        engine::trace("host", method);
        saveSnapshot();
        return true;
    }
    if (method == "ShowShareDailog") {
        engine::trace("host", method);
        std::string snapshot = setup_.writableDir + "/" + kSnapshot;
        if (!isFile(snapshot)) engine::logError("nothing to share: %s is missing", snapshot.c_str());
        else openWithDefaultApp(snapshot);
        return true;
    }
    return false;
}

std::string DesktopHost::saveSnapshot() {
    std::string snapshot = setup_.writableDir + "/" + kSnapshot;
    if (!isFile(snapshot)) {
        engine::logError("nothing to save: %s is missing", snapshot.c_str());
        return {};
    }
    std::string folder = setup_.picturesDir + "/Playroom";
    std::string error;
    if (!makeDirectories(folder, error)) {
        engine::logError("cannot save the drawing: %s", error.c_str());
        return {};
    }
    std::time_t when = setup_.now();
    // A new name each time: an earlier drawing is never overwritten, even
    // when two saves fall into the same second.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string target = folder + "/" + datedPictureName(when, attempt);
        CopyResult r = copyToNewFile(snapshot, target, error);
        if (r == CopyResult::Copied) {
            engine::log("saved the drawing to %s", target.c_str());
            return target;
        }
        if (r == CopyResult::Failed) {
            engine::logError("cannot save the drawing: %s", error.c_str());
            return {};
        }
    }
    engine::logError("cannot save the drawing: no free name in %s", folder.c_str());
    return {};
}

bool DesktopHost::openWithDefaultApp(const std::string& path) {
    launcher_.reap();
    std::vector<std::string> argv = setup_.opener;
    argv.push_back(path);
    std::string error;
    if (!launcher_.start(argv, error)) {
        engine::logError("cannot open %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace playroom::desktop
