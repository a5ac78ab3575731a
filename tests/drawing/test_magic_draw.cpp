// The magic drawing through the real binary: layout, rubbing and its check
// grid, completion, the sparkles, and what the cover looks like.
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/drawing/DrawingTest.h"

using namespace drawtest;
using engine::format;

namespace {

constexpr const char* kScreen = "Magic_Draw";

// One rub whose only dab (and so the check brush, 100 up and right of it)
// lands at (x, y): a fresh finger, moved by one unit onto the point.
std::string rubAt(float x, float y) {
    return format("down %.2f %.2f\nmove %.2f %.2f\nup %.2f %.2f\n", static_cast<double>(x - 1), static_cast<double>(y),
                  static_cast<double>(x), static_cast<double>(y), static_cast<double>(x), static_cast<double>(y));
}

// The rubbed counts logged, in order.
std::vector<int> counts(const RunResult& r) {
    std::vector<int> out;
    for (auto& l : r.find("log", "Img_no ")) out.push_back(std::atoi(l.details.c_str() + 7));
    return out;
}

// Rubs that reach 16, 16, 8, 16, 16, 4 and 3 new check points: 79 in all,
// with points still left at the top right.
const std::vector<std::pair<float, float>> kTo79 = {{245, 154}, {465, 154}, {685, 154}, {245, 374},
                                                     {465, 374}, {730, 374}, {620, 639}};
// Then one rub that reaches exactly one more point (column 10, row 9).
const std::pair<float, float> kThe80th = {730, 584};

std::string rubs(const std::vector<std::pair<float, float>>& at) {
    std::string s;
    for (auto& [x, y] : at) s += rubAt(x, y) + "wait 0.05\n";
    return s;
}

// ---------------------------------------------------------------------------
// Layout

TEST(MagicDrawLayout, PicturesCoverGridWandAndBrush) {
    auto r = runScreen(kScreen, "dump\n", "", 4);
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0].kind, "Magic_Draw");
    auto kids = childrenOf(d, 0);
    // In drawing order: the check points (z -100) and the check brush (z -10)
    // first, then at z 0 the two backgrounds, the home button, the picture and
    // the cover source, the cover at 2 and the wand at 3.
    ASSERT_EQ(kids.size(), 100u + 1 + 5 + 1 + 1);
    for (size_t k = 0; k < 100; ++k) {
        const NodeLine& p = d[kids[k]];
        SCOPED_TRACE("check point " + std::to_string(k + 1));
        EXPECT_EQ(p.get("image"), "Brush_1.png");
        EXPECT_FLOAT_EQ(p.x(), 245.f + 55.f * static_cast<float>(k % 10));
        EXPECT_FLOAT_EQ(p.y(), 154.f + 55.f * static_cast<float>(k / 10));
        EXPECT_FLOAT_EQ(p.scaleX(), 0.2f);
        EXPECT_EQ(p.get("z"), "-100");
        EXPECT_EQ(p.get("color"), "1,1,1");
        EXPECT_EQ(p.tag(), 0);
    }
    const NodeLine& brush = d[kids[100]];
    EXPECT_EQ(brush.get("image"), "Brush_1.png");
    EXPECT_EQ(brush.get("z"), "-10");
    EXPECT_FLOAT_EQ(brush.scaleX(), 2.f);
    EXPECT_EQ(brush.get("pos"), "0.00,0.00");

    struct Want {
        const char* image;
        const char* pos;
        int visible;
    } want[] = {
        {"Magic_Bg.png", "512.00,384.00", 1},      {"Magic_Bg.png", "512.00,419.00", 1},
        {"level.png", "60.00,710.00", 0},          {"Jigsaw_Main_4.png", "512.00,419.00", 1},
        {"Magic_4.png", "512.00,384.00", 0},
    };
    for (size_t i = 0; i < 5; ++i) {
        const NodeLine& n = d[kids[101 + i]];
        SCOPED_TRACE(want[i].image);
        EXPECT_EQ(n.get("image"), want[i].image);
        EXPECT_EQ(n.get("pos"), want[i].pos);
        EXPECT_EQ(n.visible() ? 1 : 0, want[i].visible);
        EXPECT_EQ(n.get("z"), "0");
    }
    const NodeLine& cover = d[kids[106]];
    EXPECT_EQ(cover.kind, "RenderTarget");
    EXPECT_EQ(cover.get("pos"), "512.00,419.00");
    EXPECT_EQ(cover.get("size"), "1024.00,768.00");
    EXPECT_EQ(cover.get("z"), "2");
    const NodeLine& wand = d[kids[107]];
    EXPECT_EQ(wand.get("image"), "magic_wand.png");
    EXPECT_EQ(wand.get("pos"), "512.00,-400.00");
    EXPECT_EQ(wand.get("anchor"), "0.10,0.10");
    EXPECT_EQ(wand.get("z"), "3");
}

