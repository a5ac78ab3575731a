// Reliability test support: asset folders with one file broken, and the
// real binary's log lines that name a file.
#pragma once

#include <string>
#include <vector>

#include "tests/support/Playroom.h"

namespace reliability {

// What happens to one packaged file in a copy of the asset folder.
struct Breakage {
    enum class Kind { Remove, Truncate, Replace };
    std::string file;
    Kind kind = Kind::Remove;
    double keep = 0.5;         // Truncate: the share of the file kept (0..1)
    long keepBytes = -1;       // Truncate: bytes kept, when >= 0 (wins over `keep`)
    std::string content;       // Replace: the new bytes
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

// The trace's log lines whose text names `file`.
std::vector<std::string> logLinesNaming(const testsupport::RunResult& r, const std::string& file);

// Removes a folder and everything in it.
void removeTree(const std::string& dir);

}  // namespace reliability
