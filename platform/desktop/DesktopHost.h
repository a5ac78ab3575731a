// The host services on a Linux desktop: no advertisements, the about page
// instead of a store, a leave-the-game question, and the drawings saved into
// the user's pictures folder.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/Host.h"
#include "platform/desktop/Spawn.h"

namespace playroom::desktop {

struct HostSetup {
    std::string writableDir;  // holds the snapshot "Image_Save.png"
    std::string picturesDir;  // the user's pictures folder; drawings go to Playroom/ inside
    std::string aboutPage;    // the page the more-apps button opens
    std::vector<std::string> opener{"xdg-open"};  // opens a file with the desktop's default application
    std::function<void()> askToLeave;             // shows the exit confirmation (the game's leave question)
    std::function<std::time_t()> now = [] { return std::time(nullptr); };
};

class DesktopHost : public Host {
public:
    static constexpr const char* kSnapshot = "Image_Save.png";

    explicit DesktopHost(HostSetup setup) : setup_(std::move(setup)) {}
    bool callStaticVoid(const std::string& method) override;

    // Copies the snapshot into the pictures folder under a new dated name;
    // the new file's path, or empty (the reason is logged). The host's own
    // save makes this copy on the background worker.
    std::string saveSnapshot();
    // Opens a file with the desktop's default application; false if it could not start.
    bool openWithDefaultApp(const std::string& path);
    Launcher& launcher() { return launcher_; }

private:
    // saveSnapshot without logging (safe off the main thread): `report` says what happened.
    std::string copySnapshot(std::string& report) const;

    HostSetup setup_;
    Launcher launcher_;
};

// "Drawing 2024-05-01 14-03-22.png", or with " (2)", " (3)" ... for the n-th try.
std::string datedPictureName(std::time_t when, int attempt);

}  // namespace playroom::desktop
