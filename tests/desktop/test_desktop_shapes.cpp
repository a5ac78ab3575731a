// The desktop window on a 1366 x 768 laptop screen (Xvfb with the openbox
// window manager, which draws frames, full screen and a work area as a
// desktop does): the window opens inside the screen, frame and all, in the
// screen's shape; after full screen (F11) and after a resize to 1200 x 500
// the title's play button is still round, and a click on it still opens the
// chooser.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Playroom.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScreenW = 1366, kScreenH = 768;

// A program started in the background with extra environment; ended (SIGTERM) with the object.
struct Process {
    pid_t pid = 0;
    // Inherits the test's open descriptors (pipes are not close-on-exec).
    Process(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out) {
        std::vector<std::string> a = args, e = env;
        for (char** p = environ; *p; ++p) e.emplace_back(*p);  // the first of a name wins
        std::vector<char*> ca, ce;
        for (auto& s : a) ca.push_back(s.data());
        for (auto& s : e) ce.push_back(s.data());
        ca.push_back(nullptr);
        ce.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawnp(&pid, ca[0], &fa, nullptr, ca.data(), ce.data()) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&fa);
    }
    bool running() const { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }
    // SIGTERM, then the exit status (128 + signal if killed).
    int end() {
        if (pid <= 0) return -1;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ~Process() {
        if (pid > 0) end();
    }
};

// A command's standard output.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The number after `key` in `text`, or -1.
long numberAfter(const std::string& text, const std::string& key) {
    size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;                     // the window's inside, on the screen
    int left = 0, right = 0, top = 0, bottom = 0;       // the frame around it
};

// The play button as drawn: its face's left, right, top and bottom edges
// found from the middle of its picture outwards (the second dark outline in
// each direction: the play sign's outline comes first).
struct Disc {
    double cx = 0, cy = 0, w = 0, h = 0;
};

bool dark(const testsupport::Image& img, int x, int y) {
    testsupport::Image::Px p = img.at(x, img.height - 1 - y);
    return p.r >= 0 && p.r < 90 && p.g < 90 && p.b < 130;
}

int edge(const testsupport::Image& img, int x, int y, int dx, int dy) {
    int runs = 0;
    bool inDark = false;
    for (int i = 0; i < 600; ++i, x += dx, y += dy) {
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return -1;
        bool d = dark(img, x, y);
        if (d && !inDark && ++runs == 2) return dx ? x : y;
        inDark = d;
    }
    return -1;
}

Disc measureButton(const testsupport::Image& img, int x, int y) {
    Disc d;
    int l = edge(img, x, y, -1, 0), r = edge(img, x, y, 1, 0), t = edge(img, x, y, 0, -1), b = edge(img, x, y, 0, 1);
    if (l < 0 || r < 0 || t < 0 || b < 0) return d;
    return {(l + r) / 2.0, (t + b) / 2.0, static_cast<double>(r - l), static_cast<double>(b - t)};
}

class DesktopShapes : public ::testing::Test {
protected:
    std::string dir = testsupport::tempDir();
    std::string display;
    std::unique_ptr<Process> xvfb, wm, game;
    std::string log = dir + "/game.txt";

    std::string x(const std::string& command) { return run("DISPLAY=" + display + " " + command + " 2>/dev/null"); }

