// The five sub-choosers (hexagon, jigsaw, magic drawing, colouring and
// instruments) are one screen that differs only in a small table: which
// thumbnails it shows, when the choice is stored in sublevel, and which
// activity it opens.
#pragma once

#include <string>
#include <vector>

#include "screens/navigation/ThumbChooser.h"

namespace playroom {

struct SubChooserInfo {
    const char* thumbFormat;  // "Level_Thumb_%d.png", numbered from 1
    int count;
    // Picture choosers store the tapped page in sublevel at once; the
    // instrument chooser takes the page shown when GotoNext runs.
    bool sublevelAtTap;
    // The activity opened; with several, the one of number sublevel.
    std::vector<std::string> targets;
};

class SubChooser : public ThumbChooser {
public:
    void GotoNext() override;

protected:
    explicit SubChooser(const SubChooserInfo& info) : info_(info) {}
    bool initContent() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

private:
    const std::string* targetFor(int item) const;
    const SubChooserInfo& info_;  // static table of the concrete class
};

}  // namespace playroom
