// What every host knows about files: whether a folder is there, the running
// binary's folder, and where the packaged assets are looked for.
#pragma once

#include <string>
#include <vector>

namespace playroom::common {

bool isDirectory(const std::string& path);

// The folder of the running binary; where the system cannot say, that of
// `argv0` when one is given, else ".".
std::string executableDir(const char* argv0 = nullptr);

// share/playroom beside the binary's folder: an installed game's own files.
std::string shareDir(const std::string& exeDir);

// Where the packaged assets are looked for when none are named, in this
// order: build/assets beside the binary (a build tree), the installed share
// folder, the build tree's own (`buildDefault`, when there is one).
std::vector<std::string> assetDirCandidates(const std::string& exeDir, const std::string& buildDefault);

// The folder given, if it is one; without one the first candidate that is a
// folder. Empty when there is none.
std::string findAssetDir(const std::string& given, const std::string& exeDir, const std::string& buildDefault);

}  // namespace playroom::common
