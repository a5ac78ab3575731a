#include "tests/support/Playroom.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "screens/drawing/PaintingStore.h"

namespace testsupport {

std::string assetDir() { return PLAYROOM_ASSET_DIR; }

std::string tempDir() {
    // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/playroom-test-XXXXXX";
    char* d = ::mkdtemp(tmpl);
    return d ? std::string(d) : std::string("/tmp");
}

void removeTree(const std::string& dir) {
    // The bare "/tmp" that tempDir() falls back to is refused as well, so a failed mkdtemp never
    // leads to deleting the shared folder.
    if (dir.size() < 6 || dir.compare(0, 5, "/tmp/") != 0) return;  // only what tempDir() made
    std::filesystem::remove_all(dir);
}

// Under ASan the leak check gates the desktop game too: system libraries'
// known leaks are suppressed, and Mesa's driver stays loaded to the end so
// what it holds is not taken for a leak (platform/desktop/lsan.supp).
std::vector<std::string> withLeakCheck(std::vector<std::string> env) {
#if defined(__SANITIZE_ADDRESS__)
    env.push_back("ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0");
    env.push_back(std::string("LSAN_OPTIONS=suppressions=") + PLAYROOM_SOURCE_DIR + "/platform/desktop/lsan.supp");
#ifdef PLAYROOM_DRI_DRIVER
    env.push_back(std::string("LD_PRELOAD=") + PLAYROOM_DRI_DRIVER);
#endif
#endif
    return env;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

namespace {
// Single quotes keep the shell from expanding anything. A quote inside closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}
}  // namespace

namespace {
// With PLAYROOM_TRACE_DIR set, every run's trace is also kept there under the
// test's name (TestSuite.Test-N), so whole suites run in different ways can
// be compared trace by trace (scripts/compare-frame-traces.sh).
void keepTrace(const std::string& trace) {
    const char* dir = std::getenv("PLAYROOM_TRACE_DIR");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!dir || !*dir || !test) return;
    // Counts runs per test within this process, so a test that calls run() 21 times leaves files
    // ending in -1 to -21.
    static std::map<std::string, int> runs;
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in their names, which would otherwise point into folders
    // that may not exist.
    for (char& c : name)
        if (c == '/') c = '_';
    std::ofstream f(std::string(dir) + "/" + name + "-" + std::to_string(++runs[name]) + ".trace", std::ios::binary);
    f << trace;
}
}  // namespace

RunResult run(const std::string& script, const std::vector<std::string>& args) {
    std::string dir = tempDir();
    std::string scriptPath = dir + "/script.txt", outPath = dir + "/out.txt", errPath = dir + "/err.txt";
    {
        // The inner scope closes the stream, so the script is fully on disk before the command
        // starts.
        std::ofstream f(scriptPath);
        f << script;
    }
    // A caller's own --assets replaces the default folder.
    bool hasAssets = false;
    for (auto& a : args)
        if (a == "--assets") hasAssets = true;
    // Headless screenshots draw with Mesa too: under ASan it needs the same
    // leak-check setting as the desktop, or LeakSanitizer trips over the
    // thread-local storage of the unloaded driver at exit.
    std::string cmd;
    // Without ASan the list is empty and the command gets no env prefix.
    for (const std::string& e : withLeakCheck({})) cmd += (cmd.empty() ? "env " : "") + shellQuote(e) + " ";
    cmd += shellQuote(PLAYROOM_BINARY) + " --headless";
    if (!hasAssets) cmd += " --assets " + shellQuote(assetDir());
    for (auto& a : args) cmd += " " + shellQuote(a);
    cmd += " --script " + shellQuote(scriptPath) + " >" + shellQuote(outPath) + " 2>" + shellQuote(errPath);
    int rc = std::system(cmd.c_str());
    RunResult r;
    // Death by a signal is reported as 128 plus its number, as shells do: signal 11 gives 139.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + (WIFSIGNALED(rc) ? WTERMSIG(rc) : 0);
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    // The whole output is kept, including launch lines that runScreen() later removes.
    keepTrace(r.out);
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        TraceLine t;
        auto s1 = line.find(' ');
        // "0.5 scene Level_Screen cut" becomes t 0.5, kind "scene" and details "Level_Screen cut".
        // A line without a space cannot be a trace line and is skipped.
        if (s1 == std::string::npos) continue;
        t.t = std::atof(line.substr(0, s1).c_str());
        auto s2 = line.find(' ', s1 + 1);
        t.kind = line.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
        t.details = s2 == std::string::npos ? std::string() : line.substr(s2 + 1);
        r.lines.push_back(std::move(t));
    }
    std::remove(scriptPath.c_str());
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    ::rmdir(dir.c_str());
    return r;
}

RunResult runScreen(const std::string& screen, const std::string& script, std::vector<std::string> args,
                    bool withSceneLine) {
    args.insert(args.begin(), {"--start", screen});
    RunResult r = run(script, args);
    // Launch may play and log things of its own; the screen starts at its scene line.
    for (size_t i = 0; i < r.lines.size(); ++i) {
        if (r.lines[i].kind == "scene" && r.lines[i].details == screen + " cut") {
            r.lines.erase(r.lines.begin(), r.lines.begin() + static_cast<long>(i) + (withSceneLine ? 0 : 1));
            return r;
        }
    }
    r.lines.clear();
    r.err += "\n(no scene line for " + screen + ")";
    if (r.status == 0) r.status = -2;
    return r;
}

}  // namespace testsupport

void EngineTest::SetUp() {
    using namespace engine;
    Director::getInstance()->reset();
    static GLView* view = nullptr;
    // The view is created once and outlives the tests, so the size and design resolution a
    // previous test left must be set again, the frame size first.
    if (!view) view = new GLView("test", {1024, 768});
    view->setFrameSize({1024, 768});
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    Director::getInstance()->setOpenGLView(view);
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    // A folder of its own: what one test leaves behind (a kept painting) is not the next one's.
    writableDir = testsupport::tempDir();
    FileUtils::setWritableDir(writableDir);
    playroom::drawing::PaintingStore::dropMemoryForTests();
    Random::seed(1);
    traceLines.clear();
    // Installed last, so nothing traced during the setup above ends up in traceLines.
    setTraceSink([this](double, const std::string& k, const std::string& d) { traceLines.push_back(k + " " + d); });
}

void EngineTest::TearDown() {
    engine::Director::getInstance()->reset();
    // Background work ends before the folder goes, so no job is left running on a deleted folder.
    engine::BackgroundWork::finishAll();
    testsupport::removeTree(writableDir);
    // The sink holds a pointer to this fixture, which is destroyed after the test; a later trace
    // would write into freed memory.
    engine::setTraceSink({});
}

void EngineTest::frames(int n) {
    // The step is fixed and not measured, so results do not depend on how fast the machine is.
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// 0.5 s gives 30 frames; anything under half a frame, such as 0.008 s, rounds to none.
void EngineTest::wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
