#include "platform/common/Files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace playroom::common {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableDir(const char* argv0) {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self;
    if (n > 0) self.assign(buf, static_cast<size_t>(n));
    else if (argv0) self = argv0;
    else return ".";
    auto slash = self.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : self.substr(0, slash);
}

std::string shareDir(const std::string& exeDir) { return exeDir + "/../share/playroom"; }

std::vector<std::string> assetDirCandidates(const std::string& exeDir, const std::string& buildDefault) {
    std::vector<std::string> out = {exeDir + "/../assets", shareDir(exeDir) + "/assets"};
    if (!buildDefault.empty()) out.push_back(buildDefault);
    return out;
}

std::string findAssetDir(const std::string& given, const std::string& exeDir, const std::string& buildDefault) {
    if (!given.empty()) return isDirectory(given) ? given : std::string();
    for (const std::string& d : assetDirCandidates(exeDir, buildDefault))
        if (isDirectory(d)) return d;
    return {};
}

}  // namespace playroom::common
