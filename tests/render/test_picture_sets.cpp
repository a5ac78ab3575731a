// The 1x and the 2x picture set on a 2048 x 1536 window: the same game to the
// last trace line and node (a 2x picture is laid out at its 1x size), and the
// 2x set's outlines visibly sharper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "tests/support/Playroom.h"

namespace {

const std::vector<std::string> kWindow = {"--size", "2048x1536", "--seed", "3"};

std::vector<std::string> withSet(const std::string& set, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = kWindow;
    args.push_back("--pictures");
    args.push_back(set);
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Walks that tap, drag and hit-test pictures and draw them (SHOT: a
// screenshot): the launch to a jigsaw with a piece dragged, the toy
// computer's keys, and strokes on the colouring page.
struct Walk {
    const char* start;  // "" for a launch from the loading screen
    const char* script;
};
const Walk kWalks[] = {
    {"",
     "wait 3\nSHOT\ndump\ntap 332 284\nwait 1.5\ndump\ndrag 600 400 500 400\nwait 0.5\ntap 512 400\nwait 3\n"
     "drag 600 400 500 400\nwait 0.5\ntap 512 400\nwait 1.5\nSHOT\ndump\ndrag 150 150 512 384 20\nwait 1\nSHOT\ndump\n"
     "state\n"},
    {"Computer", "wait 1\nSHOT\ndump\ntap 300 200\nwait 0.5\ntap 700 200\nwait 0.5\ntap 512 120\nwait 1\nSHOT\ndump\nstate\n"},
    {"Draw_Page",
     "wait 1\nSHOT\ndump\ntap 990 624\nwait 0.3\ndrag 300 300 700 500 30\nwait 0.3\ntap 500 400\nwait 1\nSHOT\ndump\n"
     "state\n"},
};

// The same screenshot file for both sets, so the trace can name it.
testsupport::RunResult runWalk(const Walk& w, const std::string& set, const std::string& shot) {
    std::string script = w.script;
    for (size_t at; (at = script.find("SHOT")) != std::string::npos;) script.replace(at, 4, "screenshot " + shot);
    // the colouring page needs its picture chosen (the chooser sets it on the road)
    auto args = withSet(set, {"--data-dir", testsupport::tempDir(), "--set", "sublevel=1"});
    return *w.start ? testsupport::runScreen(w.start, script, args) : testsupport::run(script, args);
}

TEST(PictureSets, TraceAndDumpAreTheSameWithEitherSet) {
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(*w.start ? w.start : "launch");
        std::string shot = testsupport::tempDir() + "/walk.png";
        auto one = runWalk(w, "1x", shot), two = runWalk(w, "2x", shot);
        std::remove(shot.c_str());
        ASSERT_EQ(one.status, 0) << one.err;
        ASSERT_EQ(two.status, 0) << two.err;
        // a walk that never got anywhere would compare equal too
        ASSERT_GE(one.count("node"), 20u);
        ASSERT_EQ(one.lines.size(), two.lines.size());
        for (size_t i = 0; i < one.lines.size(); ++i)
            ASSERT_EQ(one.lines[i].text(), two.lines[i].text()) << "line " << i << " at " << one.lines[i].t;
        EXPECT_EQ(one.err, two.err);
    }
}

TEST(PictureSets, TheSavedDrawingKeepsItsSizeOnA2xWindow) {
    std::string dir = testsupport::tempDir();
    // a stroke, then the save button
    auto r = testsupport::runScreen("Draw_Page", "wait 1\ntap 990 624\ndrag 300 300 700 500 30\ntap 60 170\nwait 1\n",
                                    withSet("2x", {"--data-dir", dir, "--set", "sublevel=1"}));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.has("host", "SaveImageToAlbum"));
    std::string png = testsupport::readFile(dir + "/Image_Save.png");
    ASSERT_GE(png.size(), 24u);
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be(16), 1024);
    EXPECT_EQ(be(20), 768);
}

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    float luma(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
};

struct Box {
    int x0, y0, x1, y1;  // pixels, from the top left
};

// The title at 2048 x 1536 drawn from one set, and the heroine's box on it.
Shot titleShot(const std::string& set, Box& heroine) {
    std::string dir = testsupport::tempDir(), file = dir + "/title.png";
    auto r = testsupport::runScreen("Start_Screen", "wait 2.5\nscreenshot " + file + "\ndump\n",
                                    withSet(set, {"--data-dir", dir}));
    EXPECT_EQ(r.status, 0) << r.err;
    heroine = {0, 0, 0, 0};
    for (const auto& n : r.dump()) {
        if (n.get("image") != "Velmira.png" || n.depth != 2) continue;
        // A child of the screen layer, which fills the 4:3 window at 2 pixels a unit.
        float w = n.width() * n.scaleX(), h = n.height() * n.scaleY();
        heroine = {static_cast<int>(2 * (n.x() - w / 2)), static_cast<int>(1536 - 2 * (n.y() + h / 2)),
                   static_cast<int>(2 * (n.x() + w / 2)), static_cast<int>(1536 - 2 * (n.y() - h / 2))};
    }
    std::ifstream f(file, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    Shot s;
    if (!engine::TextureCache::decode(bytes, s.width, s.height, s.rgba)) s = {};
    std::remove(file.c_str());
    return s;
}

// How steep the outline's edges are: the mean gradient magnitude (grey
// levels between neighbouring pixels) over the steepest 2% of the box's
// pixels, about as many as lie where the dark outline meets the fills. A
// softened edge spreads the same step over more pixels, so it is less steep.
double outlineSteepness(const Shot& s, Box b) {
    std::vector<float> g;
    for (int y = std::max(1, b.y0); y < std::min(s.height - 1, b.y1); ++y)
        for (int x = std::max(1, b.x0); x < std::min(s.width - 1, b.x1); ++x) {
            float gx = s.luma(x + 1, y) - s.luma(x, y), gy = s.luma(x, y + 1) - s.luma(x, y);
            g.push_back(std::sqrt(gx * gx + gy * gy));
        }
    if (g.empty()) return 0;
    size_t top = std::max<size_t>(1, g.size() / 50);
    std::nth_element(g.begin(), g.begin() + static_cast<long>(top), g.end(), std::greater<float>());
    double sum = 0;
    for (size_t i = 0; i < top; ++i) sum += g[i];
    return sum / static_cast<double>(top);
}

TEST(PictureSets, HeroinesOutlineIsSharperFromThe2xSet) {
    Box one{}, two{};
    Shot a = titleShot("1x", one), b = titleShot("2x", two);
    ASSERT_EQ(a.width, 2048);
    ASSERT_EQ(b.width, 2048);
    ASSERT_GT(one.x1 - one.x0, 100) << "no heroine on the title";
    ASSERT_EQ(one.x0, two.x0);
    ASSERT_EQ(one.y0, two.y0);
    double soft = outlineSteepness(a, one), sharp = outlineSteepness(b, two);
    std::printf("heroine outline steepness: 1x %.1f, 2x %.1f, ratio %.2f\n", soft, sharp, sharp / soft);
    EXPECT_GE(sharp, 1.6 * soft);
}

}  // namespace
