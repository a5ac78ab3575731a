// The colouring page through the real binary: layout, the pencils, the side
// buttons, the snapshot file and the host calls, and what the paint looks
// like in the saved picture.
#include <cmath>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"
#include "screens/drawing/Draw_Page.h"
#include "tests/drawing/DrawingTest.h"

using namespace drawtest;
using engine::format;

namespace {

constexpr const char* kScreen = "Draw_Page";
// Pencil n's centre on screen while the list shows its top.
constexpr float kPencilX = 935 + 44;

std::string choose(int n) { return choosePencil(n); }
std::string press(int k) { return pressSide(k); }


// ---------------------------------------------------------------------------
// Layout

TEST(DrawPageLayout, ChildrenInDrawingOrder) {
    auto r = runScreen(kScreen, "wait 0.1\ndump\n", "", 3);
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0].kind, "Draw_Page");
    auto kids = childrenOf(d, 0);
    ASSERT_EQ(kids.size(), 11u);
    struct Want {
        const char* kind;
        const char* image;
        float x, y, sx, sy;
        int z;
    } want[] = {
        {"Sprite", "tablate_Main.png", 512, 384, 1, 1, 0},
        {"RenderTarget", "", 512, 384, 1, 1, 0},
        {"Sprite", "Coloring_Images_3.png", 512, 384, 1, 1, 0},
        {"Sprite", "Color_Background.png", 512, 384, 1, 1, 0},
        {"Sprite", "Penchil_Pennel.png", 964.26f, 389.99f, 1, 1, 0},
        {"Sprite", "Side_Btn_1.png", 60, 610, 1, 1, 0},
        {"Sprite", "Side_Btn_2.png", 60, 500, 1, 1, 0},
        {"Sprite", "Side_Btn_3.png", 60, 390, 1, 1, 0},
        {"Sprite", "Side_Btn_4.png", 60, 280, 1, 1, 0},
        {"Sprite", "Side_Btn_5.png", 60, 170, 1, 1, 0},
        {"ScrollView", "", 935, 120, 1, 1, 20},
    };
    for (size_t i = 0; i < kids.size(); ++i) {
        const NodeLine& n = d[kids[i]];
        SCOPED_TRACE(want[i].image[0] ? want[i].image : want[i].kind);
        EXPECT_EQ(n.kind, want[i].kind);
        if (want[i].image[0]) {
            EXPECT_EQ(n.get("image"), want[i].image);
        }
        EXPECT_NEAR(n.x(), want[i].x, 0.005);
        EXPECT_NEAR(n.y(), want[i].y, 0.005);
        EXPECT_FLOAT_EQ(n.scaleX(), want[i].sx);
        EXPECT_FLOAT_EQ(n.scaleY(), want[i].sy);
        EXPECT_EQ(n.get("z"), std::to_string(want[i].z));
    }
    // The painting surface has the tablet's own size.
    EXPECT_EQ(d[kids[1]].get("size"), d[kids[0]].get("size"));
    EXPECT_EQ(d[kids[0]].get("size"), "740.00,640.00");
    EXPECT_EQ(d[kids[10]].tag(), 1001);
    EXPECT_EQ(d[kids[10]].get("size"), "150.00,550.00");
}

