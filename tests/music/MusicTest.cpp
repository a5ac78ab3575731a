/*
 * Runs an instrument screen from a script and turns its trace into values a test can compare.
 * Sound helpers filter the "sound" lines of a RunResult, while dumps() cuts its "node" lines into
 * one tree per dump, which the picture and note filters search. A run can also be given a
 * temporary asset directory, whose object must outlive that run.
 */
#include "tests/music/MusicTest.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace musictest {

namespace fs = std::filesystem;

RunResult play(const std::string& screen, const std::string& script, std::vector<std::string> args) {
    return testsupport::runScreen(screen, script, std::move(args));
}

std::string at(float x, float y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

std::string pos(float x, float y) {
    std::string s = at(x, y);
    s[s.find(' ')] = ',';
    return s;
}

std::pair<float, float> loggedPoint(const std::string& details) {
    // NAN stays when the text does not match, so a comparison with a real coordinate fails.
    float x = NAN, y = NAN;
    std::sscanf(details.c_str(), "Vec2(%f,%f)", &x, &y);
    return {x, y};
}

std::vector<std::string> sounds(const RunResult& r) {
    std::vector<std::string> out;
    for (auto& l : r.find("sound")) {
        std::string d = l.details;
        // "play Drum_Key_1.mp3 #7" becomes "play Drum_Key_1.mp3"; other lines stay whole.
        if (d.rfind("play ", 0) == 0) d = d.substr(0, d.rfind(" #"));
        out.push_back(d);
    }
    return out;
}

std::vector<std::string> played(const RunResult& r) {
    std::vector<std::string> out;
    for (auto& s : sounds(r))
        if (s.rfind("play ", 0) == 0) out.push_back(s.substr(5));
    return out;
}

int playId(const RunResult& r, const std::string& file, size_t nth) {
    for (auto& l : r.find("sound", "play " + file + " #"))
        if (nth-- == 0) return std::atoi(l.details.c_str() + l.details.rfind('#') + 1);
    return -1;
}

void expectPlays(const std::string& screen, const std::vector<PlayCase>& cases, const std::string& end) {
    for (auto& c : cases) {
        // Each case is a fresh run, so no pulse carries over. The script must end in a newline,
        // because `end` is appended directly.
        auto r = play(screen, "wait 0.1\n" + c.script + end);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(played(r), c.sounds) << screen << ": " << c.what;
    }
}

std::vector<std::vector<NodeLine>> dumps(const RunResult& r) {
    std::vector<std::vector<testsupport::TraceLine>> blocks;
    for (auto& l : r.lines) {
        if (l.kind != "node") continue;
        // Details starting with "1 " open a new block; the empty check guarantees that back() has
        // one.
        if (l.details.rfind("1 ", 0) == 0 || blocks.empty()) blocks.emplace_back();
        blocks.back().push_back(l);
    }
    std::vector<std::vector<NodeLine>> out;
    for (auto& b : blocks) {
        RunResult one;
        one.lines = b;
        out.push_back(one.dump());
    }
    return out;
}

Box Box::intersect(const Box& o) const {
    // Boxes that are apart give a minimum above the maximum, which empty() reports; boxes that
    // only touch do not count as empty.
    return {std::max(minX, o.minX), std::max(minY, o.minY), std::min(maxX, o.maxX), std::min(maxY, o.maxY)};
}

Box boxOf(const NodeLine& n) {
    float ax = 0.5f, ay = 0.5f;
    std::sscanf(n.get("anchor").c_str(), "%f,%f", &ax, &ay);
    float w = n.width() * n.scaleX(), h = n.height() * n.scaleY();
    // A picture 60 wide at x 304 with anchor 0.5 and scale 1 spans 274 to 334.
    return {n.x() - ax * w, n.y() - ay * h, n.x() + (1 - ax) * w, n.y() + (1 - ay) * h};
}

std::vector<NodeLine> pictures(const std::vector<NodeLine>& dump, const std::string& image) {
    std::vector<NodeLine> out;
    for (auto& n : dump)
        if (n.depth == 2 && n.get("image") == image) out.push_back(n);
    return out;
}

std::optional<NodeLine> pictureAt(const std::vector<NodeLine>& dump, const std::string& image, float x, float y) {
    for (auto& n : pictures(dump, image))
        if (std::abs(n.x() - x) < 0.01f && std::abs(n.y() - y) < 0.01f) return n;
    return std::nullopt;
}

std::vector<NodeLine> notes(const std::vector<NodeLine>& dump) {
    std::vector<NodeLine> out;
    for (auto& n : dump)
        if (n.depth == 2 && n.get("image").rfind("Music_Nota", 0) == 0) out.push_back(n);
    return out;
}

AssetsWith::AssetsWith(const std::map<std::string, std::pair<int, int>>& replaced) {
    fs::path dir = testsupport::tempDir();
    dir_ = dir.string();
    for (auto& entry : fs::directory_iterator(testsupport::assetDir())) {
        std::string name = entry.path().filename().string();
        // Replaced names get no link, otherwise writing the PNG below would follow it and
        // overwrite the packaged picture. Targets are absolute because a relative one would
        // resolve from the new directory.
        if (!replaced.count(name)) fs::create_symlink(fs::absolute(entry.path()), dir / name);
    }
    for (auto& [name, size] : replaced) {
        auto [w, h] = size;
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
        stbi_write_png((dir / name).c_str(), w, h, 4, rgba.data(), w * 4);
    }
}

AssetsWith::~AssetsWith() {
    // Only a directory made here, and only the links in it, never their targets.
    if (dir_.rfind("/tmp/playroom-test-", 0) != 0) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::pair<float, float> squeezed(float x, float y, float sx, float sy) {
    // With scale (0.75, 1), (304, 483) lands at (356, 483), since 512 - 208 * 0.75 = 356.
    return {512 + (x - 512) * sx, 384 + (y - 384) * sy};
}

}  // namespace musictest
