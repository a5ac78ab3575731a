// The colouring page's snapshot when the writable directory will not take
// it: gone since start, read-only, or full. The save and the share fail
// cleanly (one log line each, the host is not asked, an older snapshot stays
// whole) and the child paints on and leaves as usual.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/reliability/ReliabilityTest.h"

namespace {

// Paint, save (side button 5), share (3), paint again, home (1).
const char* const kScript =
    "wait 0.5\ndrag 500 300 600 400\ntap 60 170\nwait 0.5\ntap 60 390\nwait 0.5\n"
    "drag 400 300 450 350\ntap 60 610\nwait 1\n";

testsupport::RunResult paintAndSave(const std::string& dataDir) {
    return testsupport::run(kScript, {"--data-dir", dataDir, "--set", "sublevel=1", "--start", "Draw_Page"});
}

void expectCleanFailure(const testsupport::RunResult& r) {
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("log", "Snapshot not written"), 2u) << r.out.substr(0, 3000);
    EXPECT_EQ(r.count("host", "SaveImageToAlbum"), 0u);
    EXPECT_EQ(r.count("host", "ShowShareDailog"), 0u);
    EXPECT_EQ(r.count("log", "ShareImage"), 0u);
    auto scenes = r.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "Color_Level fade 0.7") << "the home button did not lead on";
}

// A small tmpfs of its own (root only); empty when mounting is not allowed here.
struct SmallDisk {
    std::string dir = testsupport::tempDir();
    bool mounted = false;
    explicit SmallDisk(const char* options) { mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0; }
    ~SmallDisk() {
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
        testsupport::removeTree(dir);
    }
};

TEST(SnapshotDirectory, WritableTakesTheSnapshotAndAsksTheHost) {
    std::string dir = testsupport::tempDir();
    testsupport::RunResult r = paintAndSave(dir);
    std::string png = testsupport::readFile(dir + "/Image_Save.png");
    testsupport::removeTree(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("log", "Snapshot not written"), 0u);
    EXPECT_EQ(r.count("host", "SaveImageToAlbum"), 1u);
    EXPECT_EQ(r.count("host", "ShowShareDailog"), 1u);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.compare(1, 3, "PNG"), 0);
}

TEST(SnapshotDirectory, GoneSinceStartFailsCleanly) {
    // The runner checks the directory at start; it disappears before the
    // save. Its path stays reachable through an open descriptor.
    std::string dir = testsupport::tempDir();
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::rmdir(dir.c_str()), 0);
    testsupport::RunResult r = paintAndSave("/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd));
    ::close(fd);
    expectCleanFailure(r);
}

TEST(SnapshotDirectory, ReadOnlyFailsCleanly) {
    // As root, file modes do not stop a write; a read-only mount does.
    SmallDisk disk("size=1m,mode=0755");
    std::string dir = disk.dir;
    if (disk.mounted) {
        ASSERT_EQ(::mount(nullptr, disk.dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    } else {
        dir = "/sys";  // refuses new files to everyone
    }
    testsupport::RunResult r = paintAndSave(dir);
    expectCleanFailure(r);
}

TEST(SnapshotDirectory, FullKeepsTheOlderSnapshotWhole) {
    SmallDisk disk("size=256k");
    if (!disk.mounted) GTEST_SKIP() << "mounting a small tmpfs is not allowed here: " << std::strerror(errno);
    const std::string old = "an older snapshot the host may still be reading";
    {
        std::ofstream(disk.dir + "/Image_Save.png", std::ios::binary) << old;
    }
    {
        // Fill every byte that is left.
        std::ofstream fill(disk.dir + "/filler", std::ios::binary);
        std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
        }
    }
    testsupport::RunResult r = paintAndSave(disk.dir);
    expectCleanFailure(r);
    EXPECT_EQ(testsupport::readFile(disk.dir + "/Image_Save.png"), old);
    // Nothing half-written is left beside them (the writer's temporaries are hidden files).
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(disk.dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Image_Save.png", "filler"})) << "a half-written file was left";
}

}  // namespace
