// Starting helper programs (the desktop's opener) from an argument vector:
// no shell, so no file name can ever be read as a command.
#pragma once

#include <string>
#include <vector>

namespace playroom::desktop {

class Launcher {
public:
    ~Launcher();
    // Starts argv[0] (looked up on PATH) with its arguments, stdin from
    // /dev/null; the caller goes on at once. False with the reason.
    bool start(const std::vector<std::string>& argv, std::string& error);
    // Collects children that have finished (no zombies); call now and then.
    void reap();
    // Waits for every child (tests, shutdown); returns the last exit status seen.
    int waitAll();
    size_t running() const { return children_.size(); }

private:
    std::vector<int> children_;
    int lastStatus_ = 0;
};

}  // namespace playroom::desktop
