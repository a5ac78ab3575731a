// The colouring page keeps each picture's painting: left by home, the back
// key or the app closing, and opened again (in a new process), it is there
// pixel for pixel; the bin clears it for good. Through the real binary.
#include <string>
#include <tuple>

#include "tests/drawing/DrawingTest.h"

using namespace drawtest;

namespace {

constexpr const char* kScreen = "Draw_Page";

// Red and blue strokes over picture `picture`'s page, then a screenshot.
std::string paintAndShoot(const std::string& shot) {
    return "wait 0.2\n" + choosePencil(4) + drag(300, 300, 600, 420, 20) + choosePencil(6) + drag(350, 500, 700, 250, 20) +
           "wait 0.5\nscreenshot " + shot + "\n";
}

std::string shootAfterOpening(const std::string& shot) { return "wait 0.5\nscreenshot " + shot + "\n"; }

// The tablet and everything on it, pixel for pixel (the pencil list beside
// it shows which pencil was last chosen, and that is not kept).
bool samePixels(const Image& a, const Image& b) {
    if (!a.ok() || !b.ok() || a.width != b.width || a.height != b.height) return false;
    for (int y = 64; y < 704; ++y)
        for (int x = 142; x < 882; ++x) {
            Image::Px p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

class PaintingKept : public ::testing::Test {
protected:
    std::string data = testsupport::tempDir();
    std::string shots = testsupport::tempDir();
    std::string blank, painted;

    void SetUp() override {
        // A page never painted, for comparison.
        auto r = runScreen(kScreen, shootAfterOpening(shots + "/blank.png"), testsupport::tempDir(), 3);
        ASSERT_EQ(r.status, 0) << r.err;
        blank = shots + "/blank.png";
    }
    void TearDown() override {
        testsupport::removeTree(data);
        testsupport::removeTree(shots);
    }
    // Paints picture 3, shoots it, and leaves by `leave` (a script fragment).
    void paintAndLeave(const std::string& leave) {
        painted = shots + "/painted.png";
        auto r = runScreen(kScreen, paintAndShoot(painted) + leave + "wait 1\n", data, 3);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(samePixels(readPng(painted), readPng(blank))) << "the strokes left no paint";
    }
    Image reopen(int picture, const std::string& name) {
        auto r = runScreen(kScreen, shootAfterOpening(shots + "/" + name), data, picture);
        EXPECT_EQ(r.status, 0) << r.err;
        return readPng(shots + "/" + name);
    }
};

TEST_F(PaintingKept, EveryWayOfLeavingKeepsThePaintingForTheNextRun) {
    struct Case {
        const char* how;
        std::string leave;
    } cases[] = {
        {"home", pressSide(1)},
        {"back key", "key back\n"},
        {"the app closing", ""},                        // the script ends: the process closes the page
        {"the background", "background\nforeground\n"},  // and then the app closes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        testsupport::removeTree(data);
        data = testsupport::tempDir();
        paintAndLeave(c.leave);
        EXPECT_TRUE(fileExists(data + "/Painting_3.png"));
        EXPECT_TRUE(samePixels(reopen(3, "again.png"), readPng(painted))) << "not pixel for pixel";
        EXPECT_FALSE(fileExists(data + "/Painting_4.png")) << "kept for this picture only";
        EXPECT_FALSE(samePixels(reopen(4, "other.png"), readPng(painted)));
    }
}

TEST_F(PaintingKept, TheBinClearsItAndTheClearedPageStaysBlank) {
    paintAndLeave(pressSide(1));
    auto r = runScreen(kScreen, "wait 0.5\n" + pressSide(2) + "wait 0.5\n" + pressSide(1) + "wait 1\n", data, 3);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fileExists(data + "/Painting_3.png"));
    EXPECT_TRUE(samePixels(reopen(3, "cleared.png"), readPng(blank))) << "the cleared page came back painted";
    // Painted again after the bin: kept again.
    paintAndLeave("key back\n");
    EXPECT_TRUE(samePixels(reopen(3, "repainted.png"), readPng(painted)));
}

TEST_F(PaintingKept, AKeptFileThatDoesNotFitIsIgnoredAndSaidSo) {
    {
        std::string png = testsupport::tempDir() + "/small.png";
        auto r = runScreen("Start_Screen", "screenshot " + png + "\n", "", 1, {"--size", "64x48"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(std::rename(png.c_str(), (data + "/Painting_3.png").c_str()), 0);
    }
    auto r = runScreen(kScreen, shootAfterOpening(shots + "/misfit.png"), data, 3);
    ASSERT_EQ(r.status, 0) << r.err;
    // Said while the page is made, before its scene line.
    EXPECT_NE(r.out.find("log the kept painting Painting_3.png does not fit the page; it starts blank"), std::string::npos);
    EXPECT_TRUE(samePixels(readPng(shots + "/misfit.png"), readPng(blank)));
}

TEST_F(PaintingKept, APaintingCrossesWindowsOfTheOtherDensityAndComesBackTheSame) {
    // Painted on a plain window, opened and left on one with twice the
    // pixels (its surface is 2x), then opened on the plain one again: every
    // pixel as it was painted (each 2 x 2 block of the 2x copy is one pixel).
    paintAndLeave("key back\n");
    auto r = runScreen(kScreen, shootAfterOpening(shots + "/2x.png") + "key back\nwait 1\n", data, 3,
                       {"--size", "2048x1536"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("does not fit the page"), std::string::npos) << r.out;
    Image big = readPng(shots + "/2x.png");
    ASSERT_TRUE(big.ok());
    Image::Px p = big.at(2 * 450, 2 * (768 - 360)), q = readPng(painted).at(450, 768 - 360);
    EXPECT_EQ(std::make_tuple(p.r, p.g, p.b), std::make_tuple(q.r, q.g, q.b)) << "the stroke is there at 2x";
    EXPECT_TRUE(samePixels(reopen(3, "back-at-1x.png"), readPng(painted)));
}

}  // namespace
