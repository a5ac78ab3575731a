/*
 * Builds input scripts for the puzzle tests and picks facts out of what a run leaves behind. One
 * group of helpers formats single script lines, each ending in a newline so that they can be
 * joined with +. The others filter the trace by time, kind or text, or search a scene dump, whose
 * nodes are listed parent before children with their depth.
 */
#include "tests/puzzles/PuzzleTest.h"

#include <cstdio>

namespace puzzletest {

std::string at(float x, float y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

std::string tap(float x, float y) { return "tap " + at(x, y) + "\n"; }
std::string down(float x, float y) { return "down " + at(x, y) + "\n"; }
std::string move(float x, float y) { return "move " + at(x, y) + "\n"; }
std::string up(float x, float y) { return "up " + at(x, y) + "\n"; }

std::string wait(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "wait %.4f\n", seconds);
    return buf;
}

// Cuts the file name out of the details: in "play btn.mp3 #3" it starts at 5 and " #" stands at
// 12, which leaves 7 characters. The small margin keeps sounds played exactly at the start time.
std::vector<std::string> played(const RunResult& r, double from) {
    std::vector<std::string> out;
    for (auto& l : r.find("sound", "play "))
        if (l.t >= from - 1e-9) out.push_back(l.details.substr(5, l.details.rfind(" #") - 5));
    return out;
}

// The closing " #" makes the file name match up to its end.
size_t plays(const RunResult& r, const std::string& file) { return r.count("sound", "play " + file + " #"); }

// Gives the first match in trace order, or -1 when there is none.
double timeOf(const RunResult& r, const std::string& kind, const std::string& needle, double from) {
    for (auto& l : r.lines)
        if (l.t >= from - 1e-9 && l.kind == kind && l.details.find(needle) != std::string::npos) return l.t;
    return -1;
}

std::vector<std::string> logs(const RunResult& r, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : r.find("log"))
        if (l.details.rfind(prefix, 0) == 0 && l.details.rfind("asset ", 0) != 0) out.push_back(l.details);
    return out;
}

std::vector<NodeLine> pictures(const std::vector<NodeLine>& dump, const std::string& prefix) {
    std::vector<NodeLine> out;
    for (auto& n : dump)
        if (n.depth == 2 && n.get("image").rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

NodeLine picture(const std::vector<NodeLine>& dump, const std::string& image) {
    std::vector<NodeLine> found;
    for (auto& n : dump)
        if (n.depth == 2 && n.get("image") == image) found.push_back(n);
    // ASSERT_EQ cannot be used in a function that returns a value, so a missing picture is
    // reported here and a blank line returned.
    EXPECT_EQ(found.size(), 1u) << image;
    return found.empty() ? NodeLine{} : found.front();
}

// The subtree of line i ends at the first line that is no deeper than it. Grandchildren are passed
// over.
std::vector<NodeLine> childrenOf(const std::vector<NodeLine>& dump, size_t i) {
    std::vector<NodeLine> out;
    for (size_t j = i + 1; j < dump.size() && dump[j].depth > dump[i].depth; ++j)
        if (dump[j].depth == dump[i].depth + 1) out.push_back(dump[j]);
    return out;
}

NodeLine firstOfKind(const std::vector<NodeLine>& dump, const std::string& kind) {
    for (auto& n : dump)
        if (n.kind == kind) return n;
    return {};
}

// A node 100 wide, scaled by 1.2 and anchored at 0.5 on x 512 reaches from 452 to 572.
Box boxOf(const NodeLine& n) {
    float ax = 0.5f, ay = 0.5f;
    std::sscanf(n.get("anchor").c_str(), "%f,%f", &ax, &ay);
    float w = n.width() * n.scaleX(), h = n.height() * n.scaleY();
    Box b;
    b.minX = n.x() - ax * w;
    b.maxX = b.minX + w;
    b.minY = n.y() - ay * h;
    b.maxY = b.minY + h;
    return b;
}

}  // namespace puzzletest
