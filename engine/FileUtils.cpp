#include "engine/FileUtils.h"

#include <cstdio>
#include <set>

#include "engine/Log.h"

namespace engine {

namespace {
std::string& assetDirRef() {
    static std::string d = "assets";
    return d;
}
std::string& writableDirRef() {
    static std::string d = ".";
    return d;
}
}  // namespace

void FileUtils::setAssetDir(const std::string& dir) { assetDirRef() = dir; }
const std::string& FileUtils::assetDir() { return assetDirRef(); }
void FileUtils::setWritableDir(const std::string& dir) { writableDirRef() = dir; }
const std::string& FileUtils::writableDir() { return writableDirRef(); }

std::string FileUtils::assetPath(const std::string& name) {
    // Asset names are flat file names chosen by the game; anything that could
    // climb out of the asset directory is refused.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        return {};
    return assetDirRef() + "/" + name;
}

std::string FileUtils::assetPathIn(const std::string& folder, const std::string& name) {
    if (assetPath(name).empty()) return {};
    return assetDirRef() + "/" + folder + "/" + name;
}

std::optional<std::vector<unsigned char>> FileUtils::readFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return std::nullopt;
    return data;
}

std::optional<std::vector<unsigned char>> FileUtils::readAsset(const std::string& name) {
    return readFile(assetPath(name));
}

bool FileUtils::assetExists(const std::string& name) {
    std::string p = assetPath(name);
    if (p.empty()) return false;
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void FileUtils::reportBrokenAsset(const std::string& name, const char* what) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) logError("asset %s: %s", name.c_str(), what);
}

}  // namespace engine
