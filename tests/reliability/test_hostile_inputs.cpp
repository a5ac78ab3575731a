// Hostile inputs and their harmless neighbours: a packaged file that is a
// huge picture, a device, a pipe, a directory or far too large; a script that
// is no regular file; a screenshot aimed at a link, a directory or a device;
// numbers on the command line that are not quite numbers. Each run ends (a
// watchdog turns a hang into a failure), exits or logs cleanly, and stays
// within a memory bound measured as the peak resident size.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/reliability/ReliabilityTest.h"

using testsupport::Breakage;
using Kind = Breakage::Kind;

namespace {

constexpr long kMaxRssKb = 400 * 1024;

struct HostileCase {
    const char* name;
    std::vector<Breakage> assets;   // changes to a copy of the packaged folder
    std::vector<std::string> args;  // DIR stands for a fresh folder, SCRIPT for the script file
    std::string script;             // SHOT stands for a screenshot path in DIR
    int status;
    const char* says;               // in the log line naming the broken file, else on stderr
    const char* stdinPath = "/dev/null";
    long maxRssKb = kMaxRssKb;
};

// The title's background, first drawn by the loading screen.
const char* const kBg = "Velmira_Bg.png";
const char* const kTitle = "wait 3\nscreenshot SHOT\ntap 332 284\nwait 1.5\n";

// Pictures are made when a case runs, not when the table is built.
std::string blank(uint32_t w, uint32_t h) { return "BLANK " + std::to_string(w) + " " + std::to_string(h); }

std::vector<HostileCase> hostileCases() {
    return {
        // Pictures: refused from the header, the game goes on to the chooser.
        {"Picture16000Squared", {{kBg, Kind::Replace, 0, -1, blank(16000, 16000)}}, {}, kTitle, 0, "picture too large (16000 x 16000"},
        {"PictureOneWiderThanTheLimit", {{kBg, Kind::Replace, 0, -1, blank(4097, 8)}}, {}, kTitle, 0,
         "picture too large (4097 x 8"},
        // A real 64 MB picture: decoded, uploaded and drawn, so its bound is wider.
        {"PictureAtTheLimitIsDrawn", {{kBg, Kind::Replace, 0, -1, blank(4096, 4096)}}, {}, kTitle, 0, "", "/dev/null",
         640 * 1024},
        {"PictureLinkedToDevZero", {{kBg, Kind::LinkTo, 0, -1, "/dev/zero"}}, {}, kTitle, 0, "not a regular file"},
        {"PictureIsAPipe", {{kBg, Kind::Pipe}}, {}, kTitle, 0, "not a regular file"},
        {"PictureIsADirectory", {{kBg, Kind::Directory}}, {}, kTitle, 0, "a directory"},
        {"PictureOverTheFileLimit", {{kBg, Kind::Sparse, 0, 40L << 20}}, {}, kTitle, 0, "too large for a picture"},
        // Other kinds of file, each where a screen uses it.
#ifdef PLAYROOM_HAVE_DESKTOP
        {"SoundLinkedToDevZero", {{"Button_Clik.mp3", Kind::LinkTo, 0, -1, "/dev/zero"}},
         {"--decode-sounds", "--start", "Hexa_Level"}, "wait 1\nkey back\nwait 0.5\n", 0, "not a regular file"},
#endif
        {"FontLinkedToDevZero", {{"MyFont_1.TTF", Kind::LinkTo, 0, -1, "/dev/zero"}},
         {"--set", "Computer_Level=2", "--start", "Spelling_View"}, "wait 1\ntap 512 384\nkey back\nwait 0.5\n", 0,
         "not a regular file"},
        {"ParticlesLinkedToDevZero", {{"changedone.plist", Kind::LinkTo, 0, -1, "/dev/zero"}},
         {"--set", "sublevel=4", "--start", "Magic_Draw"}, "wait 0.5\ndrag 300 500 700 520 12\nkey back\nwait 0.5\n", 0,
         "not a regular file"},
        {"ParticlesOverTheFileLimit", {{"changedone.plist", Kind::Sparse, 0, 2L << 20}},
         {"--set", "sublevel=4", "--start", "Magic_Draw"}, "wait 0.5\ndrag 300 500 700 520 12\nkey back\nwait 0.5\n", 0,
         "too large for a particle description"},
        // Scripts.
        {"ScriptDevZero", {}, {"--script", "/dev/zero"}, "", 2, "cannot read script /dev/zero: not a regular file"},
        {"ScriptDirectory", {}, {"--script", "DIR"}, "", 2, "a directory, not a file"},
        {"ScriptPipe", {}, {"--script", "DIR/pipe"}, "", 2, "not a regular file"},
        {"ScriptOverTheLimit", {}, {"--script", "DIR/huge"}, "", 2, "too large for a script"},
        {"ScriptMissing", {}, {"--script", "DIR/none"}, "", 2, "missing"},
        {"EndlessScriptOnStandardInput", {}, {"--script", "-"}, "", 2, "too long", "/dev/zero"},
        {"ScriptOnStandardInput", {}, {"--script", "-"}, "", 0, "", "SCRIPT"},
        // Screenshots only ever replace a regular file.
        {"ScreenshotThroughALink", {}, {}, "wait 0.1\nscreenshot DIR/link.png\n", 2,
         "line 2: screenshot refused: DIR/link.png is a symbolic link, not a regular file"},
        {"ScreenshotOverADirectory", {}, {}, "wait 0.1\nscreenshot DIR\n", 2, "is a directory, not a regular file"},
        {"ScreenshotOverADevice", {}, {}, "wait 0.1\nscreenshot /dev/null\n", 2,
         "screenshot refused: /dev/null is a device"},
        {"ScreenshotOverAnOldShot", {}, {}, "wait 0.1\nscreenshot DIR/victim\n", 0, ""},
        // Numbers: the whole text, within range.
        {"SizeWithJunk", {}, {"--size", "1024x768junk"}, "", 2, "--size wants WxH"},
        {"SizeTooLarge", {}, {"--size", "8193x600"}, "", 2, "--size wants WxH, each from 1 to 8192"},
        {"SizeAtTheLimit", {}, {"--size", "8192x64"}, "wait 0.1\n", 0, ""},
        {"SeedEmpty", {}, {"--seed", ""}, "", 2, "--seed wants a whole number"},
        {"SeedNegative", {}, {"--seed", "-1"}, "", 2, "--seed wants a whole number from 0 to 18446744073709551615"},
        {"SeedOf23Digits", {}, {"--seed", "12345678901234567890123"}, "", 2, "--seed wants a whole number"},
        {"SeedLargest", {}, {"--seed", "18446744073709551615"}, "wait 0.1\n", 0, ""},
        {"SetBeyondAnInt", {}, {"--set", "sublevel=99999999999"}, "", 2, "VALUE a whole number from -2147483648"},
        {"SetWithJunk", {}, {"--set", "sublevel=3x"}, "", 2, "--set wants NAME=VALUE"},
        {"SetSmallestInt", {}, {"--set", "sublevel=-2147483648"}, "wait 0.1\n", 0, ""},
        {"MonkeyWithJunk", {}, {"--monkey", "10k"}, "", 2, "--monkey wants a number of events"},
    };
}

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

std::string expand(std::string s, const std::string& dir) {
    for (auto at = s.find("DIR"); at != std::string::npos; at = s.find("DIR", at + dir.size())) s.replace(at, 3, dir);
    return s;
}

TEST_P(HostileInput, EndsCleanlyWithinBoundsAndSaysWhy) {
    const HostileCase& c = GetParam();
    std::vector<Breakage> changes = c.assets;
    for (Breakage& b : changes) {
        unsigned w = 0, h = 0;
        if (std::sscanf(b.content.c_str(), "BLANK %u %u", &w, &h) == 2) b.content = testsupport::blankPng(w, h);
    }
    testsupport::BrokenAssets assets(changes);
    std::string dir = testsupport::tempDir();
    std::string victim = dir + "/victim";
    std::ofstream(victim) << "keep me";
    ASSERT_EQ(::symlink(victim.c_str(), (dir + "/link.png").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);
    std::ofstream(dir + "/huge").close();
    ASSERT_EQ(::truncate((dir + "/huge").c_str(), 5L << 20), 0);
    std::string script = c.script;
    if (auto at = script.find("SHOT"); at != std::string::npos) script.replace(at, 4, dir + "/shot.png");
    script = expand(script, dir);
    std::string scriptPath = dir + "/script.txt";
    std::ofstream(scriptPath) << script;

    std::vector<std::string> args = {"--assets", assets.dir(), "--data-dir", dir};
    bool givesScript = false;
    for (const std::string& a : c.args) {
        args.push_back(expand(a, dir));
        givesScript = givesScript || a == "--script";
    }
    if (!givesScript) args.insert(args.end(), {"--script", scriptPath});
    std::string in = std::string(c.stdinPath) == "SCRIPT" ? scriptPath : c.stdinPath;

    reliability::MeasuredRun r = reliability::runMeasured(args, in, 120);
    ASSERT_FALSE(r.timedOut) << "still running after 120 s";
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_LT(r.maxRssKb, c.maxRssKb) << "peak resident size " << r.maxRssKb / 1024 << " MB";
    RecordProperty("max_rss_kb", std::to_string(r.maxRssKb));
    testsupport::RunResult trace;
    {
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            auto s1 = line.find(' '), s2 = line.find(' ', s1 + 1);
            if (s1 == std::string::npos || s2 == std::string::npos) continue;
            trace.lines.push_back({0, line.substr(s1 + 1, s2 - s1 - 1), line.substr(s2 + 1)});
        }
    }
    std::string says = expand(c.says, dir);
    if (!c.assets.empty()) {
        // One log line names the file and says what was wrong with it; the game went on.
        auto named = reliability::logLinesNaming(trace, c.assets[0].file);
        if (says.empty()) {
            EXPECT_TRUE(named.empty()) << named.front();
        } else {
            ASSERT_EQ(named.size(), 1u) << r.out.substr(0, 3000);
            EXPECT_NE(named[0].find(says), std::string::npos) << named[0];
        }
        EXPECT_GE(trace.scenes().size(), 3u) << "the game went on to another screen\n" << r.out.substr(0, 3000);
    } else if (!says.empty()) {
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.status == 2 ? 1 : 0) << "one clear line\n" << r.err;
    }
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    // Nothing written through the link; only a regular file is ever replaced.
    if (std::string(c.name) == "ScreenshotOverAnOldShot") EXPECT_EQ(testsupport::readFile(victim).substr(1, 3), "PNG");
    else EXPECT_EQ(testsupport::readFile(victim), "keep me");
    struct stat st {};
    EXPECT_EQ(::lstat((dir + "/link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    testsupport::removeTree(dir);
}

INSTANTIATE_TEST_SUITE_P(Reliability, HostileInput, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

}  // namespace
