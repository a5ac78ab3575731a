#include "tests/reliability/ReliabilityTest.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <utility>

extern char** environ;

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
        switch (change->kind) {
            case Breakage::Kind::Remove: continue;
            case Breakage::Kind::LinkTo: EXPECT_EQ(::symlink(change->content.c_str(), to.c_str()), 0) << to; continue;
            case Breakage::Kind::Directory: EXPECT_EQ(::mkdir(to.c_str(), 0755), 0) << to; continue;
            case Breakage::Kind::Pipe: EXPECT_EQ(::mkfifo(to.c_str(), 0644), 0) << to; continue;
            case Breakage::Kind::Sparse:
                std::ofstream(to).close();
                EXPECT_EQ(::truncate(to.c_str(), change->keepBytes), 0) << to;
                continue;
            default: break;
        }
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

const std::string& blankPng(uint32_t w, uint32_t h) {
    static std::map<std::pair<uint32_t, uint32_t>, std::string> made;
    std::string& png = made[{w, h}];
    if (!png.empty()) return png;
    auto chunk = [&png](const char* type, const std::string& data) {
        auto be32 = [&png](uint32_t v) {
            for (int s = 24; s >= 0; s -= 8) png += static_cast<char>((v >> s) & 0xff);
        };
        be32(static_cast<uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        png += body;
        be32(static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string ihdr;
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) ihdr += static_cast<char>((v >> s) & 0xff);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    // Rows of zeros (filter byte 0 and transparent pixels), deflated as they go.
    std::string idat;
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<unsigned char> row(1 + static_cast<size_t>(w) * 4, 0), buf(1 << 16);
    for (uint32_t y = 0; y <= h; ++y) {
        bool last = y == h;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = buf.data();
            z.avail_out = static_cast<uInt>(buf.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    png = "\x89PNG\r\n\x1a\n";
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", "");
    return png;
}

MeasuredRun runMeasured(const std::vector<std::string>& args, const std::string& stdinPath, double seconds) {
    std::string dir = testsupport::tempDir();
    std::string outPath = dir + "/out.txt", errPath = dir + "/err.txt";
    std::vector<std::string> argv{PLAYROOM_BINARY, "--headless"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, stdinPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    MeasuredRun r;
    int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    // A watchdog, not a measurement: a hang becomes a failure instead of a stuck suite.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    rusage use{};
    for (;;) {
        pid_t done = ::wait4(pid, &status, WNOHANG, &use);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &use);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    r.maxRssKb = use.ru_maxrss;
    r.out = testsupport::readText(outPath);
    r.err = testsupport::readText(errPath);
    removeTree(dir);
    return r;
}

std::vector<std::string> logLinesNaming(const testsupport::RunResult& r, const std::string& file) {
    std::vector<std::string> out;
    for (const auto& l : r.find("log", file)) out.push_back(l.details);
    return out;
}

}  // namespace reliability
