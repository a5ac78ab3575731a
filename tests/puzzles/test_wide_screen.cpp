// The three puzzle screens on a wide window: the layer is squeezed to 0.75
// about the centre, the home button moves out by 167, and touches follow.
#include "tests/puzzles/PuzzleTest.h"

using namespace puzzletest;

TEST(PuzzleWideScreen, SqueezesTheLayerAndMovesTheHomeButton) {
    for (const char* screen : {"Puzzle", "hexa_Puzzle", "Memory_View"}) {
        auto r = runScreen(screen, wait(0.1) + "dump\n", {"--size", "1280x720", "--set", "sublevel=2"});
        ASSERT_EQ(r.status, 0) << r.err;
        auto dump = r.dump();
        ASSERT_FALSE(dump.empty()) << screen;
        EXPECT_EQ(dump.front().kind, screen);
        EXPECT_EQ(dump.front().get("scale"), "0.750,1.000") << screen;
        auto home = picture(dump, "level.png");
        EXPECT_FLOAT_EQ(home.x(), -107) << screen;
        EXPECT_FLOAT_EQ(home.y(), 710) << screen;
    }
}

// A card at x in the layer is drawn at 512 + (x - 512) * 0.75.
TEST(PuzzleWideScreen, TouchesFollowTheSqueeze) {
    auto first = runScreen("Memory_View", wait(0.1) + "dump\n", {"--size", "1280x720", "--seed", "3"});
    NodeLine card;
    for (auto& n : pictures(first.dump(), "Jig_Puzz_Thumb_", Match::Prefix))
        if (n.x() > 600) card = n;  // a card away from the centre line
    ASSERT_FALSE(card.fields.empty());
    float y = card.y() - card.height() / 2;
    float drawnX = 512 + (card.x() - 512) * 0.75f;
    auto r = runScreen("Memory_View", wait(0.1) + tap(drawnX, y) + wait(0.1), {"--size", "1280x720", "--seed", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), std::vector<std::string>{"touch_sound.mp3"});
    EXPECT_EQ(logs(r, "Vec2(").size(), 1u);
    auto logged = logs(r, "Vec2(").front();
    EXPECT_EQ(logged, "Vec2(" + [&] {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f,%.2f", static_cast<double>(card.x()), static_cast<double>(y));
        return std::string(buf);
    }() + ")");
}
