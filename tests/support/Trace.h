// Reading a headless run's trace: its lines, the node lines of its dumps,
// and what the suites ask of them (sounds, logs, pictures, boxes).
//
// What the runner prints for a `dump` command (platform/headless,
// dumpScene): one `node` line per node below the running scene, depth
// first, children in drawing order, all at the time of that command and
// with no other line between them. Depth 1 is the scene's own children: the
// screen layer (its KIND is the screen's class name) and, above it, what
// is put on the scene itself (the leave question, a Layer). The trace marks
// no border between two dumps, so a dump here is told apart as:
//   - a node line after a line of another kind, or at another time than
//     the line before it, starts a dump (also when it is deeper than 1);
//   - in an unbroken run of node lines at one time (two `dump` commands in
//     one frame), a second screen layer at depth 1 starts the next dump: a
//     scene holds one screen. Depth 1 alone would cut a dump at the leave
//     question, and the time alone would run two dumps of a frame together.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One frame of the virtual clock. A callback or action started at time T
// runs from the next frame on, so "d seconds later" shows as d + kFrame.
constexpr double kFrame = 1.0 / 60;

struct TraceLine {
    double t = 0;
    std::string kind;     // log, scene, sound, host, state, node
    std::string details;  // the rest of the line
    std::string text() const;  // "KIND DETAILS"
};

// One `node` line of a dump, split into its fields.
struct NodeLine {
    double t = 0;
    int depth = 0;
    std::string kind;
    std::map<std::string, std::string> fields;  // tag, pos, anchor, scale, rot, opacity, color, visible, z, size, actions, image, text
    std::string get(const std::string& k) const;
    float x() const;  // pos
    float y() const;
    float width() const;  // size
    float height() const;
    float scaleX() const;
    float scaleY() const;
    float rotation() const;  // degrees
    int tag() const;
    int opacity() const;
    bool visible() const;
    int actions() const;
};

// The node lines one `dump` command printed, in order.
using Dump = std::vector<NodeLine>;

struct RunResult {
    int status = -1;
    std::string out, err;
    std::vector<TraceLine> lines;

    // Lines of a kind whose details contain `needle` (all of the kind if empty).
    std::vector<TraceLine> find(const std::string& kind, const std::string& needle = "") const;
    bool has(const std::string& kind, const std::string& needle) const { return !find(kind, needle).empty(); }
    size_t count(const std::string& kind, const std::string& needle = "") const { return find(kind, needle).size(); }
    // The first line of a kind containing needle, if any.
    std::optional<TraceLine> first(const std::string& kind, const std::string& needle = "") const;
    // Scene changes in order: "Splash_Screen cut", "Level_Screen fade 0.7", ...
    std::vector<std::string> scenes() const;
    // The last dump printed at time t (the last dump of all if t < 0); empty if none.
    Dump dump(double t = -1) const;
    // The state line's variables at the last `state` command.
    std::map<std::string, int> state() const;
};

// Every dump of the run, in the order printed (told apart as above).
std::vector<Dump> dumps(const RunResult& r);

// Sound lines from time `from` on: "play F" (its id dropped), "stop #N", "stopall", ...
std::vector<std::string> sounds(const RunResult& r, double from = 0);
// Files played, in order, from time `from` on.
std::vector<std::string> played(const RunResult& r, double from = 0);
// How often `file` was played.
size_t plays(const RunResult& r, const std::string& file);
// The id that the nth play of `file` returned (-1 if none).
int playId(const RunResult& r, const std::string& file, size_t nth = 0);
// Time of the first line of `kind` containing `needle` at or after `from`, or -1.
double timeOf(const RunResult& r, const std::string& kind, const std::string& needle, double from = 0);
// The screens' log lines' texts, in order, that start with `prefix` (all if
// empty); the asset loader's own lines are left out.
std::vector<std::string> logs(const RunResult& r, const std::string& prefix = "");
// Lines from time `from` on, as "KIND DETAILS", of the given kinds only
// (sound ids dropped, the asset loader's log lines left out).
std::vector<std::string> events(const RunResult& r, const std::vector<std::string>& kinds, double from = 0);

// How a picture's image name is matched.
enum class Match { Exact, Prefix };
// The screen's own pictures (depth 2) whose image is `image` (or starts
// with it), in drawing order.
Dump pictures(const Dump& dump, const std::string& image, Match match = Match::Exact);
// The direct children of dump[parent], in drawing order (indices into dump).
std::vector<size_t> childrenOf(const Dump& dump, size_t parent);
// Index of the first node of `kind` (and `image`, if given) at `depth` (any if < 0), or npos.
size_t findNode(const Dump& dump, const std::string& kind, const std::string& image = "", int depth = -1);
// How many nodes of `kind` (and `image`, if given) the dump holds.
size_t countNodes(const Dump& dump, const std::string& kind, const std::string& image = "");
// Index of the first node of `kind` with `tag`, or npos.
size_t findTagged(const Dump& dump, const std::string& kind, int tag);

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool contains(float x, float y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    float midX() const { return (minX + maxX) / 2; }
    float midY() const { return (minY + maxY) / 2; }
    // The overlap of two boxes (empty when minX > maxX or minY > maxY).
    Box intersect(const Box& o) const;
    bool empty() const { return minX > maxX || minY > maxY; }
};
// Box of a dumped picture in its parent's space (anchor and scale applied; no rotation).
Box boxOf(const NodeLine& n);

}  // namespace testsupport
