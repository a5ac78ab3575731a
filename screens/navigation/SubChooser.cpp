#include "screens/navigation/SubChooser.h"

#include "app/HostHelper.h"

using namespace engine;

namespace playroom {

bool SubChooser::initContent() {
    buildChooser("level.png", info_.thumbFormat, info_.count);
    // A return from an activity shows the item just played.
    openOnPage(sublevel);
    return true;
}

bool SubChooser::touchBegan(Touch*) {
    touchStart = touchPoint;
    wiggleIfOnTitle();
    return true;
}

void SubChooser::touchEnded(Touch*) {
    logPoint(touchPoint);
    if (isThumbnailTap()) {
        if (info_.sublevelAtTap) sublevel = currentScreen;
        pressThumbnail();
    }
    // No pressed flag here: a second press within 0.5 s only clicks again,
    // the pending return stays the one that leaves.
    if (isOnCornerButton()) pressCornerButton(cornerButton, [this] { goHome(); });
}

const std::string* SubChooser::targetFor(int item) const {
    if (info_.targets.size() == 1) return &info_.targets.front();
    if (item < 1 || item > static_cast<int>(info_.targets.size())) return nullptr;
    return &info_.targets[static_cast<size_t>(item - 1)];
}

void SubChooser::GotoNext() {
    HostHelper::showFullScreenAd();
    if (!info_.sublevelAtTap) {
        sublevel = currentScreen;
        currentScreen = 1;
    }
    if (const std::string* target = targetFor(sublevel)) goToScreen(*target, 0.5f);
}

}  // namespace playroom
