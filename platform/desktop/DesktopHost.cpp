#include "platform/desktop/DesktopHost.h"

#include "engine/BackgroundWork.h"
#include "engine/Log.h"
#include "platform/desktop/Paths.h"

namespace playroom::desktop {

namespace {
// A drawing that could not be saved is a fault the terminal hears of too.
void logSaveReport(bool saved, const std::string& report) {
    if (saved) engine::logText(report);
    else engine::logError("%s", report.c_str());
}
}  // namespace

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
        // The copy may meet a slow disk: it is made on the worker, and only its report comes back here.
        engine::BackgroundWork::post([this] {
            std::string report;
            bool saved = !copySnapshot(report).empty();
            return [saved, report] { logSaveReport(saved, report); };
        });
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
    std::string report;
    std::string saved = copySnapshot(report);
    logSaveReport(!saved.empty(), report);
    return saved;
}

std::string DesktopHost::copySnapshot(std::string& report) const {
    std::string snapshot = setup_.writableDir + "/" + kSnapshot;
    if (!isFile(snapshot)) {
        report = "nothing to save: " + snapshot + " is missing";
        return {};
    }
    std::string folder = setup_.picturesDir + "/Playroom";
    std::string error;
    if (!makeDirectories(folder, error)) {
        report = "cannot save the drawing: " + error;
        return {};
    }
    std::time_t when = setup_.now();
    // A new name each time: an earlier drawing is never overwritten, even
    // when two saves fall into the same second.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string target = folder + "/" + datedPictureName(when, attempt);
        CopyResult r = copyToNewFile(snapshot, target, error);
        if (r == CopyResult::Copied) {
            report = "saved the drawing to " + target;
            return target;
        }
        if (r == CopyResult::Failed) {
            report = "cannot save the drawing: " + error;
            return {};
        }
    }
    report = "cannot save the drawing: no free name in " + folder;
    return {};
}

bool DesktopHost::openWithDefaultApp(const std::string& path) {
    launcher_.reap();
    std::vector<std::string> argv = setup_.opener;
    // A relative name such as "-x/Image_Save.png" would reach the opener as an option.
    argv.push_back(absolutePath(path));
    std::string error;
    if (!launcher_.start(argv, error)) {
        engine::logError("cannot open %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace playroom::desktop
