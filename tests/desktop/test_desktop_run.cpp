// The real binary as the desktop game (no --headless): SDL's offscreen video
// driver gives it a GL ES context without a display, and SDL's file audio
// driver records what the mixer played.
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/desktop/Paths.h"
#include "tests/support/Files.h"
#include "tests/support/Playroom.h"

// Starts the built game as a child process and judges it from outside, by its exit status, log,
// standard streams and peak memory. The tests go through one helper, which builds the arguments
// and environment, spawns the game, polls its log for an awaited line, stops it if it is still
// running and hands back what it left behind. Runs that share a directory also share the log and
// stream files, so these are removed or truncated before the next start. The tests then search the
// returned text for expected phrases, mostly without regard to their order.
extern char** environ;

namespace {

// What one run left behind. If the spawn itself fails, the defaults are returned: status -1, which
// no real exit code can equal, and empty texts.
struct GameRun {
    int status = -1;  // exit code, or 128 + signal
    // Linux reports this figure in kilobytes, which the memory limit further down relies on.
    long maxRssKb = 0;  // peak resident size
    std::string log;    // the log file in the state directory
    std::string err, out;
};

// Starts the game with extra environment and its state directory in `dir`,
// waits until its log holds `until` (or the time runs out), then asks it to
// end as a desktop would (SIGTERM).
GameRun runDesktop(const std::vector<std::string>& args, std::vector<std::string> env, const std::string& until,
               const std::string& dir, double seconds = 20) {
    // Must agree with the XDG_STATE_HOME set below: the game is expected to add
    // playroom/playroom.log under it.
    const std::string logPath = dir + "/state/playroom/playroom.log";
    // A log left by an earlier run in the same directory would already hold `until` and end the
    // wait at once.
    std::remove(logPath.c_str());
    env.push_back("XDG_STATE_HOME=" + dir + "/state");
    std::vector<std::string> argv{PLAYROOM_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of `argv`, so it must not change or go away before the
    // spawn.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // The given variables replace the inherited ones of the same name.
    std::vector<std::string> envs = env;
    // posix_spawn takes a complete environment, so PATH, HOME and the like have to be carried over
    // by hand.
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        std::string name = v.substr(0, v.find('='));
        // Comparing with the "=" included keeps names apart that merely begin alike: a given
        // PATH=/a drops the inherited PATH but leaves PATH_EXTRA alone.
        if (std::none_of(env.begin(), env.end(), [&](const std::string& x) { return x.compare(0, name.size() + 1, name + "=") == 0; }))
            envs.push_back(v);
    }
    // Collected only after `envs` has stopped growing, since a push_back may move the strings and
    // leave earlier pointers dangling.
    std::vector<char*> cenv;
    for (auto& e : envs) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child opens both files before the program starts. O_TRUNC clears the output of a
    // previous run, so a loop of cases in one directory sees just its own messages.
    posix_spawn_file_actions_addopen(&fa, 2, (dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, (dir + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&fa);
    GameRun r;
    if (rc != 0) return r;
    // The steady clock keeps the time limit right even if the system time is changed during a run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    bool exited = false;
    rusage use{};
    // Two ways out before the deadline: the game has ended by itself, or the awaited line has
    // appeared. With an empty `until` just the first applies, which suits command lines that print
    // something and exit.
    while (std::chrono::steady_clock::now() < deadline) {
        // A successful wait reaps the child, so `exited` must be remembered: its pid may then
        // belong to another process and must be neither signalled nor waited for again.
        if (::wait4(pid, &status, WNOHANG, &use) == pid) {
            exited = true;
            break;
        }
        if (!until.empty() && testsupport::readFile(logPath).find(until) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Should the game end just before the signal, it stays unreaped until the second wait, so the
    // pid is still its own and the true exit code is collected.
    if (!exited) {
        ::kill(pid, SIGTERM);
        ::wait4(pid, &status, 0, &use);
    }
    // A game that handles SIGTERM and returns normally gives 0, while one killed by it gives 128 +
    // 15 = 143. Expecting 0 therefore proves an orderly end.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.maxRssKb = use.ru_maxrss;
    // Read after the child is reaped, so that its last lines, written while shutting down, are
    // included.
    r.log = testsupport::readFile(logPath);
    r.err = testsupport::readFile(dir + "/stderr.txt");
    r.out = testsupport::readFile(dir + "/stdout.txt");
    return r;
}

const std::vector<std::string> kOffscreen = testsupport::withLeakCheck({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk"});

TEST(DesktopRun, TheWindowedGameLaunchesPlaysAndEndsCleanly) {
    std::string dir = testsupport::tempDir();
    std::string audio = dir + "/audio.raw";
    // Two levels are missing here, so the game has to create the parent as well.
    std::string data = dir + "/new/data";  // made on first use
    std::vector<std::string> env = kOffscreen;
    env.push_back("SDL_DISKAUDIOFILE=" + audio);
    GameRun r = runDesktop({"--assets", testsupport::assetDir(), "--data-dir", data, "--size", "1280x720"}, env,
                       "scene Start_Screen", dir);
    EXPECT_EQ(r.status, 0) << "SIGTERM ends the game like closing its window\n" << r.log;
    EXPECT_EQ(r.err, "") << "a normal run is quiet on the terminal (SDL's own messages go to the log)";
    EXPECT_NE(r.log.find("sdl You are using the SDL disk i/o audio driver"), std::string::npos) << r.log;
    for (const char* line : {"0.000 log main\n", "0.000 log 1280.000000 , 720.000000\n", "log desktop: window 1280x720",
                             "log desktop: audio disk, 44100 Hz", "scene Splash_Screen cut\n", "log desktop: first frame",
                             "sound play Velmira_Game.mp3 #1\n", "scene Start_Screen"})
        EXPECT_NE(r.log.find(line), std::string::npos) << line << "\n" << r.log;
    EXPECT_TRUE(playroom::desktop::isDirectory(data));

    // The splash screen's tune went through the mixer to the audio output.
    std::string raw = testsupport::readFile(audio);
    std::remove(audio.c_str());
    // 44100 frames of 8 bytes, two 4-byte floats each, make 352800 bytes for one second.
    ASSERT_GT(raw.size(), 44100u * 8) << "at least a second of output";
    // The division drops an incomplete last sample, and the copy below takes whole floats only.
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << "the output is silent";
    // Full scale for float samples is 1, so a higher peak would mean clipping.
    EXPECT_LE(peak, 1.f);
}

// SDL has no driver of the given name, so opening the audio fails on machines with and without
// sound hardware.
TEST(DesktopRun, WithoutAnAudioDeviceTheGameRunsSilentlyAndSaysSoOnce) {
    std::string dir = testsupport::tempDir();
    std::vector<std::string> env = testsupport::withLeakCheck({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=none-such"});
    GameRun r = runDesktop({"--assets", testsupport::assetDir(), "--data-dir", dir}, env, "log desktop: first frame",
                       dir);
    EXPECT_EQ(r.status, 0) << r.log;
    const std::string says = "log desktop: no audio device, the game runs silently";
    size_t first = r.log.find(says);
    ASSERT_NE(first, std::string::npos) << r.log;
    // The search resumes behind the first hit, and for a shorter phrase, so a repeat in other
    // words would be found too.
    EXPECT_EQ(r.log.find("no audio device", first + says.size()), std::string::npos) << "said once";
    EXPECT_NE(r.log.find("sound play Velmira_Game.mp3 #1"), std::string::npos) << "the trace goes on";
    // A fault reaches the terminal as well, once, and nothing else does.
    EXPECT_EQ(r.err.rfind("playroom: desktop: no audio device, the game runs silently (", 0), 0u) << r.err;
    // Together with the prefix check above, one newline means that a single line was printed.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(DesktopRun, ADataDirectoryThatCannotBeMadeLeavesTheGamePlayable) {
    std::string dir = testsupport::tempDir();
    // A directory cannot be made beneath a regular file, whatever the user's rights, so this fails
    // for root too.
    std::string file = dir + "/plain-file";
    std::ofstream(file) << "x";
    GameRun r = runDesktop({"--assets", testsupport::assetDir(), "--data-dir", file + "/sub"}, kOffscreen,
                           "scene Start_Screen", dir);
    EXPECT_EQ(r.status, 0) << r.log;
    const std::string says = "log desktop: cannot use the data directory " + file + "/sub";
    size_t at = r.log.find(says);
    ASSERT_NE(at, std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("cannot use the data directory", at + says.size()), std::string::npos) << "said once";
    EXPECT_NE(r.log.find("paintings are kept only until the game closes, in /"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("scene Start_Screen"), std::string::npos);
}

TEST(DesktopRun, APictureDeclaringSixteenThousandSquaredIsRefusedAndTheGameStaysSmall) {
    // The windowed game once grew to 17.8 GB on such a 1 MB file.
    testsupport::BrokenAssets assets({{"Velmira_Bg.png", testsupport::Breakage::Kind::Replace, 0, -1,
                                       testsupport::blankPng(16000, 16000)}});
    std::string dir = testsupport::tempDir();
    std::vector<std::string> env = kOffscreen;
    env.push_back("SDL_DISKAUDIOFILE=" + dir + "/audio.raw");
    GameRun r = runDesktop({"--assets", assets.dir(), "--data-dir", dir}, env, "scene Start_Screen", dir, 30);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("log asset Velmira_Bg.png: picture too large (16000 x 16000"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("scene Start_Screen"), std::string::npos) << "the game goes on\n" << r.log;
    EXPECT_LT(r.maxRssKb, 400L * 1024) << "peak resident size " << r.maxRssKb / 1024 << " MB";
    RecordProperty("max_rss_kb", std::to_string(r.maxRssKb));
    std::printf("desktop game with a 16000 x 16000 picture: peak resident size %.1f MB\n",
                static_cast<double>(r.maxRssKb) / 1024.0);
    testsupport::removeTree(dir);
}

// Status 2 stands for a command line that cannot be understood, 1 for a valid one whose directory
// is missing. The seed's upper bound is 2^64 - 1.
TEST(DesktopRun, BadCommandLinesAndMissingDirectoriesAreReported) {
    std::string dir = testsupport::tempDir();
    std::string file = dir + "/plain-file";
    std::ofstream(file) << "x";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--frobnicate"}, 2, "unknown option --frobnicate\nusage: playroom "},
        {{"--size", "big"}, 2, "--size wants WxH"},
        {{"--size", "1024x768junk"}, 2, "--size wants WxH"},
        {{"--seed", "-1"}, 2, "--seed wants a whole number from 0 to 18446744073709551615"},
        {{"--seed", ""}, 2, "--seed wants a whole number"},
        {{"--assets", dir + "/none"}, 1, "asset directory not found"},
    };
    for (const Case& c : cases) {
        // No log line is awaited, as the game should give up by itself. If it started instead,
        // SIGTERM would end it after 20 seconds and the status would not match.
        GameRun r = runDesktop(c.args, kOffscreen, "", dir, 20);
        EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "errors go to stderr";
    }
}

TEST(DesktopRun, HelpAndVersionGoToStdoutAndSucceed) {
    std::string dir = testsupport::tempDir();
    struct Case {
        std::vector<std::string> args;
        // Phrases that must all occur in the output, in whatever order.
        std::vector<const char*> says;
    } cases[] = {
        {{"--help"}, {"usage: playroom [--assets DIR]", "usage: playroom --headless", "--verbose", "F11", "Escape",
                      "Pictures", ".local/state/playroom/", "XDG_STATE_HOME", "playroom(6)"}},
        {{"-h"}, {"usage: playroom [--assets DIR]"}},
        // Wherever it stands, and before anything else is checked.
        {{"--size", "big", "--help"}, {"usage: playroom [--assets DIR]"}},
        {{"--headless", "--help"}, {"usage: playroom --headless"}},
        {{"--version"}, {"playroom " PLAYROOM_VERSION "\n"}},
    };
    for (const Case& c : cases) {
        GameRun r = runDesktop(c.args, kOffscreen, "", dir, 20);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
        for (const char* s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
    }
}

TEST(DesktopRun, VerboseAlsoPrintsTheLogOnStderr) {
    std::string dir = testsupport::tempDir();
    const std::vector<std::string> args = {"--assets", testsupport::assetDir(), "--data-dir", dir};
    struct Case {
        const char* name;
        std::vector<std::string> args, env;
        // Whether the log is expected on stderr. The last case shows that the variable's value
        // counts, not its mere presence.
        bool printed;
    } cases[] = {
        {"--verbose", {"--verbose"}, {}, true},
        {"PLAYROOM_VERBOSE=1", {}, {"PLAYROOM_VERBOSE=1"}, true},
        {"PLAYROOM_VERBOSE=0", {}, {"PLAYROOM_VERBOSE=0"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> a = args, env = kOffscreen;
        a.insert(a.end(), c.args.begin(), c.args.end());
        env.insert(env.end(), c.env.begin(), c.env.end());
        // The recorded sound is not looked at here, so it is thrown away.
        env.push_back("SDL_DISKAUDIOFILE=/dev/null");
        GameRun r = runDesktop(a, env, "scene Start_Screen", dir);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_NE(r.log.find("0.000 scene Splash_Screen cut\n"), std::string::npos) << c.name << "\n" << r.log;
        // Comparing two booleans checks presence and absence with one line, while the log file
        // must hold the entry in either case.
        EXPECT_EQ(r.err.find("0.000 scene Splash_Screen cut\n") != std::string::npos, c.printed) << c.name << "\n"
                                                                                                 << r.err;
    }
}

TEST(DesktopRun, AboutOpensThePageForParentsAndNothingElse) {
    std::string dir = testsupport::tempDir();
    // A stand-in for the desktop's opener that notes what it was asked to open.
    std::string bin = dir + "/bin";
    std::string error;
    ASSERT_TRUE(playroom::desktop::makeDirectories(bin, error)) << error;
    {
        // The inner scope closes the file before the game runs: the script must be flushed, and
        // Linux refuses to execute a file still open for writing.
        std::ofstream f(bin + "/xdg-open");
        f << "#!/bin/sh\necho \"$@\" > " << dir << "/opened.txt\n";
    }
    // A newly written file has no execute permission, without which the search through PATH would
    // pass it over.
    ASSERT_EQ(::chmod((bin + "/xdg-open").c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = kOffscreen;
    // Put in front, the script is found before an installed opener. The fallback covers an unset
    // PATH.
    env.push_back("PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin"));
    GameRun r = runDesktop({"--about"}, env, "", dir, 20);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string opened = testsupport::readFile(dir + "/opened.txt");
    EXPECT_NE(opened.find("/share/playroom/about.html"), std::string::npos) << opened;
    // Cuts off the newline added by echo. With empty text the length wraps round to the largest
    // value, substr returns an empty string, and the check fails without a crash.
    EXPECT_TRUE(playroom::desktop::isFile(opened.substr(0, opened.size() - 1))) << opened;
    EXPECT_FALSE(playroom::desktop::isFile(dir + "/state/playroom/playroom.log")) << "the game did not start";

    // An opener that fails is said so.
    {
        // Rewriting the existing file keeps its execute permission, so no second chmod is needed.
        std::ofstream f(bin + "/xdg-open");
        f << "#!/bin/sh\nexit 3\n";
    }
    r = runDesktop({"--about"}, env, "", dir, 20);
    // The opener's own 3 is not passed on; the game reports its general failure status.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("could not show"), std::string::npos) << r.err;
}

}  // namespace
