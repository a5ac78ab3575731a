#include "platform/desktop/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace playroom::desktop {

Launcher::~Launcher() { reap(); }

bool Launcher::start(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program to start";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = argv[0] + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void Launcher::reap() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t r = ::waitpid(children_[i], &status, WNOHANG);
        if (r == 0) {
            ++i;
            continue;
        }
        if (r > 0) lastStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        children_.erase(children_.begin() + static_cast<long>(i));
    }
}

int Launcher::waitAll() {
    for (int pid : children_) {
        int status = 0;
        if (::waitpid(pid, &status, 0) > 0) lastStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    children_.clear();
    return lastStatus_;
}

}  // namespace playroom::desktop