TEST(DrawPageLayout, TwentyPencilsInTheListEachWithItsColour) {
    auto r = runScreen(kScreen, "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    size_t list = findNode(d, "ScrollView");
    ASSERT_NE(list, std::string::npos);
    auto inner = childrenOf(d, list);
    ASSERT_EQ(inner.size(), 1u);
    // The page asks for 130 x 1440; an inner area is never narrower than its view.
    EXPECT_EQ(d[inner[0]].get("size"), "150.00,1440.00");
    EXPECT_FLOAT_EQ(d[inner[0]].y(), 550 - 1440) << "the list opens at its top";
    auto pencils = childrenOf(d, inner[0]);
    const auto& colours = playroom::Draw_Page::pencilColours();
    ASSERT_EQ(colours.size(), 20u);
    ASSERT_EQ(pencils.size(), colours.size());
    // Spot checks of the colour table.
    EXPECT_EQ(colours[0], engine::Color3B(186, 0, 120));
    EXPECT_EQ(colours[14], engine::Color3B(250, 250, 250));
    EXPECT_EQ(colours[19], engine::Color3B(7, 132, 110));
    for (size_t i = 0; i < pencils.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        const NodeLine& p = d[pencils[i]];
        SCOPED_TRACE("pencil " + std::to_string(n));
        EXPECT_EQ(p.kind, "Button");
        EXPECT_EQ(p.tag(), 100 + n);
        EXPECT_EQ(p.get("image"), "Velmira_Penchil_Top.png");
        EXPECT_FLOAT_EQ(p.x(), 44);
        EXPECT_FLOAT_EQ(p.y(), 1400.f - 65.f * static_cast<float>(n - 1));
        EXPECT_EQ(p.get("z"), "10");
        auto body = childrenOf(d, pencils[i]);
        ASSERT_EQ(body.size(), 1u);
        const NodeLine& b = d[body[0]];
        EXPECT_EQ(b.get("image"), "Velmira_Penchil_Color.png");
        EXPECT_EQ(b.tag(), 500);
        EXPECT_EQ(b.get("z"), "-1");
        EXPECT_EQ(b.get("pos"), "44.00,28.00");
        const auto& c = colours[i];
        EXPECT_EQ(b.get("color"), format("%d,%d,%d", c.r, c.g, c.b));
    }
}

TEST(DrawPageLayout, WideScreenMovesThePencilsOutAndSqueezesTheLayer) {
    auto r = runScreen(kScreen, "dump\n", "", 2, {"--size", "1280x720"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    ASSERT_FALSE(d.empty());
    EXPECT_FLOAT_EQ(d[0].scaleX(), 0.85f);
    EXPECT_FLOAT_EQ(d[0].scaleY(), 1.1f);
    size_t panel = findNode(d, "Sprite", "Penchil_Pennel.png");
    ASSERT_NE(panel, std::string::npos);
    EXPECT_EQ(d[panel].get("pos"), "1056.26,389.99");
    size_t list = findNode(d, "ScrollView");
    ASSERT_NE(list, std::string::npos);
    EXPECT_EQ(d[list].get("pos"), "1025.00,120.00");
}

// ---------------------------------------------------------------------------
// Pencils and side buttons, from the trace

// The ColorNo lines of the moves, in order.
std::vector<std::string> colourNumbers(const RunResult& r) {
    std::vector<std::string> out;
    for (auto& l : r.find("log", "ColorNo ")) out.push_back(l.details);
    return out;
}

TEST(DrawPagePencils, ChoosingClearingAndThePencilPulse) {
    std::string script = drag(400, 400, 420, 400, 1) +  // no pencil yet
                         choose(3) + "wait 0.2167\ndump\nwait 0.3\ndump\n" + drag(400, 400, 420, 400, 1) +
                         press(2) + drag(400, 400, 420, 400, 1) +  // clear puts the pencil down
                         choose(8) + drag(400, 400, 420, 400, 1);
    auto r = runScreen(kScreen, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(colourNumbers(r), (std::vector<std::string>{"ColorNo 0", "ColorNo 3", "ColorNo 0", "ColorNo 8"}));

    // Fade to 150 in 0.2 s, then back: the pencil to 255, its colour to 210.
    auto shown = dumps(r);
    ASSERT_EQ(shown.size(), 2u);
    auto mid = shown[0];  // 0.2 s after the press
    auto end = shown[1];  // 0.5 s after
    size_t p = findTagged(mid, "Button", 103);
    ASSERT_NE(p, std::string::npos);
    EXPECT_EQ(mid[p].opacity(), 150);
    EXPECT_EQ(mid[childrenOf(mid, p)[0]].opacity(), 150);
    p = findTagged(end, "Button", 103);
    EXPECT_EQ(end[p].opacity(), 255);
    EXPECT_EQ(end[childrenOf(end, p)[0]].opacity(), 210) << "the colour stays a little see-through";
    size_t other = findTagged(end, "Button", 104);
    EXPECT_EQ(end[other].opacity(), 255);
    EXPECT_EQ(end[childrenOf(end, other)[0]].opacity(), 255) << "only the chosen pencil pulses";
}

TEST(DrawPagePencils, ADragOnTheListScrollsAndChoosesNothing) {
    // Drag the list up by about five pencils, let it settle, and look.
    std::string scroll = "down 979 300\nwait 0.02\nmove 979 320\n";
    for (int i = 1; i <= 10; ++i) scroll += format("wait 0.05\nmove 979 %d\n", 320 + 33 * i);
    scroll += "wait 0.3\nup 979 650\nwait 2\n";
    auto first = runScreen(kScreen, scroll + "dump\n" + drag(400, 400, 420, 400, 1));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(colourNumbers(first).back(), "ColorNo 0") << "a drag on the list chooses no pencil";
    EXPECT_FALSE(first.has("sound", "Button_Clik.mp3"));
    auto d = first.dump();
    size_t list = findNode(d, "ScrollView");
    float innerY = d[childrenOf(d, list)[0]].y();
    EXPECT_NEAR(innerY, 550 - 1440 + 330, 0.01);

    // Pencil 12 is now on screen: a tap there chooses it.
    float y12 = 120 + innerY + (1400 - 65 * 11);
    ASSERT_GT(y12, 150);
    ASSERT_LT(y12, 640);
    auto second = runScreen(kScreen, scroll + tap(kPencilX, y12) + drag(400, 400, 420, 400, 1));
    EXPECT_EQ(colourNumbers(second).back(), "ColorNo 12");
}

TEST(DrawPageButtons, EachSideButtonClicksAndPulses) {
    for (int k = 2; k <= 5; ++k) {
        auto r = runScreen(kScreen, press(k) + "wait 0.2167\ndump\nwait 0.25\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        SCOPED_TRACE("side button " + std::to_string(k));
        EXPECT_EQ(r.count("sound", "play Button_Clik.mp3"), 1u);
        auto shown = dumps(r);
        ASSERT_EQ(shown.size(), 2u);
        auto mid = shown[0];
        size_t b = findNode(mid, "Sprite", format("Side_Btn_%d.png", k));
        ASSERT_NE(b, std::string::npos);
        EXPECT_FLOAT_EQ(mid[b].scaleX(), 0.8f);
        auto end = shown[1];
        b = findNode(end, "Sprite", format("Side_Btn_%d.png", k));
        EXPECT_FLOAT_EQ(end[b].scaleX(), 1.f);
        EXPECT_EQ(end[b].actions(), 0);
        EXPECT_EQ(r.scenes().size(), 0u) << "only the home button leaves";
    }
}

TEST(DrawPageButtons, TapsLogTheirPointAndMissesDoNothing) {
    auto r = runScreen(kScreen, tap(300, 300) + tap(60, 445) + "wait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has("log", "Vec2(300.00,300.00)"));
    EXPECT_TRUE(r.has("log", "Vec2(60.00,445.00)"));
    EXPECT_FALSE(r.has("sound", "Button_Clik.mp3")) << "between two side buttons";
    EXPECT_EQ(r.count("host"), 0u);
}

TEST(DrawPageButtons, HomeFadesAndBackKeyCutsToTheChooser) {
    auto home = runScreen(kScreen, press(1) + "wait 1\n");
    ASSERT_EQ(home.status, 0) << home.err;
    ASSERT_EQ(home.scenes().size(), 1u);
    EXPECT_EQ(home.scenes()[0], "Color_Level fade 0.7");
    EXPECT_TRUE(home.has("sound", "play Button_Clik.mp3"));
    EXPECT_NEAR(home.first("scene", "Color_Level")->t, home.first("sound", "Button_Clik")->t, 1e-6)
        << "the colouring page leaves at once, without waiting for the pulse";

    auto back = runScreen(kScreen, "key other\nwait 0.1\nkey back\nwait 0.1\n");
    ASSERT_EQ(back.scenes().size(), 1u);
    EXPECT_EQ(back.scenes()[0], "Color_Level cut");
    EXPECT_EQ(back.count("sound", "play Button_Clik.mp3"), 1u) << "the other key does nothing";
    EXPECT_TRUE(back.has("sound", "stopall"));
}

// ---------------------------------------------------------------------------
// The snapshot file and the host

TEST(DrawPageSnapshot, ShareAndSaveWriteTheFileBeforeAskingTheHost) {
    struct Case {
        int button;
        const char* host;
    } cases[] = {{3, "ShowShareDailog"}, {5, "SaveImageToAlbum"}};
    for (const Case& c : cases) {
        std::string dir = testsupport::tempDir();
        auto r = runScreen(kScreen, press(c.button) + "wait 0.1\n", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.count("host"), 1u) << c.host;
        EXPECT_TRUE(r.has("host", c.host));
        EXPECT_EQ(listDir(dir), std::vector<std::string>{"Image_Save.png"}) << "no temporary file is left";
        Image img = readPng(dir + "/Image_Save.png");
        EXPECT_EQ(img.width, 1024);
        EXPECT_EQ(img.height, 768);
    }
}

TEST(DrawPageSnapshot, PressingShareTwiceOverwritesTheSameFile) {
    std::string dir = testsupport::tempDir();
    // Share, paint, share again: the one file now holds the paint.
    auto r = runScreen(kScreen, press(3) + "wait 0.5\n" + choose(4) + drag(300, 300, 500, 300, 10) + press(3) + "wait 0.5\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("host", "ShowShareDailog"), 2u);
    // Beside it, the painting kept for the next visit.
    EXPECT_EQ(listDir(dir), (std::vector<std::string>{"Image_Save.png", "Painting_2.png"}));
    Image img = readPng(dir + "/Image_Save.png");
    ASSERT_TRUE(img.ok());
    EXPECT_LE(colourDistance(img.at(400, 300), {227, 5, 34, 255}), 2) << "the second snapshot replaced the first";
}

TEST(DrawPageSnapshot, AFailedWriteAsksTheHostForNothing) {
    // The snapshot's name is taken by a directory, so it cannot be replaced.
    // (The temporary file has a fresh name each time; a failing write is
    // covered where the writer is, with a failing disk.)
    struct Case {
        const char* blocked;
    } cases[] = {{"Image_Save.png"}};
    for (const Case& c : cases) {
        std::string dir = testsupport::tempDir();
        ASSERT_EQ(::mkdir((dir + "/" + c.blocked).c_str(), 0755), 0);
        auto r = runScreen(kScreen, press(3) + "wait 0.5\n" + press(5) + "wait 0.5\n", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        SCOPED_TRACE(c.blocked);
        EXPECT_EQ(r.count("host"), 0u) << "an old or missing picture is not handed over as the new one";
        EXPECT_EQ(r.count("log", "Snapshot not written: "), 2u) << "one line for each failed write";
        EXPECT_EQ(r.count("sound", "play Button_Clik.mp3"), 2u) << "the press itself still clicks";
        EXPECT_EQ(listDir(dir), std::vector<std::string>{c.blocked}) << "nothing half-written is left";
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// What the paint looks like in the saved picture

namespace pixels {

constexpr engine::Color3B kRed{227, 5, 34};     // pencil 4
constexpr engine::Color3B kBlue{69, 80, 179};   // pencil 6

Image::Px px(engine::Color3B c) { return {c.r, c.g, c.b, 255}; }

// Saves a snapshot after `script` and returns it.
Image snapshotAfter(const std::string& script, RunResult* out = nullptr) {
    std::string dir = testsupport::tempDir();
    auto r = runScreen(kScreen, script + "wait 0.5\n" + press(5) + "wait 0.1\n", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has("host", "SaveImageToAlbum"));
    if (out) *out = r;
    return readPng(dir + "/Image_Save.png");
}

// Number of pixels that differ by more than `tolerance` in any channel.
size_t differences(const Image& a, const Image& b, int tolerance = 0) {
    if (a.width != b.width || a.height != b.height) return SIZE_MAX;
    size_t n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (colourDistance(a.at(x, y), b.at(x, y)) > tolerance) ++n;
    return n;
}

// Alpha of picture 2's line art at a screen point (it lies over the tablet's screen, 192..832 x 104..664).
int artAlpha(int x, int y) {
    static Image art = readPng(testsupport::assetDir() + "/Coloring_Images_2.png");
    return art.ok() ? art.at(x - 192, y - 104).a : -1;
}
// The line art is see-through here, so paint shows (the strokes below run where picture 2 has no lines).
bool paintable(int x, int y) { return artAlpha(x, y) == 0; }

TEST(DrawPagePixels, NoPaintBeforeAPencilNorAfterClear) {
    Image blank = snapshotAfter("");
    ASSERT_TRUE(blank.ok());
    ASSERT_EQ(blank.width, 1024);
    ASSERT_EQ(blank.height, 768);
    struct Case {
        const char* name;
        std::string script;
    } cases[] = {
        {"moves before any pencil", drag(260, 300, 460, 300, 10) + drag(300, 200, 300, 600, 10)},
        {"the eraser without a pencil", press(4) + "wait 0.5\n" + drag(260, 300, 460, 300, 10)},
        {"moves after clear", choose(4) + drag(260, 300, 460, 300, 10) + press(2) + "wait 0.5\n" +
                                  drag(260, 350, 460, 350, 10)},
    };
    for (const Case& c : cases) EXPECT_EQ(differences(snapshotAfter(c.script), blank), 0u) << c.name;
}

TEST(DrawPagePixels, AColouringSessionSavesThePaintWhereItWasDrawn) {
    for (auto [x, y] : {std::pair{280, 320}, {440, 320}, {360, 320}, {360, 450}, {360, 380}})
        ASSERT_TRUE(paintable(x, y)) << x << "," << y << " should be clear of the picture's lines";
    Image blank = snapshotAfter("");
    RunResult r;
    Image shot = snapshotAfter(choose(4) + drag(260, 320, 460, 320, 10) +  // a red stroke
                                   choose(6) + drag(260, 450, 460, 450, 10) +  // a blue one
                                   press(4) + "wait 0.5\n" + drag(330, 320, 390, 320, 6),  // rub out the red's middle
                               &r);
    ASSERT_TRUE(shot.ok());
    EXPECT_LE(colourDistance(shot.at(280, 320), px(kRed)), 2);
    EXPECT_LE(colourDistance(shot.at(440, 320), px(kRed)), 2);
    EXPECT_LE(colourDistance(shot.at(360, 450), px(kBlue)), 2);
    EXPECT_EQ(colourDistance(shot.at(360, 320), blank.at(360, 320)), 0) << "erased back to the tablet";
    EXPECT_EQ(colourDistance(shot.at(360, 380), blank.at(360, 380)), 0) << "between the strokes";
    // The picture's lines stay on top of the paint.
    int lines = 0;
    for (int x = 260; x <= 460; ++x)
        if (artAlpha(x, 450) == 255) {
            ++lines;
            EXPECT_EQ(colourDistance(shot.at(x, 450), blank.at(x, 450)), 0) << "line art at " << x;
        }
    EXPECT_GT(lines, 0) << "the blue stroke crosses the big fish's outline";
    // Nothing outside the tablet's screen changed (the room and the bezel lie over the paint).
    for (int x = 0; x < 1024; x += 7)
        for (int y : {40, 90, 700, 740}) EXPECT_EQ(colourDistance(shot.at(x, y), blank.at(x, y)), 0) << x << "," << y;
    EXPECT_EQ(colourNumbers(r).size(), 26u) << "every move logs the colour number";
}

TEST(DrawPagePixels, APencilTurnsTheEraserOffAndTheEraserNeedsPaintToRemove) {
    Image blank = snapshotAfter("");
    // Red, eraser on, then blue chosen: the blue stroke paints, it does not erase.
    Image shot = snapshotAfter(choose(4) + drag(260, 320, 460, 320, 10) + press(4) + "wait 0.5\n" + choose(6) +
                               drag(360, 250, 360, 350, 10));
    EXPECT_LE(colourDistance(shot.at(360, 320), px(kBlue)), 2);
    EXPECT_LE(colourDistance(shot.at(280, 320), px(kRed)), 2);
    // With the eraser on, the same stroke removes both colours where it passes.
    Image erased = snapshotAfter(choose(4) + drag(260, 320, 460, 320, 10) + choose(6) + drag(360, 250, 360, 350, 10) +
                                 press(4) + "wait 0.5\n" + drag(360, 200, 360, 400, 10));
    EXPECT_EQ(colourDistance(erased.at(360, 320), blank.at(360, 320)), 0);
    EXPECT_LE(colourDistance(erased.at(280, 320), px(kRed)), 2) << "only along the stroke";
}

TEST(DrawPagePixels, TheSnapshotShowsEverythingButThePencils) {
    std::string dir = testsupport::tempDir();
    std::string screen = dir + "/screen.png";
    auto r = runScreen(kScreen,
                       choose(4) + drag(260, 300, 460, 300, 10) + "wait 0.5\nscreenshot " + screen + "\n" + press(5) +
                           "wait 0.1\n",
                       dir);
    ASSERT_EQ(r.status, 0) << r.err;
    Image shown = readPng(screen);
    Image shot = readPng(dir + "/Image_Save.png");
    ASSERT_TRUE(shown.ok());
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shown.width, shot.width);
    // The pencil list's window on screen: (935, 120), 150 x 550, cut by the screen edge.
    auto inList = [](int x, int y) { return x >= 935 && y >= 120 && y < 670; };
    size_t outsideDiffs = 0, insideDiffs = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            // The screen may come from the GPU, which rounds a level or two differently.
            bool differs = colourDistance(shot.at(x, y), shown.at(x, y)) > 4;
            (inList(x, y) ? insideDiffs : outsideDiffs) += differs;
        }
    EXPECT_EQ(outsideDiffs, 0u) << "tablet, paint, line art, background, panel and side buttons as on screen";
    EXPECT_GT(insideDiffs, 2000u) << "the pencils are on screen but not in the snapshot";
    // Where pencil 1 lies on screen, the snapshot shows the panel.
    Image panel = readPng(testsupport::assetDir() + "/Penchil_Pennel.png");
    ASSERT_TRUE(panel.ok());
    for (auto [x, y] : {std::pair{975, 630}, {960, 500}, {990, 240}}) {
        Image::Px want = panel.at(x - 904, y - 90);
        ASSERT_EQ(want.a, 255);
        EXPECT_LE(colourDistance(shot.at(x, y), want), 3) << x << "," << y;
        EXPECT_GT(colourDistance(shown.at(x, y), want), 3) << "a pencil covers " << x << "," << y << " on screen";
    }
}

}  // namespace pixels
