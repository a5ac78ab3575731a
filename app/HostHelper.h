// The game's way to the host's services.
#pragma once

class HostHelper {
public:
    static void MoreApps();
    static void showFullScreenAd();
    static void shareImage();
    static void saveImageToCameraRoll();
};

// Called by the host when a banner advertisement has loaded; any string,
// null included, is fine.
void BannerAdLoaded(const char* value);