TEST(MagicDrawLayout, WideScreenSqueezesAndMovesHomeOut) {
    auto r = runScreen(kScreen, "dump\n", "", 1, {"--size", "1920x1080"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    EXPECT_FLOAT_EQ(d[0].scaleX(), 0.75f);
    EXPECT_FLOAT_EQ(d[0].scaleY(), 1.f);
    EXPECT_EQ(d[findNode(d, "Sprite", "level.png")].get("pos"), "-107.00,710.00");
}

// ---------------------------------------------------------------------------
// Rubbing and counting

TEST(MagicDrawRubbing, OnAWideScreenTheRubStaysUnderTheFinger) {
    // The layer is squeezed to 0.75 about x 512: the finger at x 401 is at
    // 512 + (401 - 512) / 0.75 = 364 in the layer, where wand and rub go
    // (the move is one unit long there, so its only dab sits on the finger).
    auto r = runScreen(kScreen, "down 400.25 300\nmove 401 300\ndump\nup 401 300\n", "", 2, {"--size", "1920x1080"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    EXPECT_EQ(d[findNode(d, "Sprite", "magic_wand.png")].get("pos"), "364.00,300.00");
    EXPECT_EQ(d[childrenOf(d, 0)[100]].get("pos"), "464.00,400.00") << "the check brush, 100 up and right";
    EXPECT_TRUE(r.has("log", "Vec2(364.00,300.00)")) << "the same point as the screen's own touch point";
}

TEST(MagicDrawRubbing, CheckPointsAreReachedUpAndRightOfTheLastDab) {
    // The first rub reaches the 4 x 4 block at the lower left; the same place
    // again reaches nothing new; a still move reaches nothing either.
    auto r = runScreen(kScreen, rubAt(245, 154) + rubAt(245, 154) + "down 300 300\nmove 300 300\nup 300 300\n" +
                                    "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(counts(r), (std::vector<int>{16, 16, 16}));
    auto d = r.dump();
    auto kids = childrenOf(d, 0);
    for (int k = 0; k < 100; ++k) {
        bool reached = k % 10 < 4 && k / 10 < 4;
        EXPECT_EQ(d[kids[static_cast<size_t>(k)]].tag(), reached ? 1 : 0) << "check point " << k + 1;
    }
    EXPECT_EQ(d[kids[100]].get("pos"), "345.00,254.00") << "the check brush stays where the last dab put it";
}

TEST(MagicDrawRubbing, ALongMoveChecksNearItsStartNotUnderTheFinger) {
    // From (245, 154) to (545, 154) in one move: the last dab lies one unit
    // short of the previous point, so the brush reaches the lower-left block.
    auto r = runScreen(kScreen, "down 245 154\nmove 545 154\nwait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(counts(r), std::vector<int>{16});
    auto d = r.dump();
    auto kids = childrenOf(d, 0);
    EXPECT_EQ(d[kids[100]].get("pos"), "346.00,254.00");
    EXPECT_EQ(d[findNode(d, "Sprite", "magic_wand.png")].get("pos"), "246.00,154.00") << "the wand follows the dabs";
}

TEST(MagicDrawRubbing, TouchesAtTheBottomEdgeNeitherRubNorCount) {
    auto r = runScreen(kScreen, "down 400 80\nmove 500 80\nmove 600 40\nup 600 40\nwait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(counts(r).empty());
    auto d = r.dump();
    EXPECT_EQ(findNode(d, "Particles"), std::string::npos) << "no sparkles either";
    EXPECT_EQ(d[childrenOf(d, 0)[107]].get("pos"), "-500.00,-500.00") << "the wand leaves with the finger";
}

TEST(MagicDrawRubbing, HomeDoesNothingBeforeTheEnd) {
    auto r = runScreen(kScreen, tap(60, 710) + "wait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.has("sound", "Button_Clik.mp3"));
    EXPECT_EQ(r.scenes().size(), 0u);
    EXPECT_TRUE(r.has("log", "Vec2(60.00,710.00)"));
}

TEST(MagicDrawRubbing, SeventyNineLeaveTheCoverTheEightiethClearsIt) {
    auto before = runScreen(kScreen, rubs(kTo79) + "wait 0.1\ndump\n");
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(counts(before), (std::vector<int>{16, 32, 40, 56, 72, 76, 79}));
    EXPECT_FALSE(before.has("sound", "effect_clap.mp3"));
    auto d = before.dump();
    EXPECT_FALSE(d[findNode(d, "Sprite", "level.png")].visible());

    auto after = runScreen(kScreen, rubs(kTo79) + rubs({kThe80th}) + "wait 0.1\ndump\n");
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(counts(after).back(), 80);
    double done = after.find("log", "Img_no 80")[0].t;
    EXPECT_TRUE(after.has("sound", "play effect_clap.mp3"));
    EXPECT_TRUE(after.has("sound", "play dianti2.mp3"));
    EXPECT_NEAR(after.first("sound", "effect_clap.mp3")->t, done, 1e-9);
    d = after.dump();
    EXPECT_TRUE(d[findNode(d, "Sprite", "level.png")].visible());
    auto kids = childrenOf(d, 0);
    EXPECT_EQ(d[findNode(d, "Sprite", "magic_wand.png")].get("pos"), "-500.00,-500.00");
    bool burst = false;
    for (size_t i : kids)
        if (d[i].kind == "Particles" && d[i].get("z") == "100") {
            burst = true;
            EXPECT_EQ(d[i].get("pos"), "512.00,984.00");
        }
    EXPECT_TRUE(burst) << "the celebration falls from above the screen";
}

TEST(MagicDrawRubbing, AfterTheEndOnlyHomeAndBackReact) {
    std::string finish = rubs(kTo79) + rubs({kThe80th}) + "wait 0.5\n";
    auto r = runScreen(kScreen, finish + "dump\n" + rubAt(300, 500) + "drag 200 200 700 600 10\nwait 0.1\ndump\n" +
                                    tap(60, 710) + "wait 0.2\ndump\nwait 0.8\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(counts(r).back(), 80) << "no count after the end";
    EXPECT_EQ(r.count("log", "Img_no"), 8u);
    auto shown = dumps(r);
    ASSERT_EQ(shown.size(), 3u);
    auto atEnd = shown[0];
    auto afterRubs = shown[1];
    EXPECT_LE(countNodes(afterRubs, "Particles", "changedone.plist"), countNodes(atEnd, "Particles", "changedone.plist"))
        << "no new sparkles";
    EXPECT_EQ(afterRubs[findNode(afterRubs, "Sprite", "magic_wand.png")].get("pos"), "-500.00,-500.00")
        << "the wand stays away";

    // The home button: click, the pulse, and the chooser 0.5 s later.
    double pressed = r.find("sound", "play Button_Clik.mp3")[0].t;
    auto pulsing = shown[2];
    EXPECT_GT(pulsing[findNode(pulsing, "Sprite", "level.png")].actions(), 0);
    auto scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0], "Magic_Level fade 0.7");
    EXPECT_NEAR(r.first("scene", "Magic_Level")->t - pressed, 0.5 + kFrame, 0.002);

    auto back = runScreen(kScreen, finish + "key back\n");
    ASSERT_EQ(back.scenes().size(), 1u);
    EXPECT_EQ(back.scenes()[0], "Magic_Level cut");
}

TEST(MagicDrawRubbing, BackKeyLeavesAtOnceAlsoMidRub) {
    auto r = runScreen(kScreen, "down 300 300\nmove 320 300\nkey other\nkey back\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.scenes().size(), 1u);
    EXPECT_EQ(r.scenes()[0], "Magic_Level cut");
    EXPECT_TRUE(r.has("sound", "stopall"));
}

TEST(MagicDrawSparkles, OnePerMoveAndTheyGoWhenFinished) {
    // A long rub: 120 moves, one a frame; a look after the first five.
    std::string script = "down 200 300\n";
    for (int i = 1; i <= 120; ++i) {
        script += format("wait 0.0167\nmove %d %d\n", 200 + 5 * i, 300 + (i % 7));
        if (i == 5) script += "dump\n";
    }
    script += "dump\nup 800 300\nwait 5\ndump\n";
    auto r = runScreen(kScreen, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("log", "Img_no"), 120u);
    auto shown = dumps(r);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(countNodes(shown[0], "Particles", "changedone.plist"), 5u) << "one sparkle per move";
    size_t during = countNodes(shown[1], "Particles", "changedone.plist");
    EXPECT_GT(during, 0u);
    EXPECT_LT(during, 120u) << "the early ones are already gone during the rub";
    EXPECT_EQ(countNodes(shown[2], "Particles"), 0u) << "finished sparkles remove themselves";
    // Sparkles sit on the cover (same z, added after it).
    auto first = shown[0];
    size_t spark = findNode(first, "Particles", "changedone.plist");
    ASSERT_NE(spark, std::string::npos);
    EXPECT_EQ(first[spark].get("z"), "2");
}

TEST(MagicDrawClock, LogsTheMinuteEveryMinute) {
    auto r = runScreen(kScreen, "wait 59.9\nstate\nwait 0.2\nstate\nwait 60\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto calls = r.find("log", "Call Min ");
    ASSERT_EQ(calls.size(), 2u);
    int minute = std::atoi(calls[0].details.c_str() + 9);
    EXPECT_GE(minute, 0);
    EXPECT_LE(minute, 59);
    EXPECT_NEAR(calls[1].t - calls[0].t, 60, 0.02);
}

}  // namespace

// ---------------------------------------------------------------------------
// What the child sees

namespace pixels {

// Picture 2 and its cover as packaged, and where they lie on screen.
constexpr int kPictureLeft = 512 - 292, kPictureBottom = 419 - 290, kPictureW = 584, kPictureH = 580;

struct Shot {
    RunResult run;
    Image screen;
};
Shot screenAfter(const std::string& script) {
    std::string dir = testsupport::tempDir();
    Shot s;
    s.run = runScreen(kScreen, script + "screenshot " + dir + "/screen.png\n", dir);
    EXPECT_EQ(s.run.status, 0) << s.run.err;
    s.screen = readPng(dir + "/screen.png");
    return s;
}
const Image& asset(const std::string& name) {
    static std::map<std::string, Image> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, readPng(testsupport::assetDir() + "/" + name)).first;
    return it->second;
}
// The packaged picture's pixel under screen point (x, y).
Image::Px under(const std::string& name, int x, int y) { return asset(name).at(x - kPictureLeft, y - kPictureBottom); }

// Screen pixels inside the picture that match `name` (within a level or two).
double shareLike(const Image& screen, const std::string& name) {
    size_t same = 0, all = 0;
    for (int y = kPictureBottom + 2; y < kPictureBottom + kPictureH - 2; y += 3)
        for (int x = kPictureLeft + 2; x < kPictureLeft + kPictureW - 2; x += 3, ++all)
            same += colourDistance(screen.at(x, y), under(name, x, y)) <= 4;
    return static_cast<double>(same) / static_cast<double>(all);
}

TEST(MagicDrawPixels, SeventyNineLeaveTheCoverTheEightiethShowsThePictureWhole) {
    ASSERT_TRUE(asset("Magic_2.png").ok());
    ASSERT_TRUE(asset("Jigsaw_Main_2.png").ok());
    // Away from every rub of the script (each hole is 100 wide, 35 above its dab).
    const std::pair<int, int> untouched[] = {{300, 600}, {240, 690}, {780, 260}};
    for (auto [x, y] : untouched)
        ASSERT_GT(colourDistance(under("Magic_2.png", x, y), under("Jigsaw_Main_2.png", x, y)), 20)
            << "cover and picture must differ at " << x << "," << y;

    Shot at79 = screenAfter(rubs(kTo79) + "wait 2\n");
    ASSERT_EQ(counts(at79.run).back(), 79);
    for (auto [x, y] : untouched)
        EXPECT_LE(colourDistance(at79.screen.at(x, y), under("Magic_2.png", x, y)), 4) << "still covered at " << x << "," << y;
    // Where the first rub went (dab at (245, 154), shown 35 higher) the picture shows.
    EXPECT_LE(colourDistance(at79.screen.at(245, 189), under("Jigsaw_Main_2.png", 245, 189)), 4);
    double covered = shareLike(at79.screen, "Magic_2.png");
    EXPECT_GT(covered, 0.3) << "much of the cover is left";

    Shot at80 = screenAfter(rubs(kTo79) + rubs({kThe80th}) + "wait 8\n");
    ASSERT_EQ(counts(at80.run).back(), 80);
    for (auto [x, y] : untouched)
        EXPECT_LE(colourDistance(at80.screen.at(x, y), under("Jigsaw_Main_2.png", x, y)), 4) << x << "," << y;
    EXPECT_GT(shareLike(at80.screen, "Jigsaw_Main_2.png"), 0.999) << "the whole picture, nothing of the cover";
}

TEST(MagicDrawPixels, AChildRubsThePictureFree) {
    // Back and forth over the picture, row by row, the way a child scrubs.
    std::string script;
    for (int row = 0; row < 12; ++row) {
        int y = 120 + 50 * row;
        script += row % 2 ? drag(840, y, 180, y + 20, 12) : drag(180, y, 840, y + 20, 12);
        script += "wait 0.1\n";
    }
    Shot s = screenAfter(script + "wait 8\ndump\n");
    auto c = counts(s.run);
    ASSERT_FALSE(c.empty());
    EXPECT_GE(c.back(), 80);
    EXPECT_LT(c[c.size() - 2], 80) << "the count stops at the move that completes";
    for (size_t i = 1; i < c.size(); ++i) EXPECT_GE(c[i], c[i - 1]) << "the count only grows";
    EXPECT_EQ(s.run.count("sound", "play effect_clap.mp3"), 1u);
    EXPECT_EQ(s.run.count("sound", "play dianti2.mp3"), 1u);
    auto d = s.run.dump();
    EXPECT_TRUE(d[findNode(d, "Sprite", "level.png")].visible());
    EXPECT_EQ(countNodes(d, "Particles"), 0u) << "the sparkles and the burst are gone";
    EXPECT_GT(shareLike(s.screen, "Jigsaw_Main_2.png"), 0.999);
}

}  // namespace pixels
