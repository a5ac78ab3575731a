// Reliability test support: asset folders with one file broken, and the
// real binary's log lines that name a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Playroom.h"

namespace reliability {

// What happens to one packaged file in a copy of the asset folder.
struct Breakage {
    // LinkTo: a symbolic link to `content`; Directory, Pipe: one of these in
    // the file's place; Sparse: a file of keepBytes that takes no disk space.
    enum class Kind { Remove, Truncate, Replace, LinkTo, Directory, Pipe, Sparse };
    std::string file;
    Kind kind = Kind::Remove;
    double keep = 0.5;         // Truncate: the share of the file kept (0..1)
    long keepBytes = -1;       // Truncate: bytes kept, when >= 0 (wins over `keep`); Sparse: the size
    std::string content;       // Replace: the new bytes; LinkTo: the target
};

// A temporary asset folder: every packaged file linked in, the broken one
// removed, cut or replaced. Removed with the object.
class BrokenAssets {
public:
    explicit BrokenAssets(const std::vector<Breakage>& changes);
    ~BrokenAssets();
    BrokenAssets(const BrokenAssets&) = delete;
    BrokenAssets& operator=(const BrokenAssets&) = delete;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// A real PNG of w x h transparent pixels: a few KB to a MB however large it
// declares itself (made once per size and process).
const std::string& blankPng(uint32_t w, uint32_t h);

// The real binary, headless, with its peak memory: killed (and reported as
// timed out) if it runs longer than `seconds`.
struct MeasuredRun {
    int status = -1;
    bool timedOut = false;
    long maxRssKb = 0;
    std::string out, err;
};
MeasuredRun runMeasured(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null",
                        double seconds = 120);

// The trace's log lines whose text names `file`.
std::vector<std::string> logLinesNaming(const testsupport::RunResult& r, const std::string& file);

}  // namespace reliability
