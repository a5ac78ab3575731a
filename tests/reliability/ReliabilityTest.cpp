#include "tests/reliability/ReliabilityTest.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace reliability {

namespace {
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        ::closedir(d);
    }
    return names;
}
}  // namespace

BrokenAssets::BrokenAssets(const std::vector<Breakage>& changes) : dir_(testsupport::tempDir()) {
    const std::string src = testsupport::assetDir();
    for (const std::string& name : listDir(src)) {
        const Breakage* change = nullptr;
        for (const Breakage& b : changes)
            if (b.file == name) change = &b;
        std::string from = src + "/" + name, to = dir_ + "/" + name;
        if (!change) {
            EXPECT_EQ(::symlink(from.c_str(), to.c_str()), 0) << to;
            continue;
        }
        if (change->kind == Breakage::Kind::Remove) continue;
        std::string bytes = change->content;
        if (change->kind == Breakage::Kind::Truncate) {
            std::ifstream in(from, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            size_t keep = change->keepBytes >= 0 ? static_cast<size_t>(change->keepBytes)
                                                 : static_cast<size_t>(static_cast<double>(bytes.size()) * change->keep);
            bytes.resize(std::min(keep, bytes.size()));
        }
        std::ofstream out(to, std::ios::binary);
        out << bytes;
    }
    for (const Breakage& b : changes)
        EXPECT_TRUE(b.kind == Breakage::Kind::Replace || ::access((src + "/" + b.file).c_str(), F_OK) == 0)
            << "no packaged file " << b.file;
}

BrokenAssets::~BrokenAssets() { removeTree(dir_); }

void removeTree(const std::string& dir) {
    for (const std::string& name : listDir(dir)) {
        std::string p = dir + "/" + name;
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) removeTree(p);
        else std::remove(p.c_str());
    }
    ::rmdir(dir.c_str());
}

std::vector<std::string> logLinesNaming(const testsupport::RunResult& r, const std::string& file) {
    std::vector<std::string> out;
    for (const auto& l : r.find("log", file)) out.push_back(l.details);
    return out;
}

}  // namespace reliability
