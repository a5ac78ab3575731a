// A missing or broken packaged file: the game goes on with an empty picture,
// no particles, a label-less screen or silence, and one log line names the
// file. Each case breaks one file in a copy of the assets and drives the real
// binary to the screen that uses it; the back key then proves the game goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/reliability/ReliabilityTest.h"

using testsupport::Breakage;
using Kind = Breakage::Kind;

namespace {

struct BrokenCase {
    const char* name;
    Breakage breakage;
    std::vector<std::string> args;  // --start/--set
    const char* script;             // reaches the use of the file
    const char* reason;             // what the log line says about it
    const char* after;              // the screen the back key leads to afterwards (the game goes on)
};

const char* const kGarbage = "this is not what the name promises\n";

std::vector<BrokenCase> brokenCases() {
    return {
        {"MissingPicture", {"Jigsaw_Main_3.png", Kind::Remove}, {"--set", "sublevel=3", "--start", "Puzzle"},
         "wait 2\ndrag 100 400 500 400\n", "missing", "Jigsaw_Screen"},
        // The header is whole, so the sprite has its size; drawing finds the rest gone.
        {"TruncatedPicture", {"Coloring_Images_2.png", Kind::Truncate, 0.5}, {"--set", "sublevel=2", "--start", "Draw_Page"},
         "wait 0.5\nscreenshot SHOT\ndrag 500 300 600 400\n", "picture cannot be decoded", "Color_Level"},
        {"PictureCutInItsHeader", {"Music_Thumb_1.png", Kind::Truncate, 0, 20}, {"--set", "sublevel=1", "--start", "Music_Level"},
         "wait 1\nscreenshot SHOT\n", "not a picture", "Level_Screen"},
        {"PictureOfGarbage", {"Shape_Btn_3.png", Kind::Replace, 0, -1, kGarbage}, {"--start", "Computer", "--set", "Computer_Level=2"},
         "wait 1\ntap 512 384\n", "not a picture", "Level_Screen"},
        {"MissingSound", {"Button_Clik.mp3", Kind::Remove}, {"--start", "Hexa_Level"}, "wait 1\n", "missing", "Level_Screen"},
#ifdef PLAYROOM_HAVE_DESKTOP
        {"TruncatedSound", {"Button_Clik.mp3", Kind::Truncate, 0.5}, {"--decode-sounds", "--start", "Hexa_Level"}, "wait 1\n",
         "sound cannot be decoded: the file is cut short", "Level_Screen"},
        {"SoundOfGarbage", {"Button_Clik.mp3", Kind::Replace, 0, -1, kGarbage}, {"--decode-sounds", "--start", "Jigsaw_Screen"},
         "wait 1\n", "sound cannot be decoded", "Level_Screen"},
#endif
        {"MalformedParticleDescription",
         {"changedone.plist", Kind::Replace, 0, -1, "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key><real>4"},
         {"--set", "sublevel=4", "--start", "Magic_Draw"}, "wait 0.5\ndrag 300 500 700 520 12\ndrag 700 450 300 430 12\n",
         "not a usable particle description", "Magic_Level"},
        {"TruncatedParticleDescription", {"changedone.plist", Kind::Truncate, 0.4}, {"--set", "sublevel=4", "--start", "Magic_Draw"},
         "wait 0.5\ndrag 300 500 700 520 12\n", "not a usable particle description", "Magic_Level"},
        {"MissingParticleDescription", {"changedone.plist", Kind::Remove}, {"--set", "sublevel=4", "--start", "Magic_Draw"},
         "wait 0.5\ndrag 300 500 700 520 12\n", "missing", "Magic_Level"},
        {"TruncatedFont", {"MyFont_1.TTF", Kind::Truncate, 0, 1000}, {"--set", "Computer_Level=2", "--start", "Spelling_View"},
         "wait 1\ntap 512 384\n", "not a TrueType font", "Level_Screen"},
        {"MissingFont", {"MyFont_1.TTF", Kind::Remove}, {"--set", "Computer_Level=2", "--start", "Spelling_View"},
         "wait 1\n", "missing", "Level_Screen"},
    };
}

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenAsset : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAsset, OneLogLineNamesTheFileAndTheGameGoesOn) {
    const BrokenCase& c = GetParam();
    testsupport::BrokenAssets assets({c.breakage});
    std::string script = c.script;
    std::string shot = assets.dir() + "-shot.png";
    if (auto at = script.find("SHOT"); at != std::string::npos) script.replace(at, 4, shot);
    script += "wait 0.5\nkey back\nwait 0.5\n";
    std::vector<std::string> args = {"--assets", assets.dir()};
    args.insert(args.end(), c.args.begin(), c.args.end());

    testsupport::RunResult r = testsupport::run(script, args);
    std::remove(shot.c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = reliability::logLinesNaming(r, c.breakage.file);
    ASSERT_EQ(lines.size(), 1u) << "log lines naming " << c.breakage.file << ":\n" << r.out.substr(0, 4000);
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    // The screen was built and left as usual.
    auto scenes = r.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), std::string(c.after) + " cut") << "the back key did not lead on: " << scenes.back();
}

INSTANTIATE_TEST_SUITE_P(Reliability, BrokenAsset, ::testing::ValuesIn(brokenCases()),
                         [](const ::testing::TestParamInfo<BrokenCase>& i) { return std::string(i.param.name); });

// A picture number no chooser can set: the screen still opens, each file it
// cannot find is logged once, and the back key leads to its chooser. The
// hexagon puzzle keeps the number inside its table and so shows a real picture.
struct OutOfRangeCase {
    const char* screen;
    int picture;
    std::vector<std::string> missing;  // files the screen must name as missing
    const char* chooser;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os) { *os << c.screen << " " << c.picture; }

class PictureNumberOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(PictureNumberOutOfRange, ScreenOpensWithEmptyPicturesAndOneLineEach) {
    const OutOfRangeCase& c = GetParam();
    std::string dataDir = testsupport::tempDir();
    testsupport::RunResult r = testsupport::run(
        "wait 1.5\ndrag 300 500 700 500\ntap 512 384\nfinger 1 down 200 200\nfinger 1 up 200 200\nwait 1\nkey back\nwait 0.5\n",
        {"--data-dir", dataDir, "--set", "sublevel=" + std::to_string(c.picture), "--start", c.screen});
    testsupport::removeTree(dataDir);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& f : c.missing) {
        auto lines = reliability::logLinesNaming(r, f);
        ASSERT_EQ(lines.size(), 1u) << f;
        EXPECT_NE(lines[0].find("missing"), std::string::npos) << lines[0];
    }
    // No file is reported twice, whatever else is missing.
    auto broken = r.find("log", "asset ");
    for (size_t i = 0; i < broken.size(); ++i)
        for (size_t j = i + 1; j < broken.size(); ++j) EXPECT_NE(broken[i].details, broken[j].details);
    if (c.missing.empty()) {
        EXPECT_TRUE(broken.empty()) << broken.front().details;
    }
    auto scenes = r.scenes();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2], std::string(c.screen) + " cut");
    EXPECT_EQ(scenes.back(), std::string(c.chooser) + " cut");
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, PictureNumberOutOfRange,
    ::testing::Values(OutOfRangeCase{"Puzzle", 11, {"Jigsaw_Main_11.png", "Jig_Puzz_11_1.png", "Jig_Puzz_11_6.png"}, "Jigsaw_Screen"},
                      OutOfRangeCase{"Puzzle", 0, {"Jigsaw_Main_0.png", "Jig_Puzz_0_1.png"}, "Jigsaw_Screen"},
                      OutOfRangeCase{"hexa_Puzzle", 11, {}, "Hexa_Level"},
                      OutOfRangeCase{"hexa_Puzzle", 0, {}, "Hexa_Level"},
                      OutOfRangeCase{"Draw_Page", 11, {"Coloring_Images_11.png"}, "Color_Level"},
                      OutOfRangeCase{"Draw_Page", -1, {"Coloring_Images_-1.png"}, "Color_Level"},
                      OutOfRangeCase{"Magic_Draw", 11, {"Jigsaw_Main_11.png", "Magic_11.png"}, "Magic_Level"},
                      OutOfRangeCase{"Magic_Draw", 0, {"Jigsaw_Main_0.png", "Magic_0.png"}, "Magic_Level"}),
    [](const ::testing::TestParamInfo<OutOfRangeCase>& i) {
        return std::string(i.param.screen) + "_" + (i.param.picture < 0 ? "minus" + std::to_string(-i.param.picture)
                                                                         : std::to_string(i.param.picture));
    });

}  // namespace

namespace {

// The title's play button is the only way on from the title (its back key
// asks to leave the game): a broken picture must never strand a child there.
struct PlayButtonCase {
    const char* name;
    std::vector<Breakage> breakage;
    float x, y;       // where the child taps
    bool leadsOn;
};

class TitleWithBrokenPlayButton : public ::testing::TestWithParam<PlayButtonCase> {};

void PrintTo(const PlayButtonCase& c, std::ostream* os) { *os << c.name; }

TEST_P(TitleWithBrokenPlayButton, StillLeadsToTheChooser) {
    const PlayButtonCase& c = GetParam();
    testsupport::BrokenAssets assets(c.breakage);
    char tap[64];
    std::snprintf(tap, sizeof tap, "tap %.0f %.0f\n", static_cast<double>(c.x), static_cast<double>(c.y));
    testsupport::RunResult r =
        testsupport::run(std::string("wait 1\n") + tap + "wait 1.5\n", {"--assets", assets.dir(), "--start", "Start_Screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.has("scene", "Level_Screen fade 0.7"), c.leadsOn);
    // (A picture cut short is found out only when drawn, which this run never does.)
    if (!c.breakage.empty() && c.breakage[0].kind != Kind::Truncate) {
        EXPECT_EQ(reliability::logLinesNaming(r, "Play_Butn.png").size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, TitleWithBrokenPlayButton,
    ::testing::Values(
        // Nothing to see or aim at: a tap anywhere leads on.
        PlayButtonCase{"MissingTapAnywhere", {{"Play_Butn.png", Kind::Remove}}, 900, 700, true},
        PlayButtonCase{"MissingTapWhereItWas", {{"Play_Butn.png", Kind::Remove}}, 332, 284, true},
        PlayButtonCase{"GarbageTapAnywhere", {{"Play_Butn.png", Kind::Replace, 0, -1, kGarbage}}, 100, 100, true},
        // Its header is whole: the button keeps its size and its place stays tappable, as when it is drawn.
        PlayButtonCase{"CutShortTapOnIt", {{"Play_Butn.png", Kind::Truncate, 0.5}}, 332, 284, true},
        PlayButtonCase{"CutShortTapElsewhere", {{"Play_Butn.png", Kind::Truncate, 0.5}}, 900, 700, false},
        PlayButtonCase{"WholeTapElsewhere", {}, 900, 700, false},
        PlayButtonCase{"WholeTapOnIt", {}, 332, 284, true}),
    [](const ::testing::TestParamInfo<PlayButtonCase>& i) { return std::string(i.param.name); });

}  // namespace
