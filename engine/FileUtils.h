// Where packaged assets are read from and where the app may write.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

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
    static std::optional<std::vector<unsigned char>> readAsset(const std::string& name);
    static std::optional<std::vector<unsigned char>> readFile(const std::string& path);

    // Logs one line the first time a named asset turns out missing or broken.
    static void reportBrokenAsset(const std::string& name, const char* what);
};

}  // namespace engine
