// Where the desktop game finds its files and writes the user's: XDG base
// directories and the user's pictures folder, and small file helpers.
#pragma once

#include <functional>
#include <string>

#include "platform/common/Files.h"

namespace playroom::desktop {

using Env = std::function<const char*(const char* name)>;
// The process environment (std::getenv), the default for everything below.
Env processEnv();

std::string homeDir(const Env& env);
// $XDG_DATA_HOME/playroom, else ~/.local/share/playroom.
std::string defaultDataDir(const Env& env);
// $XDG_STATE_HOME/playroom, else ~/.local/state/playroom: the diagnostic log.
std::string defaultStateDir(const Env& env);
// XDG_PICTURES_DIR from the user's user-dirs.dirs, else ~/Pictures.
std::string picturesDir(const Env& env);

using common::isDirectory;
bool isFile(const std::string& path);
// mkdir -p, new folders with `mode`; false with the reason.
bool makeDirectories(const std::string& path, std::string& error, unsigned mode = 0755);
// mkdir -p, then a file can be made in it; false with the reason.
bool usableDirectory(const std::string& path, std::string& error);
// A fresh private folder for this run (under $XDG_RUNTIME_DIR, else /tmp); empty if none can be made.
std::string sessionDirectory();
// The directory of the running binary.
using common::executableDir;

enum class CopyResult { Copied, TargetExists, Failed };
// Copies src to a file that must not exist yet (never overwrites); the copy
// gets its name only once it is complete on the disk. The reason on failure.
CopyResult copyToNewFile(const std::string& src, const std::string& dst, std::string& error);

// `path` made absolute against the current directory, so that no program it
// is handed to can read it as an option.
std::string absolutePath(const std::string& path);

}  // namespace playroom::desktop
