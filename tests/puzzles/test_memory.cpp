// The balloon memory game end to end: boards, turning and judging cards,
// busy windows, balloons and the growing board.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/Navigation.h"
#include "tests/puzzles/PuzzleTest.h"

using namespace puzzletest;

namespace {

struct Card {
    size_t index = 0;  // in the dump
    NodeLine node;
    NodeLine cover;
    int face = 0;
    float tapX() const { return node.x(); }
    float tapY() const { return node.y() - node.height() * node.scaleY() / 2; }
    std::string tap() const { return puzzletest::tap(tapX(), tapY()); }
};

std::vector<Card> cardsOf(const std::vector<NodeLine>& dump) {
    std::vector<Card> out;
    const std::string prefix = "Jig_Puzz_Thumb_";
    for (size_t i = 0; i < dump.size(); ++i) {
        const NodeLine& n = dump[i];
        if (n.depth != 2 || n.get("image").rfind(prefix, 0) != 0) continue;
        Card c;
        c.index = i;
        c.node = n;
        c.face = std::atoi(n.get("image").c_str() + prefix.size());
        auto kids = childrenOf(dump, i);
        if (!kids.empty()) c.cover = dump[kids.front()];
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> args(int cards, int seed, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"--set", "Memory_Count=" + std::to_string(cards), "--seed", std::to_string(seed)};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

RunResult memory(const std::string& script, int cards, int seed, std::vector<std::string> more = {}) {
    return runScreen("Memory_View", script, args(cards, seed, std::move(more)));
}

std::vector<NodeLine> balloonsOf(const std::vector<NodeLine>& dump) { return pictures(dump, "Balloon_", Match::Prefix); }

// The board as dealt for a seed (nothing consumed by the script before it).
std::vector<NodeLine> firstDump(int cards, int seed) {
    auto r = memory("wait 0.1\ndump\n", cards, seed);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.dump();
}

// The two cards of every face, the +100 card first.
std::vector<std::pair<Card, Card>> pairsOf(const std::vector<Card>& cards) {
    std::map<int, std::vector<Card>> byFace;
    for (auto& c : cards) byFace[c.face].push_back(c);
    std::vector<std::pair<Card, Card>> out;
    for (auto& [face, two] : byFace) {
        EXPECT_EQ(two.size(), 2u) << "face " << face;
        if (two.size() != 2) continue;
        if (two[0].node.tag() > two[1].node.tag()) std::swap(two[0], two[1]);
        out.push_back({two[0], two[1]});
    }
    return out;
}

// Finds every pair: each try judged, then the next one.
std::string solve(const std::vector<Card>& cards) {
    std::string s;
    for (auto& [a, b] : pairsOf(cards)) s += a.tap() + wait(0.3) + b.tap() + wait(0.35);
    return s;
}

// A point on no card, no balloon and no button: a claimed touch shows only its log line.
constexpr float kEmptyX = 512, kEmptyY = 150;
const std::string kEmptyLog = "Vec2(512.00,150.00)";

}  // namespace

// Card positions of each board, as dealt before the shuffle.
TEST(MemoryBoard, DealsEveryBoardSizeInPairsAtItsPositions) {
    const std::map<int, std::vector<std::pair<float, float>>> boards = {
        {4, {{350, 640}, {650, 640}, {350, 360}, {670, 360}}},
        {6, {{240, 640}, {520, 640}, {800, 640}, {240, 360}, {520, 360}, {800, 360}}},
        {8, {{180, 640}, {405, 640}, {630, 640}, {855, 640}, {180, 360}, {405, 360}, {630, 360}, {855, 360}}},
        {10,
         {{180, 670}, {405, 670}, {630, 670}, {855, 670}, {180, 470}, {405, 470}, {630, 470}, {855, 470},
          {405, 270}, {630, 270}}},
        {12,
         {{180, 670}, {405, 670}, {630, 670}, {855, 670}, {180, 470}, {405, 470}, {630, 470}, {855, 470},
          {180, 270}, {405, 270}, {630, 270}, {855, 270}}},
        {14,
         {{153, 670}, {333, 670}, {513, 670}, {693, 670}, {873, 670}, {153, 270}, {333, 270}, {513, 270},
          {693, 270}, {873, 270}, {230, 470}, {410, 470}, {590, 470}, {770, 470}}},
        {16,
         {{153, 670}, {333, 670}, {513, 670}, {693, 670}, {873, 670}, {153, 250}, {333, 250}, {513, 250},
          {693, 250}, {873, 250}, {148, 495}, {296, 440}, {444, 495}, {592, 440}, {740, 495}, {888, 440}}},
    };
    for (auto& [n, expected] : boards) {
        SCOPED_TRACE("board of " + std::to_string(n));
        auto dump = firstDump(n, 11);
        auto cards = cardsOf(dump);
        ASSERT_EQ(cards.size(), static_cast<size_t>(n));

        std::multiset<std::pair<float, float>> got, want(expected.begin(), expected.end());
        for (auto& c : cards) got.insert({c.node.x(), c.node.y()});
        EXPECT_EQ(got, want);

        float scale = n >= 14 ? 0.8f : 1.f;
        std::set<int> faces;
        for (size_t k = 0; k < cards.size(); ++k) {
            const Card& c = cards[k];
            EXPECT_FLOAT_EQ(c.node.scaleX(), scale);
            EXPECT_EQ(c.node.get("anchor"), "0.50,1.00");
            EXPECT_EQ(c.node.opacity(), 255);
            // Cards 2j-1 and 2j share a face, tagged +100 and +200.
            EXPECT_EQ(c.node.tag(), c.face + (k % 2 == 0 ? 100 : 200));
            if (k % 2 == 1) {
                EXPECT_EQ(cards[k - 1].face, c.face);
            }
            faces.insert(c.face);
            EXPECT_EQ(c.cover.get("image"), "Memory_Top.png");
            EXPECT_EQ(c.cover.tag(), 100);
            EXPECT_EQ(c.cover.get("anchor"), "0.50,1.00");
            EXPECT_FLOAT_EQ(c.cover.x(), c.node.width() / 2 - 2);
            EXPECT_FLOAT_EQ(c.cover.y(), c.node.height());
        }
        EXPECT_EQ(faces.size(), static_cast<size_t>(n / 2));
        for (int f : faces) EXPECT_TRUE(f >= 1 && f <= 10) << f;

        auto home = picture(dump, "level.png");
        EXPECT_FLOAT_EQ(home.x(), 60);
        EXPECT_FLOAT_EQ(home.y(), 710);
        EXPECT_TRUE(home.visible());
    }
}

TEST(MemoryBoard, BalloonsWaitBelowTheScreenSwaying) {
    for (int seed : {1, 2, 3}) {
        auto balloons = balloonsOf(firstDump(4, seed));
        ASSERT_EQ(balloons.size(), 15u);
        std::set<std::string> mirrored;
        for (size_t i = 0; i < balloons.size(); ++i) {
            int k = static_cast<int>(i) + 1;
            const NodeLine& b = balloons[i];
            SCOPED_TRACE("seed " + std::to_string(seed) + " balloon " + std::to_string(k));
            int picture = std::atoi(b.get("image").c_str() + 8);
            if (k <= 7) {
                EXPECT_EQ(picture, k);
            }
            EXPECT_TRUE(picture >= 1 && picture <= 7);
            EXPECT_EQ(b.get("anchor"), "0.50,0.03");
            if (k <= 8) {
                EXPECT_FLOAT_EQ(b.x(), 100.f + 120.f * static_cast<float>(k - 1));
                EXPECT_TRUE(b.y() >= -220 && b.y() < -150) << b.y();
            } else {
                EXPECT_TRUE(b.x() >= 80 && b.x() < 920) << b.x();
                EXPECT_TRUE(b.y() >= -300 && b.y() < -220) << b.y();
            }
            // 0.1 s into a 4-degree turn of 0.2 s, one way or the other.
            float rot = std::stof(b.get("rot"));
            EXPECT_NEAR(std::fabs(rot), 4.f * 5.f / 12.f, 0.05f) << rot;
            mirrored.insert(rot < 0 ? "left" : "right");
            EXPECT_EQ(b.actions(), 1);
        }
        EXPECT_EQ(mirrored.size(), 2u) << "both sways appear among fifteen balloons";
    }
}

TEST(MemoryBoard, ShuffleFollowsTheSeed) {
    auto layout = [](int seed) {
        std::vector<std::string> out;
        for (auto& c : cardsOf(firstDump(8, seed))) out.push_back(c.node.get("pos") + " " + c.node.get("image"));
        return out;
    };
    std::set<std::vector<std::string>> seen;
    for (int seed = 1; seed <= 6; ++seed) seen.insert(layout(seed));
    EXPECT_GE(seen.size(), 5u) << "different seeds deal different boards";
    EXPECT_EQ(layout(4), layout(4));
}

TEST(MemoryPlay, TurnsMatchesAndMisses) {
    const int seed = 5;
    auto cards = cardsOf(firstDump(6, seed));
    auto pairs = pairsOf(cards);
    ASSERT_EQ(pairs.size(), 3u);
    const Card& a = pairs[0].first;   // +100 card of one face
    const Card& a2 = pairs[0].second;  // its +200 partner
    const Card& b = pairs[1].first;   // another face

    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases = {
        {"an open card ignores a second tap", a.tap() + wait(0.4) + a.tap() + wait(0.5), {"touch_sound.mp3"}},
        {"a pair, +100 card first", a.tap() + wait(0.3) + a2.tap() + wait(0.5),
         {"touch_sound.mp3", "touch_sound.mp3", "Put_Image.mp3"}},
        {"a pair, +200 card first", a2.tap() + wait(0.3) + a.tap() + wait(0.5),
         {"touch_sound.mp3", "touch_sound.mp3", "Put_Image.mp3"}},
        {"a found pair ignores taps",
         a.tap() + wait(0.3) + a2.tap() + wait(0.5) + a.tap() + wait(0.4) + a2.tap() + wait(0.5),
         {"touch_sound.mp3", "touch_sound.mp3", "Put_Image.mp3"}},
        {"a miss closes both cards, which can be turned again",
         a.tap() + wait(0.3) + b.tap() + wait(0.6) + a.tap() + wait(0.4) + b.tap() + wait(0.5),
         {"touch_sound.mp3", "touch_sound.mp3", "Sound_1.mp3", "touch_sound.mp3", "touch_sound.mp3", "Sound_1.mp3"}},
    };
    for (auto& c : cases) {
        auto r = memory("wait 0.1\n" + c.script, 6, seed);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(played(r), c.sounds) << c.what;
    }

    // The state a try leaves in the cards: opacities and covers.
    auto r = memory("wait 0.1\n" + a.tap() + wait(0.3) + a2.tap() + wait(0.6) + b.tap() + wait(0.1) + "dump\n" +
                        wait(0.5) + "dump\n",
                    6, seed);
    ASSERT_EQ(r.status, 0) << r.err;
    auto shown = dumps(r);
    ASSERT_EQ(shown.size(), 2u);
    auto mid = cardsOf(shown[0]);
    auto later = cardsOf(shown[1]);
    auto at = [](const std::vector<Card>& cs, const Card& which) {
        for (auto& c : cs)
            if (c.node.get("pos") == which.node.get("pos")) return c;
        return Card{};
    };
    EXPECT_EQ(at(mid, a).node.opacity(), 254);
    EXPECT_EQ(at(mid, a2).node.opacity(), 254);
    EXPECT_EQ(at(mid, b).node.opacity(), 254) << "turned, not yet judged";
    EXPECT_FLOAT_EQ(at(later, a).cover.scaleY(), 0) << "a found pair stays open";
    EXPECT_FLOAT_EQ(at(later, b).cover.scaleY(), 0) << "a lone card stays open until its try is judged";
    EXPECT_EQ(at(later, b).node.opacity(), 254);
}

// Touches are not claimed while the busy timer runs: 0.25 s after a turn,
// and 0.22 s after a miss is judged (0.25 s after its second card).
TEST(MemoryPlay, BusyWindowsRefuseTouches) {
    const int seed = 5;
    auto pairs = pairsOf(cardsOf(firstDump(6, seed)));
    const Card& a = pairs[0].first;
    const Card& a2 = pairs[0].second;
    const Card& b = pairs[1].first;
    struct Case {
        const char* what;
        std::string before;  // ends with the tap the delay counts from
        double delay;
        bool claimed;
    };
    const std::vector<Case> cases = {
        {"0.2 s after a turn", a.tap(), 0.2, false},
        {"0.3 s after a turn", a.tap(), 0.3, true},
        {"0.4 s after a miss's second card", a.tap() + wait(0.3) + b.tap(), 0.4, false},
        {"0.5 s after a miss's second card", a.tap() + wait(0.3) + b.tap(), 0.5, true},
        {"0.3 s after a pair's second card", a.tap() + wait(0.3) + a2.tap(), 0.3, true},
    };
    for (auto& c : cases) {
        auto r = memory("wait 0.1\n" + c.before + wait(c.delay) + tap(kEmptyX, kEmptyY) + wait(0.1), 6, seed);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.has("log", kEmptyLog), c.claimed) << c.what;
    }

    // A refused touch stays refused: lifting it over a card after the window turns nothing.
    auto r = memory("wait 0.1\n" + a.tap() + wait(0.1) + down(b.tapX(), b.tapY()) + wait(0.5) + up(b.tapX(), b.tapY()) +
                        wait(0.5),
                    6, seed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(plays(r, "touch_sound.mp3"), 1u);
    EXPECT_EQ(r.count("log", "Vec2("), 1u);
}

// Several fingers lifted over cards before the judgement turn two cards,
// never a third that no try could close again.
TEST(MemoryPlay, AThirdFingerWaitsForTheJudgement) {
    const int seed = 5;
    auto pairs = pairsOf(cardsOf(firstDump(6, seed)));
    const Card& a = pairs[0].first;
    const Card& b = pairs[1].first;
    const Card& c = pairs[2].first;
    std::string s = "wait 0.1\n";
    int f = 0;
    for (const Card* card : {&a, &b, &c}) s += "finger " + std::to_string(f++) + " down " + at(card->tapX(), card->tapY()) + "\n";
    s += "wait 0.05\n";
    f = 0;
    for (const Card* card : {&a, &b, &c}) s += "finger " + std::to_string(f++) + " up " + at(card->tapX(), card->tapY()) + "\n";
    s += wait(1.0) + c.tap() + wait(0.1) + "dump\n";
    auto r = memory(s, 6, seed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{"touch_sound.mp3", "touch_sound.mp3", "Sound_1.mp3", "touch_sound.mp3"}));
    for (auto& card : cardsOf(r.dump()))
        if (card.node.get("pos") == c.node.get("pos")) {
            EXPECT_EQ(card.node.opacity(), 254) << "turned by the later tap";
        }
}

// A whole game from a seed: board 4 solved, the balloons carry it to board
// 6, which is solved too.
TEST(MemoryGame, SolvedBoardsGrowTheNextOne) {
    const int seed = 21;
    auto first = cardsOf(firstDump(4, seed));
    ASSERT_EQ(first.size(), 4u);
    std::string script = "wait 0.1\n" + solve(first);
    auto r1 = memory(script + wait(20) + "state\ndump\n", 4, seed);
    ASSERT_EQ(r1.status, 0) << r1.err;
    EXPECT_EQ(plays(r1, "Put_Image.mp3"), 1u) << "the last pair brings applause instead";
    EXPECT_EQ(plays(r1, "effect_clap.mp3"), 1u);
    double clap = timeOf(r1, "sound", "play effect_clap.mp3");
    double next = timeOf(r1, "scene", "Memory_View fade 0.7");
    ASSERT_GT(next, 0);
    // The slowest balloon waits at most 3.5 s and rises at most 15 s.
    EXPECT_GT(next - clap, 12.2);
    EXPECT_LT(next - clap, 18.6);
    EXPECT_EQ(r1.state().at("Memory_Count"), 6);
    auto second = cardsOf(r1.dump());
    ASSERT_EQ(second.size(), 6u);

    auto r2 = memory(script + wait(20) + solve(second) + wait(20) + "state\n", 4, seed);
    ASSERT_EQ(r2.status, 0) << r2.err;
    EXPECT_EQ(r2.count("scene", "Memory_View fade 0.7"), 2u);
    EXPECT_EQ(plays(r2, "effect_clap.mp3"), 2u);
    EXPECT_EQ(plays(r2, "Put_Image.mp3"), 1u + 2u);
    EXPECT_EQ(r2.state().at("Memory_Count"), 8);
}

// Balloons still on their way up (their sway and their rise both run).
size_t rising(const std::vector<NodeLine>& dump) {
    size_t n = 0;
    for (auto& b : balloonsOf(dump)) n += b.actions() == 2 ? 1 : 0;
    return n;
}

// The dump `framesBefore` frames before the first board change of a run of
// `script` followed by a long wait.
std::vector<NodeLine> dumpBeforeNextBoard(const std::string& script, int cards, int seed, int framesBefore,
                                          double* nextAt) {
    auto whole = memory(script + wait(25), cards, seed);
    EXPECT_EQ(whole.status, 0) << whole.err;
    *nextAt = timeOf(whole, "scene", "Memory_View fade 0.7");
    auto end = memory(script + "dump\n", cards, seed);
    long long endFrame = std::llround(end.dump().front().t * 60);
    long long nextFrame = std::llround(*nextAt * 60);
    auto r = memory(script + "wait " + std::to_string(static_cast<double>(nextFrame - framesBefore - endFrame) / 60.0) +
                        "\ndump\n",
                    cards, seed);
    EXPECT_EQ(r.status, 0) << r.err;
    auto dump = r.dump();
    EXPECT_FALSE(dump.empty());
    if (!dump.empty()) {
        EXPECT_EQ(dump.front().kind, "Memory_View");
        EXPECT_NEAR(dump.front().t, *nextAt - framesBefore * kFrame, 1e-3);
    }
    return dump;
}

// With no balloon popped, the board changes at the fifteenth arrival: one
// frame earlier, one balloon is still on its way.
TEST(MemoryGame, NextBoardOpensAtTheLastArrival) {
    const int seed = 21;
    std::string script = "wait 0.1\n" + solve(cardsOf(firstDump(4, seed)));
    auto justSolved = memory(script + "dump\n", 4, seed);
    EXPECT_EQ(rising(justSolved.dump()), 15u);
    double next = 0;
    auto before = dumpBeforeNextBoard(script, 4, seed, 1, &next);
    ASSERT_GT(next, 0);
    EXPECT_EQ(rising(before), 1u);
}

namespace {

// Balloons 1 to 8 start with their tops above the bottom edge for some
// seeds; the pop tests need all eight within reach.
struct Reach {
    int seed = 0;
    std::vector<std::pair<float, float>> taps;  // one point on each of balloons 1..8
};

Reach reachableBalloons(int cards) {
    for (int seed = 1; seed < 400; ++seed) {
        auto balloons = balloonsOf(firstDump(cards, seed));
        if (balloons.size() != 15) return {};
        Reach reach{seed, {}};
        for (size_t i = 0; i < 8; ++i) {
            Box b = boxOf(balloons[i]);
            if (b.maxY < 3) break;
            reach.taps.push_back({balloons[i].x(), std::min(2.f, b.maxY - 1)});
        }
        if (reach.taps.size() == 8) return reach;
    }
    return {};
}

// Pops balloons 1..gaps.size()+1, waiting gaps[i] between pop i and i+1.
std::string pops(const Reach& reach, const std::vector<double>& gaps) {
    std::string s;
    for (size_t i = 0; i <= gaps.size(); ++i) {
        s += tap(reach.taps[i].first, reach.taps[i].second);
        if (i < gaps.size()) s += wait(gaps[i]);
    }
    return s;
}

}  // namespace

// A pop counts at once and once more through GoNext 0.2 s later; pops less
// than 0.2 s apart share that call. The counter must pass 14.
TEST(MemoryBalloons, PopsOpenTheNextBoard) {
    Reach reach = reachableBalloons(4);
    ASSERT_EQ(reach.taps.size(), 8u) << "no seed puts balloons 1 to 8 within reach";
    struct Case {
        const char* what;
        std::vector<double> gaps;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"eight pops 0.3 s apart", {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, true},
        {"seven pops 0.3 s apart", {0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, false},
        {"eight pops, two of them 0.1 s apart", {0.1, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, true},
        {"eight pops, two twos 0.1 s apart", {0.1, 0.3, 0.1, 0.3, 0.3, 0.3, 0.3}, false},
        // The last pop's own call is the one that counts: 0.2 s after it, not after the one before.
        {"eight pops, the last two 0.1 s apart", {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.1}, true},
    };
    for (auto& c : cases) {
        auto r = memory("wait 0.1\n" + pops(reach, c.gaps) + wait(2) + "state\n", 4, reach.seed);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(plays(r, "btn.mp3"), c.gaps.size() + 1) << c.what;
        EXPECT_EQ(r.has("scene", "Memory_View fade 0.7"), c.opens) << c.what;
        EXPECT_EQ(r.state().at("Memory_Count"), c.opens ? 6 : 4) << c.what;
        if (c.opens) {
            double lastPop = r.find("sound", "play btn.mp3").back().t;
            EXPECT_NEAR(timeOf(r, "scene", "Memory_View fade 0.7") - lastPop, 0.2 + kFrame, 1e-3) << c.what;
        }
    }
}

TEST(MemoryBalloons, APoppedBalloonShrinksAndStopsSwaying) {
    Reach reach = reachableBalloons(4);
    ASSERT_EQ(reach.taps.size(), 8u);
    auto r = memory("wait 0.1\n" + tap(reach.taps[2].first, reach.taps[2].second) + wait(0.1) +
                        tap(reach.taps[2].first, reach.taps[2].second) + wait(0.3) + "dump\n",
                    4, reach.seed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(plays(r, "btn.mp3"), 1u) << "a popped balloon cannot be popped again";
    auto balloons = balloonsOf(r.dump());
    ASSERT_EQ(balloons.size(), 15u);
    EXPECT_EQ(balloons[2].tag(), 5);
    EXPECT_FLOAT_EQ(balloons[2].scaleX(), 0);
    EXPECT_EQ(balloons[2].actions(), 0);
    EXPECT_EQ(balloons[1].tag(), 0);
    EXPECT_EQ(balloons[1].actions(), 1);
}

// Balloons popped before the board is cleared still rise (invisibly) and
// count on arrival; one popped on its way up stops and never arrives.
TEST(MemoryBalloons, PoppedBalloonsCountTheirWay) {
    Reach reach = reachableBalloons(4);
    ASSERT_EQ(reach.taps.size(), 8u);
    auto cards = cardsOf(firstDump(4, reach.seed));
    // Popped before the board is cleared: 2 counted, so the 13th arrival opens the board.
    std::string before = "wait 0.1\n" + tap(reach.taps[0].first, reach.taps[0].second) + wait(0.5) + solve(cards);
    double next = 0;
    auto dump = dumpBeforeNextBoard(before, 4, reach.seed, 1, &next);
    ASSERT_GT(next, 0);
    auto balloons = balloonsOf(dump);
    size_t arrived = 0;
    for (size_t i = 0; i < balloons.size(); ++i) {
        bool popped = balloons[i].tag() == 5;
        bool stillRising = balloons[i].actions() == (popped ? 1 : 2);
        arrived += stillRising ? 0 : 1;
    }
    EXPECT_EQ(arrived, 12u);
    EXPECT_EQ(balloons[0].tag(), 5);

    // Popped on its way up: that balloon stops where it was hit.
    std::string solved = "wait 0.1\n" + solve(cards) + wait(5) + "dump\n";
    auto mid = memory(solved, 4, reach.seed);
    auto flying = balloonsOf(mid.dump());
    ASSERT_EQ(flying.size(), 15u);
    Box b = boxOf(flying[4]);
    ASSERT_GT(b.minY, 0) << "balloon 5 is on screen 5 s after the applause";
    std::string hit = solved + tap(b.midX(), b.midY());
    auto dumpHit = dumpBeforeNextBoard(hit, 4, reach.seed, 1, &next);
    ASSERT_GT(next, 0);
    auto after = balloonsOf(dumpHit);
    EXPECT_EQ(after[4].tag(), 5);
    EXPECT_LT(after[4].y(), 800) << "stopped, not arrived";
    size_t arrivedHit = 0;
    for (size_t i = 0; i < after.size(); ++i)
        if (i != 4 && after[i].actions() == 1) ++arrivedHit;
    EXPECT_EQ(arrivedHit, 12u) << "2 for the pop, then 13 arrivals of the other 14";
}

TEST(MemoryBoard, SixteenStaysSixteen) {
    Reach reach = reachableBalloons(16);
    ASSERT_EQ(reach.taps.size(), 8u);
    auto r = memory("wait 0.1\n" + pops(reach, std::vector<double>(7, 0.3)) + wait(1) + "state\ndump\n", 16, reach.seed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has("scene", "Memory_View fade 0.7"));
    EXPECT_EQ(r.state().at("Memory_Count"), 16);
    EXPECT_EQ(cardsOf(r.dump()).size(), 16u);
}

// Home button and back key both lead to the activity chooser, which deals 4 again.
TEST(MemoryBoard, TheActivityChooserStartsAtFourAgain) {
    if (!playroom::isScreenRegistered("Level_Screen")) GTEST_SKIP() << "the activity chooser is not in this build";
    struct Case {
        const char* what;
        std::string leave;
        std::string scene;
    };
    for (auto& c : std::vector<Case>{{"home button", tap(60, 710) + wait(1.5), "Level_Screen fade 0.7"},
                                     {"back key", "key back\n" + wait(0.1), "Level_Screen cut"}}) {
        auto home = memory("wait 0.1\n" + c.leave + "state\n", 10, 1);
        ASSERT_EQ(home.status, 0) << home.err;
        EXPECT_EQ(home.scenes(), std::vector<std::string>{c.scene}) << c.what;
        EXPECT_EQ(home.state().at("Memory_Count"), 4) << c.what;
    }
}
