// The jigsaw end to end: the intro, picking, dragging and dropping pieces,
// and the finished picture.
#include <cmath>
#include <set>

#include "screens/puzzles/PuzzleTables.h"
#include "tests/puzzles/PuzzleTest.h"

using namespace puzzletest;
namespace tables = playroom::tables;

namespace {

// The layout and game tests also name Jigsaw_Main_3.png directly, so a different picture needs
// changes there too.
constexpr int kPicture = 3;
constexpr int kSeed = 7;
// The picture stays whole for 1 s and the flight takes another, so with the one-frame delay the
// pieces can be picked from about 2.02 s.
constexpr double kAfterIntro = 2.1;

RunResult jigsaw(const std::string& script, int seed = kSeed, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"--set", "sublevel=" + std::to_string(kPicture), "--seed", std::to_string(seed)};
    a.insert(a.end(), more.begin(), more.end());
    return runScreen("Puzzle", script, a);
}

// The six pieces (z-order other than the placed copies' 6), by number.
std::vector<NodeLine> piecesOf(const std::vector<NodeLine>& dump) {
    std::vector<NodeLine> out(7);
    for (auto& n : pictures(dump, "Jig_Puzz_" + std::to_string(kPicture) + "_", Match::Prefix))
        if (n.get("z") != "6") out[static_cast<size_t>(n.tag())] = n;
    return out;
}
std::vector<NodeLine> copiesOf(const std::vector<NodeLine>& dump) {
    std::vector<NodeLine> out(7);
    for (auto& n : pictures(dump, "Jig_Puzz_" + std::to_string(kPicture) + "_", Match::Prefix))
        if (n.get("z") == "6") out[static_cast<size_t>(n.tag())] = n;
    return out;
}

// Where each piece lies once the intro is over, for a seed.
std::vector<std::pair<float, float>> trayOf(int seed = kSeed) {
    // Every call is a full run of the screen, so tests fetch the tray once and keep it. The
    // positions hold for any other run with the same seed.
    auto r = jigsaw(wait(kAfterIntro) + "dump\n", seed);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::pair<float, float>> out(7);
    auto pieces = piecesOf(r.dump());
    for (int k = 1; k <= 6; ++k) out[static_cast<size_t>(k)] = {pieces[static_cast<size_t>(k)].x(), pieces[static_cast<size_t>(k)].y()};
    return out;
}

// Takes k from 1 to 6 and reads the place from the screen's own table, so most expectations follow
// a change there. The drop cases further down use literal coordinates.
std::pair<float, float> place(int k) {
    auto p = tables::jigsawPlace(k);
    return {p.x, p.y};
}

// Takes piece k from where it lies, carries it in one move and lets it go there.
std::string carry(std::pair<float, float> from, float toX, float toY) {
    // The piece goes to its target in a single move and rests there for 0.05 s, so the drop is
    // judged at exactly (toX, toY).
    return down(from.first, from.second) + wait(0.05) + move(toX, toY) + wait(0.05) + up(toX, toY);
}

}  // namespace

