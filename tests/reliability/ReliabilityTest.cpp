#include "tests/reliability/ReliabilityTest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// POSIX leaves this declaration to the program; posix_spawn needs it to hand the child our
// environment.
extern char** environ;

namespace reliability {

MeasuredRun runMeasured(const std::vector<std::string>& args, const std::string& stdinPath, double seconds) {
    std::string dir = testsupport::tempDir();
    std::string outPath = dir + "/out.txt", errPath = dir + "/err.txt";
    std::vector<std::string> argv{PLAYROOM_BINARY, "--headless"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // The pointers are taken once argv is complete, because further growth could move the strings.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, stdinPath.c_str(), O_RDONLY, 0);
    // Output goes to files rather than pipes, so the child cannot block on a full pipe while the
    // parent only polls.
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    MeasuredRun r;
    int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    // A watchdog, not a measurement: a hang becomes a failure instead of a stuck suite.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    rusage use{};
    for (;;) {
        // wait4 reports the resource use of this one child; with WNOHANG it returns 0 while the
        // child still runs.
        pid_t done = ::wait4(pid, &status, WNOHANG, &use);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The second wait4 blocks until the killed child is reaped, and fills in status and
            // usage for the result.
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &use);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Death by signal is reported the shell's way, as 128 plus the number: SIGKILL, 9, gives 137.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    r.maxRssKb = use.ru_maxrss;
    r.out = testsupport::readFile(outPath);
    r.err = testsupport::readFile(errPath);
    testsupport::removeTree(dir);
    return r;
}

std::vector<std::string> logLinesNaming(const testsupport::RunResult& r, const std::string& file) {
    std::vector<std::string> out;
    for (const auto& l : r.find("log", file)) out.push_back(l.details);
    return out;
}

}  // namespace reliability
