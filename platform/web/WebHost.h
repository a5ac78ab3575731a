// The host services in a browser: no advertisements, the about page over
// the game instead of a store, the game's own leave question (the page says
// goodbye), and the drawing downloaded (saved) or handed to the share sheet.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "app/Host.h"
#include "platform/web/Page.h"

namespace playroom::web {

class WebHost : public Host {
public:
    static constexpr const char* kSnapshot = "Image_Save.png";

    // `writableDir` holds the snapshot the colouring page writes.
    WebHost(Page& page, std::string writableDir, std::function<std::time_t()> now = [] { return std::time(nullptr); })
        : page_(page), writableDir_(std::move(writableDir)), now_(std::move(now)) {}
    bool callStaticVoid(const std::string& method) override;

private:
    // The snapshot's path, or empty (logged) when there is none to hand over.
    std::string snapshot(const char* what);

    Page& page_;
    std::string writableDir_;
    std::function<std::time_t()> now_;
};

// "Playroom drawing 2024-05-01 14-03-22.png", in local time.
std::string drawingFileName(std::time_t when);

}  // namespace playroom::web