TEST(JigsawLayout, StartsWholeThenFliesToTheShuffledTray) {
    auto r = jigsaw(wait(0.5) + "dump\n" + wait(1.0) + "dump\n" + wait(0.6) + "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dumps = testsupport::dumps(r);
    ASSERT_EQ(dumps.size(), 3u);
    const auto& start = dumps[0];

    struct Child {
        const char* image;
        float x, y;
        const char* z;
        bool visible;
    };
    const std::vector<Child> layout = {
        {"Jigsaw_Main_3.png", 512, 417.9f, "4", true},
        {"Black_Trans.png", 512, 419, "4", true},
        {"level.png", 60, 710, "0", false},
    };
    for (auto& c : layout) {
        auto n = picture(start, c.image);
        EXPECT_NEAR(n.x(), c.x, 0.01) << c.image;
        EXPECT_NEAR(n.y(), c.y, 0.01) << c.image;
        EXPECT_EQ(n.get("z"), c.z) << c.image;
        EXPECT_EQ(n.visible(), c.visible) << c.image;
    }
    auto backgrounds = pictures(start, "Jigsaw_Main_Bg.png");
    ASSERT_EQ(backgrounds.size(), 2u);
    EXPECT_FLOAT_EQ(backgrounds[0].y(), 384);
    EXPECT_FLOAT_EQ(backgrounds[1].y(), 419);

    auto pieces = piecesOf(start);
    auto copies = copiesOf(start);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("piece " + std::to_string(k));
        const auto& p = pieces[static_cast<size_t>(k)];
        const auto& c = copies[static_cast<size_t>(k)];
        EXPECT_NEAR(p.x(), place(k).first, 0.01);
        EXPECT_NEAR(p.y(), place(k).second, 0.01);
        EXPECT_EQ(p.get("z"), "5");
        EXPECT_FLOAT_EQ(p.scaleX(), 1);
        EXPECT_EQ(p.actions(), 1);
        EXPECT_NEAR(c.x(), place(k).first, 0.01);
        EXPECT_NEAR(c.y(), place(k).second, 0.01);
        EXPECT_FALSE(c.visible());
    }

    // Half-way through the flight: the eased progress is t^5.
    auto tray = trayOf();
    const auto& mid = piecesOf(dumps[1]);
    double t = 1.5 - kFrame - 1.0;
    double eased = std::pow(t, 5);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("piece " + std::to_string(k));
        const auto& p = mid[static_cast<size_t>(k)];
        auto [px, py] = place(k);
        auto [tx, ty] = tray[static_cast<size_t>(k)];
        EXPECT_NEAR(p.scaleX(), 1 - 0.5 * eased, 0.002);
        EXPECT_NEAR(p.x(), px + (tx - px) * eased, 0.05);
        EXPECT_NEAR(p.y(), py + (ty - py) * eased, 0.05);
    }

    // Every tray position takes one piece.
    std::set<std::pair<float, float>> want, got;
    for (int k = 1; k <= 6; ++k) {
        auto p = tables::jigsawTray(k);
        want.insert({p.x, p.y});
        got.insert(tray[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(got, want);
    for (auto& p : piecesOf(dumps[2]))
        if (!p.fields.empty()) {
            EXPECT_FLOAT_EQ(p.scaleX(), 0.5f);
            EXPECT_EQ(p.actions(), 0);
        }
}

TEST(JigsawLayout, TrayOrderFollowsTheSeed) {
    // Four different trays out of six seeds leave room for chance repeats. The same seed must give
    // the same tray, since trayOf() and the run that uses it are separate.
    std::set<std::vector<std::pair<float, float>>> orders;
    for (int seed = 1; seed <= 6; ++seed) orders.insert(trayOf(seed));
    EXPECT_GE(orders.size(), 4u);
    EXPECT_EQ(trayOf(3), trayOf(3));
}

TEST(JigsawPlay, NothingCanBePickedDuringTheIntro) {
    // The loop variable hides the at() helper inside this loop. The times cover the resting
    // picture and two moments of the flight.
    for (double at : {0.3, 1.2, 1.9}) {
        // Where the first piece is at that moment: at its place until 1 s, then on its way.
        auto look = jigsaw(wait(at) + "dump\n");
        // The position comes from a run stopped at the same moment, so the tap lands on the piece
        // and the missing click can only mean that picking is blocked.
        auto p = piecesOf(look.dump())[1];
        auto r = jigsaw(wait(at) + tap(p.x(), p.y()) + wait(0.1) + "dump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(plays(r, "Button_Clik.mp3"), 0u) << "at " << at;
        // A held piece has z-order 10, so a 5 shows that the tap did not take it.
        EXPECT_EQ(piecesOf(r.dump())[1].get("z"), "5") << "at " << at;
    }
}

// Piece 5 belongs at (512, 273); piece 2 at (514, 510.86).
TEST(JigsawPlay, DropsNearTheirOwnPlaceStay) {
    auto tray = trayOf();
    struct Case {
        const char* what;
        int piece;
        float x, y;
        bool placed;
    };
    const std::vector<Case> cases = {
        {"19.9 from its place", 5, 531.9f, 273, true},
        {"on its place", 5, 512, 273, true},
        {"exactly 20 from its place", 5, 532, 273, false},
        {"on another piece's place", 5, 514, 510.86f, false},
        {"near another piece's place", 2, 522, 273, false},
        {"19 from its place, diagonally", 2, 514 + 11.4f, 510.86f + 15.2f, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto from = tray[static_cast<size_t>(c.piece)];
        auto r = jigsaw(wait(kAfterIntro) + carry(from, c.x, c.y) + "dump\n" + wait(0.3) + "dump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto dumps = testsupport::dumps(r);
        ASSERT_EQ(dumps.size(), 2u);
        auto piece = piecesOf(dumps[0])[static_cast<size_t>(c.piece)];
        auto copy = copiesOf(dumps[0])[static_cast<size_t>(c.piece)];
        if (c.placed) {
            EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3", "Put_Image.mp3"}));
            std::string tag = std::to_string(c.piece);
            EXPECT_EQ(logs(r, "Dmy"), std::vector<std::string>{"Dmy " + tag + " Jigsaw_Part " + tag});
            EXPECT_TRUE(copy.visible());
            EXPECT_FLOAT_EQ(piece.scaleX(), 0);
            EXPECT_FLOAT_EQ(piecesOf(dumps[1])[static_cast<size_t>(c.piece)].scaleX(), 0) << "stays out of sight";
        } else {
            EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3", "Sound_1.mp3"}));
            EXPECT_TRUE(logs(r, "Dmy").empty());
            EXPECT_FALSE(copy.visible());
            // Back in the tray 0.2 s later, below the picture.
            auto back = piecesOf(dumps[1])[static_cast<size_t>(c.piece)];
            EXPECT_FLOAT_EQ(back.x(), from.first);
            EXPECT_FLOAT_EQ(back.y(), from.second);
            EXPECT_FLOAT_EQ(back.scaleX(), 0.5f);
            EXPECT_EQ(back.get("z"), "1");
            EXPECT_EQ(back.actions(), 0);
        }
    }
}

TEST(JigsawPlay, ReturningPiecesCannotBeTakenUntilBack) {
    auto tray = trayOf();
    auto from = tray[5];
    std::string miss = wait(kAfterIntro) + carry(from, 700, 600);
    // 0.1 s into the return it is half-way; 0.3 s after the release it is home.
    auto r = jigsaw(miss + wait(0.1) + "dump\n");
    // Both runs share the same opening, so the piece is at this spot at the same moment in the
    // second run and the tap there really hits it.
    auto halfway = piecesOf(r.dump())[5];
    auto r2 = jigsaw(miss + wait(0.1) + tap(halfway.x(), halfway.y()) + wait(0.3) + tap(from.first, from.second) +
                     "dump\n");
    ASSERT_EQ(r2.status, 0) << r2.err;
    // If the returning piece could be taken, the tap half-way would add a third click.
    EXPECT_EQ(plays(r2, "Button_Clik.mp3"), 2u) << "the first pick-up and the one after the return";
    auto again = piecesOf(r2.dump())[5];
    EXPECT_EQ(again.get("z"), "10");
}

// A piece taken up below y 240 jumps to 255; while the finger stays at or
// below 260 the piece only follows sideways.
TEST(JigsawPlay, LowTouchesKeepThePieceUp) {
    auto tray = trayOf();
    int low = 0;
    for (int k = 1; k <= 6; ++k)
        if (tray[static_cast<size_t>(k)].second == 235) low = k;
    ASSERT_NE(low, 0);
    float x = tray[static_cast<size_t>(low)].first;
    struct Step {
        std::string line;
        float x, y;  // where the piece should be
    };
    const std::vector<std::vector<Step>> cases = {
        {{down(x, 235), x, 255}, {move(x + 40, 250), x + 40, 255}, {move(x + 60, 260), x + 60, 255},
         {move(x + 70, 261), x + 70, 261}, {move(x + 80, 100), x + 80, 261}, {move(x + 90, 400), x + 90, 400}},
        {{down(x, 240), x, 240}, {move(x - 10, 255), x - 10, 240}},
        {{down(x, 239), x, 255}},
    };
    for (auto& steps : cases) {
        std::string s = wait(kAfterIntro);
        for (auto& st : steps) s += st.line + "dump\n" + wait(0.05);
        auto r = jigsaw(s);
        ASSERT_EQ(r.status, 0) << r.err;
        auto dumps = testsupport::dumps(r);
        ASSERT_EQ(dumps.size(), steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            auto p = piecesOf(dumps[i])[static_cast<size_t>(low)];
            EXPECT_NEAR(p.x(), steps[i].x, 0.01) << steps[i].line;
            EXPECT_NEAR(p.y(), steps[i].y, 0.01) << steps[i].line;
            EXPECT_EQ(p.get("z"), "10");
        }
    }
}

// A whole game from a seed, with fast drags and repeated taps on the placed
// pieces: one completion, and only then the home button.
TEST(JigsawGame, SolvingCompletesOnce) {
    auto tray = trayOf();
    std::string s = wait(kAfterIntro) + tap(60, 710) + wait(0.7);
    for (int k = 1; k <= 6; ++k) {
        auto [px, py] = place(k);
        auto [tx, ty] = tray[static_cast<size_t>(k)];
        // The drag takes 11 frames, less than the 0.2 s pick-up pulse.
        s += "drag " + at(tx, ty) + " " + at(px, py) + "\n" + wait(0.1);
        s += tap(px, py) + wait(0.3);  // a placed piece is out of reach
    }
    s += "dump\n" + wait(0.6) + "dump\n";
    auto r = jigsaw(s);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(plays(r, "Put_Image.mp3"), 6u);
    EXPECT_EQ(plays(r, "Button_Clik.mp3"), 6u) << "six pick-ups; the hidden home button does nothing";
    EXPECT_EQ(logs(r, "--------done").size(), 1u);
    EXPECT_EQ(plays(r, "effect_clap.mp3"), 1u);
    EXPECT_TRUE(r.scenes().empty());
    double done = timeOf(r, "log", "--------done-----------");
    double clap = timeOf(r, "sound", "play effect_clap.mp3");
    EXPECT_DOUBLE_EQ(done, clap);

    auto dumps = testsupport::dumps(r);
    ASSERT_EQ(dumps.size(), 2u);
    size_t particles = findNode(dumps[0], "Particles");
    ASSERT_NE(particles, std::string::npos);
    auto burst = dumps[0][particles];
    EXPECT_EQ(burst.get("image"), "Toolcomplite.plist");
    EXPECT_FLOAT_EQ(burst.x(), 512);
    EXPECT_FLOAT_EQ(burst.y(), 984);
    EXPECT_EQ(burst.get("z"), "100");
    EXPECT_FALSE(picture(dumps[0], "Black_Trans.png").visible());
    EXPECT_TRUE(picture(dumps[0], "level.png").visible());
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FLOAT_EQ(piecesOf(dumps[1])[static_cast<size_t>(k)].scaleX(), 0);
        auto copy = copiesOf(dumps[1])[static_cast<size_t>(k)];
        EXPECT_TRUE(copy.visible());
        EXPECT_EQ(copy.opacity(), 0) << "faded away over the whole picture";
    }
    EXPECT_TRUE(picture(dumps[1], "Jigsaw_Main_3.png").visible());
}

TEST(JigsawGame, LeavesForThePictureChooser) {
    auto tray = trayOf();
    std::string solve = wait(kAfterIntro);
    for (int k = 1; k <= 6; ++k) solve += carry(tray[static_cast<size_t>(k)], place(k).first, place(k).second) + wait(0.1);
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> scenes;
        std::vector<std::string> sounds;  // from the leaving move on
    };
    // The home button is pressed twice, 0.1 s apart: both presses click, but only one scene change
    // may follow. The back key leaves with a cut in the intro as well as in play.
    const std::vector<Case> cases = {
        {"home button once the picture is whole", solve + tap(60, 710) + wait(0.1) + tap(60, 710) + wait(1),
         {"Jigsaw_Screen fade 0.7"}, {"Button_Clik.mp3", "Button_Clik.mp3"}},
        {"back key during the intro", wait(0.5) + "key back\n" + wait(0.1), {"Jigsaw_Screen cut"}, {"Button_Clik.mp3"}},
        {"back key during play", wait(kAfterIntro) + "key back\n" + wait(0.1), {"Jigsaw_Screen cut"}, {"Button_Clik.mp3"}},
    };
    for (auto& c : cases) {
        auto r = jigsaw(c.script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.scenes(), c.scenes) << c.what;
        // With a fade, the tiny offset starts the list just after the clap, so the clap is not
        // counted. With a cut, the list starts where all sounds are stopped. If the line is not
        // found, timeOf() gives -1 and the next check fails.
        double from = c.scenes[0].find("fade") != std::string::npos ? timeOf(r, "sound", "play effect_clap.mp3") + 1e-6
                                                                     : timeOf(r, "sound", "stopall");
        ASSERT_GE(from, 0) << c.what;
        EXPECT_EQ(played(r, from), c.sounds) << c.what;
        if (c.scenes[0].find("fade") != std::string::npos) {
            double press = timeOf(r, "sound", "play Button_Clik.mp3", from);
            // The scene changes 0.5 s and one frame after the first press. If the second press
            // restarted the delay, the gap would be about 0.1 s longer.
            EXPECT_NEAR(timeOf(r, "scene", "Jigsaw_Screen") - press, 0.5 + kFrame, 1e-3) << c.what;
        }
    }
}
