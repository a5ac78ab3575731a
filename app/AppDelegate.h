// The application object: launch, background and foreground, and the host
// operations it offers the game.
#pragma once

#include "engine/Application.h"

class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static void MoreApps();
    static void ShowFullAd();
    static void ShowShareDailog();
    static void SaveImageToAlbum();
    static void ExitPopUp();
};

namespace playroom {
// The loading card's pictures, the first the game shows at launch (a window
// may decode them while it opens).
inline constexpr const char* kLoadingBackground = "Velmira_Bg.png";
inline constexpr const char* kLoadingRays = "rays.png";
inline constexpr const char* kLoadingTitle = "Title.png";

// The native start-up entry: logs "main" and creates the one application object.
AppDelegate* nativeMain();
}  // namespace playroom
