// The hexagon puzzle end to end: boards per picture, the tray, snapping
// during a move, returns, refills and the finished picture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "tests/puzzles/PuzzleTest.h"

using namespace puzzletest;

namespace {

// Most tests here run the screen twice: once to read the layout from a dump, then again to play
// with positions taken from it. That works only because the same seed gives the same tray order in
// both runs.
constexpr int kSeed = 7;
// The third tray piece starts after 0.4 s and needs 0.5 s to pop up, so with the one-frame delay
// the tray is at rest at about 0.92 s.
constexpr double kAfterIntro = 1.0;
// The array counts from 0 while tray pieces count from 1, so tray piece i starts in kTray[i - 1].
const std::pair<float, float> kTray[3] = {{850, 595}, {850, 405}, {850, 215}};

// The picture is chosen through the sublevel setting. The seed is always passed, so no run depends
// on a random order, and extra arguments go after both.
RunResult hexa(int picture, const std::string& script, int seed = kSeed, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"--set", "sublevel=" + std::to_string(picture), "--seed", std::to_string(seed)};
    a.insert(a.end(), more.begin(), more.end());
    return runScreen("hexa_Puzzle", script, a);
}

// The two lists are indexed differently. board[k] is piece k itself, but tray[k] is whichever
// piece comes out k-th, so its piece number has to be read from its tag.
struct Pieces {
    std::vector<NodeLine> board;  // Puzzle_Use 1..count (index 0 unused)
    std::vector<NodeLine> tray;   // Puzzle_Thumb 1..count, in the order they come out
};

// Board and tray pieces interleave in the order of adding: board k, tray k, ...
Pieces piecesOf(const std::vector<NodeLine>& dump, int picture) {
    Pieces p;
    p.board.emplace_back();
    p.tray.emplace_back();
    for (auto& n : pictures(dump, "Hexa_Puzzle_" + std::to_string(picture) + "_", Match::Prefix)) {
        if (n.tag() > 200) p.board.push_back(n);
        else p.tray.push_back(n);
    }
    return p;
}

// Takes the tray piece at `from` and moves it in steps to (x, y), then lets go there.
std::string carry(std::pair<float, float> from, float x, float y, int steps = 4) {
    std::string s = down(from.first, from.second) + wait(0.05);
    for (int i = 1; i <= steps; ++i) {
        // From (850, 595) to (374, 416) in 4 steps, x goes 731, 612, 493, 374 and y 550.25, 505.5,
        // 460.75, 416. The last move already reaches the target, so a piece can snap before the
        // finger lifts.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        s += move(from.first + (x - from.first) * t, from.second + (y - from.second) * t) + wait(0.02);
    }
    return s + up(x, y);
}

}  // namespace

