// Files written whole or not at all: a replaced file changes in one step, a
// new file never takes an existing name, and a disk that fails half way
// leaves the earlier state and no temporary file behind.
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/DurableFile.h"
#include "tests/support/Files.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

using testsupport::listDir;  // every entry, hidden ones included

const std::string kNew(100000, 'n');  // several writes' worth on a disk that takes 4 KB at a time

class DurableFile : public ::testing::Test {
protected:
    std::string dir = testsupport::tempDir();
    void TearDown() override {
        setWriteFunctionForTests({});
        testsupport::removeTree(dir);
    }
    // A disk that takes 4 KB a write and fails with `error` once `budget` bytes are in (never if < 0).
    void failingDisk(long budget, int error) {
        setWriteFunctionForTests([budget, error, written = 0L](int fd, const void* data, size_t size) mutable -> ssize_t {
            size_t n = std::min<size_t>(size, 4096);
            if (budget >= 0 && written + static_cast<long>(n) > budget) {
                errno = error;
                return -1;
            }
            written += static_cast<long>(n);
            return ::write(fd, data, n);
        });
    }
};

TEST_F(DurableFile, ReplacingAndNewFilesLeaveOnlyWholeFiles) {
    const std::string path = dir + "/Image_Save.png";
    std::string error;
    failingDisk(-1, 0);  // short writes all the way
    ASSERT_TRUE(writeFileReplacing(path, reinterpret_cast<const uint8_t*>(kNew.data()), kNew.size(), error)) << error;
    EXPECT_TRUE(testsupport::readFile(path) == kNew) << "the whole file";
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"Image_Save.png"}) << "no temporary file is left";

    const std::string drawing = dir + "/Drawing 1.png";
    EXPECT_EQ(writeNewFile(drawing, reinterpret_cast<const uint8_t*>("first"), 5, error), NewFileResult::Written);
    EXPECT_EQ(writeNewFile(drawing, reinterpret_cast<const uint8_t*>("second"), 6, error), NewFileResult::Exists);
    EXPECT_EQ(testsupport::readFile(drawing), "first") << "an earlier drawing is never replaced";
    EXPECT_EQ(listDir(dir), (std::vector<std::string>{"Drawing 1.png", "Image_Save.png"}));

    put(dir + "/gone.png", "x");
    EXPECT_TRUE(removeFileDurably(dir + "/gone.png", error));
    EXPECT_TRUE(removeFileDurably(dir + "/gone.png", error)) << "already gone is fine";
}

TEST_F(DurableFile, ADiskThatFailsHalfWayLeavesTheEarlierState) {
    struct Case {
        long budget;
        int error;
    } cases[] = {{0, ENOSPC}, {8192, ENOSPC}, {65536, EIO}, {4096, EDQUOT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        put(dir + "/Image_Save.png", "the older snapshot");
        failingDisk(c.budget, c.error);
        std::string error;
        EXPECT_FALSE(writeFileReplacing(dir + "/Image_Save.png", reinterpret_cast<const uint8_t*>(kNew.data()),
                                        kNew.size(), error));
        EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
        EXPECT_EQ(writeNewFile(dir + "/Drawing 2.png", reinterpret_cast<const uint8_t*>(kNew.data()), kNew.size(),
                               error),
                  NewFileResult::Failed);
        EXPECT_EQ(testsupport::readFile(dir + "/Image_Save.png"), "the older snapshot");
        EXPECT_EQ(listDir(dir), std::vector<std::string>{"Image_Save.png"}) << "nothing half-written is left";
    }
}

TEST_F(DurableFile, WhatAKilledWriteLeftIsRemovedOnceItIsOld) {
    struct Case {
        const char* name;
        long ageSeconds;
        bool removed;
    } cases[] = {
        {".Image_Save.png.a1B2c3", 3600, true},        // a killed snapshot
        {".Drawing 2024-05-01.png.Zz9Yy8", 3600, true},  // a killed copy on a file system without unnamed files
        {".Painting_3.png.q1w2e3", 5, false},           // a write going on right now
        {".hidden-notes.txt", 3600, false},             // not ours
        {".config.png.bak", 3600, false},               // not our pattern
    };
    for (const Case& c : cases) {
        std::string p = dir + "/" + c.name;
        put(p, "x");
        struct timeval times[2] = {{std::time(nullptr) - c.ageSeconds, 0}, {std::time(nullptr) - c.ageSeconds, 0}};
        ASSERT_EQ(::utimes(p.c_str(), times), 0);
    }
    std::string error;
    ASSERT_TRUE(writeFileReplacing(dir + "/Image_Save.png", reinterpret_cast<const uint8_t*>("png"), 3, error));
    for (const Case& c : cases) EXPECT_EQ(::access((dir + "/" + c.name).c_str(), F_OK) != 0, c.removed) << c.name;
}

TEST_F(DurableFile, AFolderThatIsNotThereIsAReasonNotACrash) {
    std::string error;
    EXPECT_FALSE(writeFileReplacing(dir + "/none/x.png", reinterpret_cast<const uint8_t*>("x"), 1, error));
    EXPECT_NE(error.find("none"), std::string::npos);
    EXPECT_EQ(writeNewFile(dir + "/none/x.png", reinterpret_cast<const uint8_t*>("x"), 1, error), NewFileResult::Failed);
    EXPECT_EQ(writeNewFile("", nullptr, 0, error), NewFileResult::Failed);
}

}  // namespace