    // Waits (at most `seconds`) until the game's log holds `line`, from `from` on.
    bool waitLog(const std::string& line, size_t from = 0, double seconds = 20) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::string l = testsupport::readFile(log);
            if (l.size() > from && l.find(line, from) != std::string::npos) return true;
            if (game && !game->running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    Geometry geometry(const std::string& win) {
        Geometry g;
        std::string info = x("xwininfo -id " + win);
        g.x = static_cast<int>(numberAfter(info, "Absolute upper-left X:"));
        g.y = static_cast<int>(numberAfter(info, "Absolute upper-left Y:"));
        g.w = static_cast<int>(numberAfter(info, "Width:"));
        g.h = static_cast<int>(numberAfter(info, "Height:"));
        std::string ext = x("xprop -id " + win + " _NET_FRAME_EXTENTS");
        if (std::sscanf(ext.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &g.left, &g.right, &g.top,
                        &g.bottom) != 4)
            g.left = g.right = g.top = g.bottom = 0;
        return g;
    }

    // Where the title's play button's picture is centred, in screen pixels:
    // design (332, 284) in the title's layer, squeezed (0.8 x 1.05 about the
    // middle) on a wide launch, on the launch shape scaled to fit the window.
    static void buttonAt(const Geometry& g, int launchW, int launchH, int& px, int& py) {
        bool wide = !(static_cast<float>(launchH) / static_cast<float>(launchW) > 0.7f);
        double wx = wide ? 512 + (332 - 512) * 0.8 : 332, wy = wide ? 384 + (284 - 384) * 1.05 : 284;
        double s = std::min(static_cast<double>(g.w) / launchW, static_cast<double>(g.h) / launchH);
        double cw = launchW * s, ch = launchH * s;
        px = static_cast<int>(std::lround(g.x + (g.w - cw) / 2 + wx * cw / 1024));
        py = static_cast<int>(std::lround(g.y + (g.h - ch) / 2 + (768 - wy) * ch / 768));
    }

    // A busy machine may not have drawn the new size yet when the window
    // manager reports it: shots are taken (for up to 10 s) until the button
    // is there and round, and the last one is what the test judges.
    Disc shootButton(const std::string& name, const Geometry& g, int launchW, int launchH) {
        std::string png = dir + "/" + name + ".png";
        int px = 0, py = 0;
        buttonAt(g, launchW, launchH, px, py);
        Disc d;
        for (auto until = Clock::now() + std::chrono::seconds(10);;) {
            x("import -window root " + png);
            testsupport::Image img = testsupport::readPng(png);
            EXPECT_EQ(img.width, kScreenW) << name;
            d = measureButton(img, px, py);
            if ((d.h > 50 && std::abs(d.w / d.h - 1) < 0.05) || Clock::now() > until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        std::printf("%s: window %dx%d at %d,%d; play button %.0f x %.0f at %.0f,%.0f (%s)\n", name.c_str(), g.w, g.h, g.x,
                    g.y, d.w, d.h, d.cx, d.cy, png.c_str());
        return d;
    }

    void TearDown() override {
        if (game) game->end();
        wm.reset();
        xvfb.reset();
    }
};

TEST_F(DesktopShapes, TheWindowFitsTheLaptopScreenAndTheTitleStaysRoundInFullScreenAndWhenResized) {
    // A screen of its own: Xvfb names a free display on the pipe when it is ready.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    xvfb = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, dir + "/xvfb.txt");
    ::close(fds[1]);
    char number[32] = {};
    ssize_t n = ::read(fds[0], number, sizeof number - 1);
    ::close(fds[0]);
    ASSERT_GT(n, 0) << "Xvfb did not start (scripts/setup.sh installs it): " << testsupport::readFile(dir + "/xvfb.txt");
    display = ":" + std::to_string(std::atoi(number));

    wm = std::make_unique<Process>(std::vector<std::string>{"openbox", "--sm-disable"},
                                   std::vector<std::string>{"DISPLAY=" + display}, dir + "/openbox.txt");
    auto until = Clock::now() + std::chrono::seconds(10);
    while (x("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(x("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id"), std::string::npos)
        << "openbox did not start (scripts/setup.sh installs it)";

    game = std::make_unique<Process>(
        std::vector<std::string>{PLAYROOM_BINARY, "--assets", testsupport::assetDir(), "--data-dir", dir + "/data", "--verbose"},
        testsupport::withLeakCheck({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}),
        log);
    ASSERT_TRUE(waitLog("scene Start_Screen")) << testsupport::readFile(log);
    std::string win = x("xdotool search --name '^Playroom$'");
    win = win.substr(0, win.find('\n'));
    ASSERT_FALSE(win.empty()) << "no window titled Playroom";

    // 1. Inside the screen, frame and all, in the screen's own shape.
    std::string l = testsupport::readFile(log);
    int launchW = static_cast<int>(numberAfter(l, "log desktop: window "));
    int launchH = static_cast<int>(numberAfter(l, "log desktop: window " + std::to_string(launchW) + "x"));
    Geometry g = geometry(win);
    ASSERT_EQ(g.w, launchW) << l;
    ASSERT_EQ(g.h, launchH);
    EXPECT_GT(g.top, 0) << "openbox draws a title bar";
    EXPECT_GE(g.x - g.left, 0);
    EXPECT_GE(g.y - g.top, 0);
    EXPECT_LE(g.x + g.w + g.right, kScreenW);
    EXPECT_LE(g.y + g.h + g.bottom, kScreenH);
    EXPECT_NEAR(static_cast<double>(g.w) / g.h, static_cast<double>(kScreenW) / kScreenH, 0.005);
    EXPECT_GE(g.h + g.top + g.bottom, kScreenH - 2) << "as large as fits";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Disc atLaunch = shootButton("1-launch", g, launchW, launchH);
    ASSERT_GT(atLaunch.h, 100);
    EXPECT_NEAR(atLaunch.w / atLaunch.h, 1, 0.05);

    // 2. Full screen: the same proportions, larger.
    size_t from = testsupport::readFile(log).size();
    x("xdotool key --window " + win + " F11");
    ASSERT_TRUE(waitLog("log desktop: window resized to 1366x768", from)) << testsupport::readFile(log).substr(from);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    g = geometry(win);
    Disc full = shootButton("2-fullscreen", g, launchW, launchH);
    ASSERT_GT(full.h, 100);
    EXPECT_NEAR(full.w / full.h, 1, 0.05);
    EXPECT_NEAR(full.w / full.h, atLaunch.w / atLaunch.h, 0.03);
    EXPECT_GT(full.h, atLaunch.h);

    // 3. Back to a window, then dragged to 1200 x 500: round still, and a click on it opens the chooser.
    from = testsupport::readFile(log).size();
    x("xdotool key --window " + win + " F11");
    ASSERT_TRUE(waitLog("log desktop: window resized to " + std::to_string(launchW), from)) << testsupport::readFile(log).substr(from);
    from = testsupport::readFile(log).size();
    x("xdotool windowsize " + win + " 1200 500");
    ASSERT_TRUE(waitLog("log desktop: window resized to 1200x500", from)) << testsupport::readFile(log).substr(from);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    g = geometry(win);
    ASSERT_EQ(g.w, 1200);
    ASSERT_EQ(g.h, 500);
    Disc low = shootButton("3-1200x500", g, launchW, launchH);
    ASSERT_GT(low.h, 50);
    EXPECT_NEAR(low.w / low.h, 1, 0.05);
    EXPECT_NEAR(low.w / low.h, atLaunch.w / atLaunch.h, 0.03);
    from = testsupport::readFile(log).size();
    x("xdotool mousemove " + std::to_string(std::lround(low.cx)) + " " + std::to_string(std::lround(low.cy)) +
      " click 1");
    EXPECT_TRUE(waitLog("scene Level_Screen fade 0.7", from, 10)) << testsupport::readFile(log).substr(from);
    EXPECT_EQ(game->end(), 0) << "SIGTERM ends the game cleanly";
}

}  // namespace
