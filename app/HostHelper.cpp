#include "app/HostHelper.h"

#include <cstring>

#include "app/AppDelegate.h"
#include "engine/Log.h"

void HostHelper::MoreApps() { AppDelegate::MoreApps(); }
void HostHelper::showFullScreenAd() { AppDelegate::ShowFullAd(); }
void HostHelper::shareImage() { AppDelegate::ShowShareDailog(); }
void HostHelper::saveImageToCameraRoll() { AppDelegate::SaveImageToAlbum(); }

void BannerAdLoaded(const char* value) {
    engine::logText("Banner Ad Loaded");
    bool loaded = value && std::strcmp(value, "true") == 0;
    (void)loaded;  // nothing shows banners yet; the answer is only read
}
