// Killed at random moments while saving drawings, on a slow disk: every file
// in Pictures/Playroom is a whole, valid PNG, and a drawing saved earlier is
// never changed, however the kills fall. The saver is a child process doing
// what the game does (the snapshot, then the host's copy into Pictures).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "platform/desktop/DesktopHost.h"
#include "tests/support/Files.h"
#include "tests/support/Playroom.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 96;             // a drawing of 96 x 96 noisy pixels: about 37 KB of PNG
constexpr size_t kDiskChunk = 4096;   // the slow disk takes 4 KB a write ...
constexpr useconds_t kDiskDelay = 400;  // ... every 0.4 ms (some 10 MB/s)

// A PNG that ends in its IEND chunk and decodes at the size it was drawn.
bool wholePng(const fs::path& p) {
    static const std::string iend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    std::string bytes = testsupport::readFile(p.string());
    if (bytes.size() < 8 + 12 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    if (bytes.compare(bytes.size() - 12, 12, iend) != 0) return false;
    testsupport::Image img = testsupport::readPng(p.string());
    return img.width == kSide && img.height == kSide;
}

[[noreturn]] void saveForever(const std::string& data, const std::string& pictures) {
    engine::setTraceSink([](double, const std::string&, const std::string&) {});
    engine::setWriteFunctionForTests([](int fd, const void* bytes, size_t size) -> ssize_t {
        ::usleep(kDiskDelay);
        return ::write(fd, bytes, std::min(size, kDiskChunk));
    });
    playroom::desktop::HostSetup s;
    s.writableDir = data;
    s.picturesDir = pictures;
    playroom::desktop::DesktopHost host(std::move(s));
    std::mt19937 noise(static_cast<unsigned>(::getpid()));
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    for (;;) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            uint32_t v = noise();
            rgba[i] = static_cast<uint8_t>(v);
            rgba[i + 1] = static_cast<uint8_t>(v >> 8);
            rgba[i + 2] = static_cast<uint8_t>(v >> 16);
            rgba[i + 3] = 255;
        }
        engine::writePremultipliedPng(data + "/Image_Save.png", rgba.data(), kSide, kSide);
        host.saveSnapshot();
    }
}

TEST(SaveKilled, EveryPictureIsWholeAndEarlierOnesStayByteForByte) {
    const std::string root = testsupport::tempDir(), data = root + "/data", pictures = root + "/Pictures";
    fs::create_directories(data);
    const fs::path folder = fs::path(pictures) / "Playroom";
    std::map<std::string, std::string> seen;  // name -> bytes when first seen
    std::mt19937 when(19);
    int kills = 0;
    while (seen.size() < 50 && kills < 500) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0) << std::strerror(errno);
        if (pid == 0) saveForever(data, pictures);
        ::usleep(2000 + when() % 80000);  // 2 to 82 ms: anywhere in a save, often mid-write
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself";
        ++kills;

        if (fs::exists(data + "/Image_Save.png")) {
            EXPECT_TRUE(wholePng(data + "/Image_Save.png")) << "the snapshot after kill " << kills;
        }
        if (!fs::exists(folder)) continue;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            ASSERT_TRUE(wholePng(e.path())) << name << " is not a whole picture after kill " << kills;
            auto it = seen.find(name);
            if (it == seen.end()) seen.emplace(name, testsupport::readFile(e.path().string()));
            else ASSERT_TRUE(it->second == testsupport::readFile(e.path().string())) << name << " changed after kill " << kills;
        }
    }
    EXPECT_GE(seen.size(), 50u) << "only " << seen.size() << " drawings in " << kills << " kills";
    RecordProperty("kills", kills);
    testsupport::removeTree(root);
}

}  // namespace