TEST(HexaLayout, EachPictureHasItsBoard) {
    struct Picture {
        int number, count, outline;
        std::vector<std::pair<float, float>> places;
    };
    const std::vector<std::pair<float, float>> p1 = {{212.49f, 575}, {480.05f, 575.74f}, {211.49f, 385.7f}, {426.14f, 385.5f},
                                                     {585.88f, 387.05f}, {212, 229.31f}, {373, 196.37f}, {533, 229}};
    const std::vector<std::pair<float, float>> p2 = {{265.4f, 574.74f}, {532.97f, 574}, {212.49f, 386.06f}, {372, 385.06f},
                                                     {532.97f, 385}, {266, 229.31f}, {534, 226.32f}};
    const std::vector<std::pair<float, float>> p3 = {{191, 580.73f}, {374, 552}, {555, 580}, {191, 416},
                                                     {511, 419}, {191, 256.27f}, {372, 282}, {556, 255.27f}};
    const std::vector<std::pair<float, float>> p4 = {{190, 581.74f}, {374.23f, 581}, {555.93f, 581},
                                                     {189.53f, 417.01f}, {374, 416}, {554.93f, 417},
                                                     {191, 252.27f}, {374, 252.27f}, {556, 256}};
    const std::vector<std::pair<float, float>> p5 = {{210.5f, 554.78f}, {373.23f, 554.78f}, {537, 556},
                                                     {211, 419}, {374, 374}, {536.96f, 418},
                                                     {210.5f, 282.22f}, {427.14f, 238.3f}, {561, 283}};
    const std::vector<std::pair<float, float>> p6 = {{213.5f, 602}, {375, 600}, {537, 600}, {214, 420}, {375, 417},
                                                     {538, 417}, {211.5f, 234.31f}, {373, 235.3f}, {538, 237}};
    const std::vector<Picture> all = {{1, 8, 1, p1}, {2, 7, 1, p2}, {3, 8, 2, p3}, {4, 9, 2, p4}, {5, 9, 3, p5},
                                      {6, 9, 4, p6}, {7, 9, 3, p5}, {8, 9, 2, p4}, {9, 8, 2, p3}, {10, 7, 1, p2}};
    for (auto& pic : all) {
        SCOPED_TRACE("picture " + std::to_string(pic.number));
        auto r = hexa(pic.number, wait(0.05) + "dump\n" + wait(kAfterIntro) + "dump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto dumps = testsupport::dumps(r);
        ASSERT_EQ(dumps.size(), 2u);
        const auto& dump = dumps[0];
        std::string n = std::to_string(pic.number), o = std::to_string(pic.outline);

        // Picture 6's outline stands 3 units further right; the picture and the hint never move.
        float outlineX = pic.number == 6 ? 376 : 373;
        auto shownPictures = pictures(dump, "Jigsaw_Main_" + n + ".png");
        ASSERT_EQ(shownPictures.size(), 2u);
        auto shape = picture(dump, "Xexa_Shape_" + o + ".png");
        auto border = picture(dump, "Xexa_Border_Top_" + o + ".png");
        EXPECT_FLOAT_EQ(shape.x(), outlineX);
        EXPECT_FLOAT_EQ(shape.y(), 419);
        EXPECT_FLOAT_EQ(border.x(), outlineX);
        EXPECT_FLOAT_EQ(border.y(), 418);
        for (auto& p : shownPictures) {
            EXPECT_FLOAT_EQ(p.x(), 373);
            EXPECT_FLOAT_EQ(p.y(), 419);
        }
        EXPECT_TRUE(shownPictures[0].visible());
        const auto& hint = shownPictures[1];
        EXPECT_FALSE(hint.visible());
        EXPECT_EQ(hint.actions(), 1) << "it blinks from the start";
        auto home = picture(dump, "level.png");
        EXPECT_FALSE(home.visible());
        EXPECT_EQ(home.get("z"), "10");

        auto pieces = piecesOf(dump, pic.number);
        ASSERT_EQ(pieces.board.size(), static_cast<size_t>(pic.count) + 1);
        ASSERT_EQ(pieces.tray.size(), static_cast<size_t>(pic.count) + 1);
        std::set<int> trayPieces;
        std::vector<std::string> expectedLogs;
        for (int k = 1; k <= pic.count; ++k) {
            const auto& use = pieces.board[static_cast<size_t>(k)];
            const auto& thumb = pieces.tray[static_cast<size_t>(k)];
            EXPECT_EQ(use.get("image"), "Hexa_Puzzle_" + n + "_" + std::to_string(k) + ".png");
            EXPECT_EQ(use.tag(), k + 200);
            EXPECT_EQ(use.opacity(), 0);
            EXPECT_NEAR(use.x(), pic.places[static_cast<size_t>(k - 1)].first, 0.01);
            EXPECT_NEAR(use.y(), pic.places[static_cast<size_t>(k - 1)].second, 0.01);
            int piece = thumb.tag() - 100;
            EXPECT_EQ(thumb.get("image"), "Hexa_Puzzle_" + n + "_" + std::to_string(piece) + ".png");
            EXPECT_EQ(thumb.get("z"), "3");
            trayPieces.insert(piece);
            expectedLogs.push_back("Index[i] =" + std::to_string(piece) + " Thumb Tag " + std::to_string(thumb.tag()) +
                                   " use Tag" + std::to_string(use.tag()));
        }
        EXPECT_EQ(trayPieces.size(), static_cast<size_t>(pic.count)) << "every piece once in the tray";
        // Logged while the screen is made, before its scene line.
        auto whole = testsupport::run(wait(0.05), {"--start", "hexa_Puzzle", "--set", "sublevel=" + n, "--seed",
                                                   std::to_string(kSeed)});
        EXPECT_EQ(logs(whole, "Index[i]"), expectedLogs);

        // After the intro: three pieces in the tray at 0.6, the rest not out yet.
        auto later = piecesOf(dumps[1], pic.number);
        for (int i = 1; i <= pic.count; ++i) {
            const auto& thumb = later.tray[static_cast<size_t>(i)];
            if (i <= 3) {
                EXPECT_FLOAT_EQ(thumb.x(), kTray[i - 1].first);
                EXPECT_FLOAT_EQ(thumb.y(), kTray[i - 1].second);
                EXPECT_FLOAT_EQ(thumb.scaleX(), 0.6f);
            } else {
                EXPECT_FLOAT_EQ(thumb.scaleX(), 0);
            }
        }
    }
}

TEST(HexaLayout, TrayPiecesPopUpOneAfterAnother) {
    // Each runs: wait 0.2 (i-1), to 0.5 in 0.2, to 0 in 0.2, to 0.6 in 0.1.
    auto r = hexa(4, wait(0.1) + "dump\n" + wait(0.2) + "dump\n" + wait(0.2) + "dump\n" + wait(0.5) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dumps = testsupport::dumps(r);
    ASSERT_EQ(dumps.size(), 4u);
    auto scaleAt = [](double t, int i) {
        double e = t - kFrame - 0.2 * (i - 1);
        if (e <= 0) return 0.0;
        if (e < 0.2) return 0.5 * e / 0.2;
        if (e < 0.4) return 0.5 * (1 - (e - 0.2) / 0.2);
        if (e < 0.5) return 0.6 * (e - 0.4) / 0.1;
        return 0.6;
    };
    for (auto& dump : dumps) {
        auto pieces = piecesOf(dump, 4);
        double t = dump.front().t;
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(pieces.tray[static_cast<size_t>(i)].scaleX(), scaleAt(t, i), 0.002) << "t " << t << " piece " << i;
    }
}

TEST(HexaLayout, TrayOrderFollowsTheSeed) {
    auto order = [](int seed) {
        auto r = hexa(5, wait(0.1) + "dump\n", seed);
        std::vector<int> out;
        // Index 0 is the empty filler and has no tag to read, so nodes without fields are left
        // out.
        for (auto& t : piecesOf(r.dump(), 5).tray)
            if (!t.fields.empty()) out.push_back(t.tag());
        return out;
    };
    std::set<std::vector<int>> seen;
    for (int seed = 1; seed <= 6; ++seed) seen.insert(order(seed));
    // Two seeds may happen to give the same order, so four different orders out of six are enough.
    // The repeated seed must match exactly, because the other tests depend on it.
    EXPECT_GE(seen.size(), 4u);
    EXPECT_EQ(order(2), order(2));
}

// Tray piece 1 of picture 4 with seed 7, carried toward its own place.
TEST(HexaPlay, SnapsDuringTheMoveOrJumpsBack) {
    const int pic = 4;
    auto start = piecesOf(hexa(pic, wait(0.1) + "dump\n").dump(), pic);
    int part = start.tray[1].tag() - 100;
    auto target = start.board[static_cast<size_t>(part)];
    float px = target.x(), py = target.y();
    struct Case {
        const char* what;
        float x, y;
        bool snaps;
    };
    const std::vector<Case> cases = {
        {"29.9 units away", px + 29.9f, py, true},
        {"on its place", px, py, true},
        {"exactly 30 units away", px + 30, py, false},
        {"on another piece's place", start.board[part == 1 ? 2 : 1].x(), start.board[part == 1 ? 2 : 1].y(), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string s = wait(kAfterIntro) + carry(kTray[0], c.x, c.y) + "dump\n" + wait(0.5) + "dump\n";
        auto r = hexa(pic, s);
        ASSERT_EQ(r.status, 0) << r.err;
        auto dumps = testsupport::dumps(r);
        ASSERT_EQ(dumps.size(), 2u);
        auto justAfter = piecesOf(dumps[0], pic);
        auto later = piecesOf(dumps[1], pic);
        double released = timeOf(r, "log", "Puzzle_Use[" + std::to_string(part) + "]->setPosition(Vec2(");
        ASSERT_GT(released, 0);
        if (c.snaps) {
            EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3", "Put_Image.mp3"}));
            EXPECT_LT(timeOf(r, "sound", "play Put_Image.mp3"), released) << "snapped during the move";
            EXPECT_EQ(later.board[static_cast<size_t>(part)].opacity(), 255);
            EXPECT_FLOAT_EQ(later.tray[1].scaleX(), 0);
            // The fourth tray piece comes out in the freed place.
            EXPECT_FLOAT_EQ(later.tray[4].x(), kTray[0].first);
            EXPECT_FLOAT_EQ(later.tray[4].y(), kTray[0].second);
            EXPECT_FLOAT_EQ(later.tray[4].scaleX(), 0.6f);
            EXPECT_FALSE(pictures(dumps[1], "Jigsaw_Main_4.png")[1].visible()) << "hint hidden";
        } else {
            EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3", "Sound_1.mp3"}));
            // Back at once, no animation.
            EXPECT_FLOAT_EQ(justAfter.tray[1].x(), kTray[0].first);
            EXPECT_FLOAT_EQ(justAfter.tray[1].y(), kTray[0].second);
            EXPECT_FLOAT_EQ(justAfter.tray[1].scaleX(), 0.6f);
            EXPECT_EQ(justAfter.board[static_cast<size_t>(part)].opacity(), 0);
            EXPECT_FALSE(pictures(dumps[0], "Jigsaw_Main_4.png")[1].visible()) << "hint hidden";
            EXPECT_FLOAT_EQ(later.tray[4].scaleX(), 0) << "nothing new comes out";
        }
    }
}

TEST(HexaPlay, DraggingShowsTheHintAndLogsTheDistance) {
    const int pic = 4;
    auto start = piecesOf(hexa(pic, wait(0.1) + "dump\n").dump(), pic);
    int part = start.tray[2].tag() - 100;
    auto r = hexa(pic, wait(kAfterIntro) + down(850, 405) + move(700, 500) + "dump\n" + wait(0.05) + move(650, 150) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dumps = testsupport::dumps(r);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(r.count("log", "Puzzle_Use[j]->getTag()-Puzzle_Thumb[MoveNo]->getTag() "), static_cast<size_t>(part));
    EXPECT_TRUE(r.has("log", "Puzzle_Use[j]->getTag()-Puzzle_Thumb[MoveNo]->getTag() 100"));
    EXPECT_TRUE(pictures(dumps[0], "Jigsaw_Main_4.png")[1].visible());
    auto dragged = piecesOf(dumps[0], pic).tray[2];
    EXPECT_FLOAT_EQ(dragged.scaleX(), 1);
    EXPECT_FLOAT_EQ(dragged.x(), 700);
    EXPECT_FLOAT_EQ(dragged.y(), 500);
    // At or below y 200 only sideways.
    auto low = piecesOf(dumps[1], pic).tray[2];
    EXPECT_FLOAT_EQ(low.x(), 650);
    EXPECT_FLOAT_EQ(low.y(), 500);
    auto moves = logs(r, "PartNo ");
    ASSERT_EQ(moves.size(), 2u);
    auto use = start.board[static_cast<size_t>(part)];
    float d = std::hypot(700 - use.x(), 500 - use.y());
    int loggedPart = 0;
    float loggedDistance = 0;
    ASSERT_EQ(std::sscanf(moves[0].c_str(), "PartNo %d %f", &loggedPart, &loggedDistance), 2);
    EXPECT_EQ(loggedPart, part);
    EXPECT_NEAR(loggedDistance, d, 0.01);
}

// A tap on the hidden home button must give neither a sound nor a scene, and the last second
// leaves time for a late scene change to show. The back key works even at 0.3 s, during the intro,
// and cuts instead of fading.
TEST(HexaPlay, HomeButtonWaitsForTheWholePicture) {
    auto r = hexa(2, wait(kAfterIntro) + tap(60, 710) + wait(1));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(played(r).empty());
    EXPECT_TRUE(r.scenes().empty());
    auto back = hexa(2, wait(0.3) + "key back\n" + wait(0.1));
    EXPECT_EQ(back.scenes(), std::vector<std::string>{"Hexa_Level cut"});
    EXPECT_EQ(played(back), std::vector<std::string>{"Button_Clik.mp3"});
}

namespace {

// Plays a whole board: the tray has three places; the piece in a place is
// carried to its own spot, and the next piece comes out where it was.
struct Game {
    std::string script;
    std::vector<int> refills;  // tray piece numbers brought out, in order
};

// Reads the layout with one run, then follows the tray on paper to write the drags. Callers must
// play the script with the same picture and seed, or the pieces will not be where it expects them.
Game solveScript(int pic, int seed) {
    auto start = piecesOf(hexa(pic, wait(0.1) + "dump\n", seed).dump(), pic);
    int count = static_cast<int>(start.board.size()) - 1;
    // Holds the tray number lying in each place, with 0 for an empty one; shown is the last tray
    // number brought out.
    int inPlace[3] = {1, 2, 3};
    int shown = 3;
    Game g;
    g.script = wait(kAfterIntro);
    for (int placed = 0; placed < count; ++placed) {
        // Going round the places gives a refill two more drags and waits, about 0.57 s, before its
        // turn, so it is fully grown when taken.
        int slot = placed % 3;
        while (inPlace[slot] == 0) slot = (slot + 1) % 3;
        int thumb = inPlace[slot];
        auto use = start.board[static_cast<size_t>(start.tray[static_cast<size_t>(thumb)].tag() - 100)];
        // A fast drag: 11 frames, less than the 0.3 s a new tray piece takes to grow.
        g.script += "drag " + at(kTray[slot].first, kTray[slot].second) + " " + at(use.x(), use.y()) + "\n" + wait(0.1);
        // shown keeps counting past the end, and anything above count leaves the place empty. With
        // 7 pieces the first four placements bring out 4, 5, 6 and 7, and the last three bring out
        // nothing.
        inPlace[slot] = ++shown <= count ? shown : 0;
        if (shown <= count) g.refills.push_back(shown);
    }
    return g;
}

}  // namespace

TEST(HexaGame, SevenPiecesCompleteAtTheSeventh) {
    const int pic = 2;
    Game g = solveScript(pic, kSeed);
    EXPECT_EQ(g.refills, (std::vector<int>{4, 5, 6, 7}));
    auto r = hexa(pic, g.script + "dump\n" + wait(0.5) + tap(60, 710) + wait(1));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(plays(r, "Put_Image.mp3"), 7u);
    EXPECT_EQ(plays(r, "Sound_1.mp3"), 0u);
    EXPECT_EQ(plays(r, "effect_clap.mp3"), 1u);
    auto puts = r.find("sound", "play Put_Image.mp3");
    EXPECT_DOUBLE_EQ(timeOf(r, "sound", "play effect_clap.mp3"), puts.back().t) << "the seventh placement completes";

    auto dump = r.dump(timeOf(r, "node", "hexa_Puzzle"));
    size_t particles = findNode(dump, "Particles");
    ASSERT_NE(particles, std::string::npos);
    auto burst = dump[particles];
    EXPECT_EQ(burst.get("image"), "Toolcomplite.plist");
    EXPECT_FLOAT_EQ(burst.x(), 350);
    EXPECT_FLOAT_EQ(burst.y(), 984);
    EXPECT_EQ(burst.get("z"), "100");
    EXPECT_TRUE(picture(dump, "level.png").visible());
    EXPECT_FALSE(picture(dump, "Xexa_Shape_1.png").visible());
    EXPECT_FALSE(picture(dump, "Xexa_Border_Top_1.png").visible());
    auto hint = pictures(dump, "Jigsaw_Main_2.png")[1];
    EXPECT_TRUE(hint.visible());
    EXPECT_EQ(hint.actions(), 0) << "the blinking stops";
    auto pieces = piecesOf(dump, pic);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_FLOAT_EQ(pieces.board[static_cast<size_t>(k)].scaleX(), 0);
        EXPECT_FLOAT_EQ(pieces.tray[static_cast<size_t>(k)].scaleX(), 0) << "every tray piece used and gone";
    }
    EXPECT_EQ(r.scenes(), std::vector<std::string>{"Hexa_Level fade 0.7"});
}

// Every picture can be played to the end from a seed.
TEST(HexaGame, EveryPictureCanBeSolved) {
    for (int pic = 1; pic <= 10; ++pic) {
        Game g = solveScript(pic, 3);
        auto r = hexa(pic, g.script, 3);
        ASSERT_EQ(r.status, 0) << r.err;
        // The number of pieces is read from a fresh layout run, less the filler at index 0, so
        // this test needs no table of counts.
        auto start = piecesOf(hexa(pic, wait(0.1) + "dump\n", 3).dump(), pic);
        EXPECT_EQ(plays(r, "Put_Image.mp3"), start.board.size() - 1) << "picture " << pic;
        EXPECT_EQ(plays(r, "effect_clap.mp3"), 1u) << "picture " << pic;
    }
}

// A child may grab the piece that has just come out while it still grows,
// and snap it in at once: it must stay in, out of sight and out of reach.
TEST(HexaGame, APieceSnappedInWhileGrowingStaysIn) {
    const int pic = 2;
    auto start = piecesOf(hexa(pic, wait(0.1) + "dump\n").dump(), pic);
    // Takes a tray number, reads the piece number from its tag and returns the board node where
    // that piece belongs.
    auto placeOf = [&](int thumb) { return start.board[static_cast<size_t>(start.tray[static_cast<size_t>(thumb)].tag() - 100)]; };
    auto first = placeOf(1), fourth = placeOf(4);
    // The second drag starts about 0.05 s after the fourth piece begins to grow and ends at about
    // 0.23 s, before the 0.3 s of growth are over. The next 0.5 s would let a growth still running
    // bring the piece back, and the tap then tries to pick it up.
    std::string s = wait(kAfterIntro) + "drag " + at(kTray[0].first, kTray[0].second) + " " + at(first.x(), first.y()) + "\n" +
                    wait(0.05) + "drag " + at(kTray[0].first, kTray[0].second) + " " + at(fourth.x(), fourth.y()) + "\n" +
                    wait(0.5) + tap(fourth.x(), fourth.y()) + wait(0.1) + "dump\n";
    auto r = hexa(pic, s);
    ASSERT_EQ(r.status, 0) << r.err;
    // A fifth sound would mean that the final tap had found the placed piece again.
    EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3", "Put_Image.mp3", "Button_Clik.mp3", "Put_Image.mp3"}));
    auto pieces = piecesOf(r.dump(), pic);
    EXPECT_FLOAT_EQ(pieces.tray[4].scaleX(), 0);
    EXPECT_FLOAT_EQ(pieces.tray[5].x(), kTray[0].first) << "the fifth comes out in the same place";
}
