// Where packaged assets are read from and where the app may write.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a file is read as; each kind has its own size limit (FileUtils::maxBytes).
enum class FileKind { Picture, Sound, Font, Particles, Script, Settings };

class FileUtils {
public:
    static void setAssetDir(const std::string& dir);
    static const std::string& assetDir();
    static void setWritableDir(const std::string& dir);
    static const std::string& writableDir();

    // Full path of a packaged asset named by the game (a plain file name).
    static std::string assetPath(const std::string& name);
    // The same asset's counterpart in a set kept in a subfolder (the 2x pictures).
    static std::string assetPathIn(const std::string& folder, const std::string& name);
    static bool assetExists(const std::string& name);

    // The most bytes a file of this kind may hold: far above what the game
    // ships, far below what would strain the machine.
    static size_t maxBytes(FileKind kind);
    // Reads a whole regular file (symbolic links followed) of at most
    // maxBytes(kind). Anything else (a device, a pipe, a directory, a file too
    // large) is refused without reading it; `why` then says what it was
    // ("missing", "not a regular file", "too large ...").
    static std::optional<std::vector<unsigned char>> readFile(const std::string& path, FileKind kind,
                                                              std::string* why = nullptr);
    static std::optional<std::vector<unsigned char>> readAsset(const std::string& name, FileKind kind,
                                                               std::string* why = nullptr);
    // The same test for a decoder that opens the file itself.
    static bool checkFile(const std::string& path, FileKind kind, std::string* why = nullptr);
    // Reads at most maxBytes(kind) from an open stream (standard input);
    // false when there is more.
    static bool readStream(std::FILE* in, FileKind kind, std::string& out);

    // Output files: only a regular file (or nothing) may stand at `path`; a
    // symbolic link, device or directory there is refused with a reason.
    // Whole files are written by writeFileReplacing (engine/DurableFile.h).
    static bool checkOutputPath(const std::string& path, std::string& why);
    // Appends `text` to the regular file at `path` (made if missing), never through a link.
    static bool appendToFile(const std::string& path, const std::string& text, std::string& why);

    // Logs one line the first time a named asset turns out missing or broken.
    static void reportBrokenAsset(const std::string& name, const char* what);
};

}  // namespace engine
