// Helpers for the instrument suites: run an instrument straight from the
// binary, read what it played and where its pictures and notes are.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Playroom.h"

namespace musictest {

using testsupport::NodeLine;
using testsupport::RunResult;

// Runs `script` on the instrument `screen` (started directly, cut) and keeps
// only the trace from that screen's start on.
RunResult play(const std::string& screen, const std::string& script, std::vector<std::string> args = {});

// "X Y" for a script line.
std::string at(float x, float y);
// "X,Y" as a dump's pos field shows it.
std::string pos(float x, float y);
// The point of a "Vec2(X,Y)" log line.
std::pair<float, float> loggedPoint(const std::string& details);

// Sound lines in order: "play F" (id dropped), "stop #N", "stopall".
std::vector<std::string> sounds(const RunResult& r);
// Files played, in order.
std::vector<std::string> played(const RunResult& r);
// The id that the nth play of `file` returned (-1 if none).
int playId(const RunResult& r, const std::string& file, size_t nth = 0);

// A script and the files it should play, in order.
struct PlayCase {
    const char* what;
    std::string script;
    std::vector<std::string> sounds;
};
// Runs each case on `screen` between a short start and `end`, and checks what it played.
void expectPlays(const std::string& screen, const std::vector<PlayCase>& cases, const std::string& end = "wait 0.1\n");

// Every dump of the run, in order.
std::vector<std::vector<NodeLine>> dumps(const RunResult& r);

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

// Pictures of the screen (depth 2) showing `image`, in drawing order.
std::vector<NodeLine> pictures(const std::vector<NodeLine>& dump, const std::string& image);
// The picture showing `image` placed at (x, y) (within 0.01).
std::optional<NodeLine> pictureAt(const std::vector<NodeLine>& dump, const std::string& image, float x, float y);
// The floating notes on the screen.
std::vector<NodeLine> notes(const std::vector<NodeLine>& dump);

// An asset directory that holds every packaged asset, except that the named
// pictures are replaced by plain ones of the given pixel size (to make items
// overlap that the packaged art keeps apart). Removed with the object.
class AssetsWith {
public:
    explicit AssetsWith(const std::map<std::string, std::pair<int, int>>& pictures);
    ~AssetsWith();
    AssetsWith(const AssetsWith&) = delete;
    AssetsWith& operator=(const AssetsWith&) = delete;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// Where a point of the unsqueezed screen is drawn when the layer is scaled
// by (sx, sy) about the centre of the 1024 x 768 design area.
std::pair<float, float> squeezed(float x, float y, float sx, float sy);

}  // namespace musictest
