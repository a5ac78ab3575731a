// Helpers for the instrument suites: run an instrument straight from the
// binary, read what it played and where its pictures and notes are.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Playroom.h"
#include "tests/support/Script.h"

namespace musictest {

using testsupport::at;
using testsupport::boxOf;
using testsupport::Box;
using testsupport::dumps;
using testsupport::NodeLine;
using testsupport::pictures;
using testsupport::played;
using testsupport::playId;
using testsupport::RunResult;
using testsupport::sounds;

// Runs `script` on the instrument `screen` (started directly, cut) and keeps
// only the trace from that screen's start on.
RunResult play(const std::string& screen, const std::string& script, std::vector<std::string> args = {});

// "X,Y" as a dump's pos field shows it.
std::string pos(float x, float y);
// The point of a "Vec2(X,Y)" log line.
std::pair<float, float> loggedPoint(const std::string& details);

// A script and the files it should play, in order.
struct PlayCase {
    const char* what;
    std::string script;
    std::vector<std::string> sounds;
};
// Runs each case on `screen` between a short start and `end`, and checks what it played.
void expectPlays(const std::string& screen, const std::vector<PlayCase>& cases, const std::string& end = "wait 0.1\n");

// The picture showing `image` placed at (x, y) (within 0.01).
std::optional<NodeLine> pictureAt(const std::vector<NodeLine>& dump, const std::string& image, float x, float y);
// The floating notes on the screen.
std::vector<NodeLine> notes(const std::vector<NodeLine>& dump);

// Plain pictures of the given pixel size in place of the named packaged
// ones (to make items overlap that the packaged art keeps apart), for a
// testsupport::BrokenAssets folder.
std::vector<testsupport::Breakage> plainPictures(const std::map<std::string, std::pair<int, int>>& sizes);

// Where a point of the unsqueezed screen is drawn when the layer is scaled
// by (sx, sy) about the centre of the 1024 x 768 design area.
std::pair<float, float> squeezed(float x, float y, float sx, float sy);

}  // namespace musictest
