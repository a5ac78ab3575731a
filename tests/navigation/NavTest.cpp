#include "tests/navigation/NavTest.h"

#include <cmath>

#include "engine/Log.h"

namespace navtest {

// Takes two results of timeOf, where -1 stands for not found; the first two checks keep that from
// being read as a real time.
void expectDelay(double earlier, double later, double seconds, const std::string& what) {
    EXPECT_GE(earlier, 0) << what << ": the first event is missing";
    EXPECT_GE(later, 0) << what << ": the second event is missing";
    // One frame is added to the nominal delay. For 0.5 s the gap must be 0.5 + kFrame, give or
    // take 1.5 ms.
    EXPECT_NEAR(later - earlier, seconds + kFrame, 0.0015) << what;
}

ChooserView chooserView(const std::vector<NodeLine>& dump) {
    ChooserView v;
    // Remembers whether the last node at depth 2 was a layer. This needs parents listed before
    // their children, and it keeps the children of other nodes out of the pages.
    bool inScroller = false;
    for (const NodeLine& n : dump) {
        if (n.depth == 1) {
            v.screen = n;
        } else if (n.depth == 2) {
            inScroller = n.kind == "Layer";
            if (inScroller) {
                v.scroller = n;
                // Stays false when no layer is found, which tells the caller that the dump shows
                // no scroller.
                v.ok = true;
            } else {
                v.pictures.push_back(n);
            }
        } else if (n.depth == 3 && inScroller) {
            v.pages.push_back(n);
        }
    }
    return v;
}

// The first page with this image wins; with no match the result is an empty NodeLine.
NodeLine ChooserView::page(const std::string& image) const {
    for (const NodeLine& n : pages)
        if (n.get("image") == image) return n;
    return {};
}

NodeLine ChooserView::picture(const std::string& image) const {
    for (const NodeLine& n : pictures)
        if (n.get("image") == image) return n;
    return {};
}

// Both axes must be within 0.001 of 1.2, so a page still growing, at 1.19 say, is not listed.
std::vector<std::string> ChooserView::enlarged() const {
    std::vector<std::string> out;
    for (const NodeLine& n : pages)
        if (std::fabs(n.scaleX() - 1.2f) < 1e-3f && std::fabs(n.scaleY() - 1.2f) < 1e-3f) out.push_back(n.get("image"));
    return out;
}

std::vector<std::string> startOn(const std::string& screen, const std::vector<std::string>& sets,
                                 const std::vector<std::string>& extra) {
    // The extra arguments come first, then a --set pair for each entry, then --start with the
    // screen.
    std::vector<std::string> args = extra;
    for (const std::string& s : sets) {
        args.push_back("--set");
        args.push_back(s);
    }
    args.push_back("--start");
    args.push_back(screen);
    return args;
}

std::string swipe(float fromX, float toX, float y) { return testsupport::drag(fromX, y, toX, y); }

std::string press(float downX, float downY, float upX, float upY) {
    return testsupport::down(downX, downY) + testsupport::up(upX, upY);
}

// Two decimals are always written, so 10 and 20.5 give Vec2(10.00,20.50); a search in the log
// needs exactly this form.
std::string pointLog(float x, float y) {
    return engine::format("Vec2(%0.2f,%0.2f)", static_cast<double>(x), static_cast<double>(y));
}

}  // namespace navtest
