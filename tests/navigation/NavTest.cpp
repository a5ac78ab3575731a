/*
 * Turns the trace of a finished run into values that tests can compare, and builds the script
 * lines and arguments that drive a run. The trace readers walk the lines in order, pick them by
 * kind and time, and allow 1e-9 s for rounding so that a time taken from one line can be used as
 * the start of the next search. A dump of the node tree can then be sorted by depth into the parts
 * of a chooser screen, which are looked up by image name. The lookups report a failed search by
 * their result, -1 or an empty value, so the caller has to check it.
 */
#include "tests/navigation/NavTest.h"

#include <cmath>
#include <set>

#include "engine/Log.h"

namespace navtest {

double timeOf(const RunResult& r, const std::string& kind, const std::string& needle, double from) {
    // Returns the first match at or after from. A line exactly at from counts too, so searching
    // for the next event of the same sort needs a slightly later start.
    for (const TraceLine& l : r.lines)
        if (l.t + 1e-9 >= from && l.kind == kind && l.details.find(needle) != std::string::npos) return l.t;
    return -1;
}

// Takes two results of timeOf, where -1 stands for not found; the first two checks keep that from
// being read as a real time.
void expectDelay(double earlier, double later, double seconds, const std::string& what) {
    EXPECT_GE(earlier, 0) << what << ": the first event is missing";
    EXPECT_GE(later, 0) << what << ": the second event is missing";
    // One frame is added to the nominal delay. For 0.5 s the gap must be 0.5 + kFrame, give or
    // take 1.5 ms.
    EXPECT_NEAR(later - earlier, seconds + kFrame, 0.0015) << what;
}

std::vector<std::vector<NodeLine>> dumps(const RunResult& r) {
    std::vector<double> times;
    // Collects each distinct time once by comparing with the last one kept, which relies on the
    // lines being in time order. Two dumps at the same moment count as one.
    for (const TraceLine& l : r.lines)
        if (l.kind == "node" && (times.empty() || std::fabs(times.back() - l.t) > 1e-9)) times.push_back(l.t);
    std::vector<std::vector<NodeLine>> out;
    for (double t : times) out.push_back(r.dump(t));
    return out;
}

std::vector<std::string> sounds(const RunResult& r, double from) {
    std::vector<std::string> out;
    for (const TraceLine& l : r.lines) {
        if (l.kind != "sound" || l.t + 1e-9 < from) continue;
        std::string d = l.details;
        // Drops the id, which varies with the number of sounds played before: "play a.mp3 #12"
        // becomes "play a.mp3". Without a " #" the text stays whole. Stop lines keep their id.
        if (d.rfind("play ", 0) == 0) d = d.substr(0, d.rfind(" #"));
        out.push_back(d);
    }
    return out;
}

// Merges several kinds into one list in trace order, so a test can check, for example, that a
// sound came before a log line. The kind is put in front of each entry.
std::vector<std::string> events(const RunResult& r, const std::vector<std::string>& kinds, double from) {
    std::set<std::string> wanted(kinds.begin(), kinds.end());
    std::vector<std::string> out;
    for (const TraceLine& l : r.lines) {
        if (l.t + 1e-9 < from || !wanted.count(l.kind)) continue;
        if (l.kind == "log" && l.details.rfind("asset ", 0) == 0) continue;  // the asset loader's, not the screen's
        std::string d = l.details;
        if (l.kind == "sound" && d.rfind("play ", 0) == 0) d = d.substr(0, d.rfind(" #"));
        out.push_back(l.kind + " " + d);
    }
    return out;
}

// A node without a rot value counts as not rotated; std::stof would throw on the empty text.
float rotation(const NodeLine& n) { return std::stof(n.get("rot").empty() ? "0" : n.get("rot")); }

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

// %g keeps six significant digits, so 123.4567 is written as 123.457.
std::string tap(float x, float y) { return engine::format("tap %g %g\n", static_cast<double>(x), static_cast<double>(y)); }

std::string swipe(float fromX, float toX, float y) {
    return engine::format("drag %g %g %g %g\n", static_cast<double>(fromX), static_cast<double>(y),
                          static_cast<double>(toX), static_cast<double>(y));
}

// The finger goes up at another point without a move between, unlike a swipe, which is a drag.
std::string press(float downX, float downY, float upX, float upY) {
    return engine::format("down %g %g\nup %g %g\n", static_cast<double>(downX), static_cast<double>(downY),
                          static_cast<double>(upX), static_cast<double>(upY));
}

// Two decimals are always written, so 10 and 20.5 give Vec2(10.00,20.50); a search in the log
// needs exactly this form.
std::string pointLog(float x, float y) {
    return engine::format("Vec2(%0.2f,%0.2f)", static_cast<double>(x), static_cast<double>(y));
}

}  // namespace navtest
