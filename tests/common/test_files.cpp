// Where a host finds the packaged assets when none are named: a build tree's
// own folder beats an installed one, and a folder named by the user is
// taken or refused as it is, never swapped for another.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/Files.h"
#include "tests/support/Playroom.h"

namespace fs = std::filesystem;
using playroom::common::executableDir;
using playroom::common::findAssetDir;

namespace {

class AssetSearch : public ::testing::Test {
protected:
    std::string root = testsupport::tempDir();
    std::string bin = root + "/bin";
    void TearDown() override { testsupport::removeTree(root); }
    void make(const std::string& rel) { fs::create_directories(root + "/" + rel); }
};

TEST_F(AssetSearch, TheFirstFolderThereWins) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made below the root
        std::string given, buildDefault;   // relative to the root, "" none
        std::string expect;                // below the root, "" none found
    };
    const Case cases[] = {
        {"a build tree", {"bin", "assets", "share/playroom/assets", "default"}, "", "default", "bin/../assets"},
        {"an installed game", {"bin", "share/playroom/assets", "default"}, "", "default", "bin/../share/playroom/assets"},
        {"the build's own folder last", {"bin", "default"}, "", "default", "default"},
        {"nothing there", {"bin"}, "", "default", ""},
        {"no build default at all", {"bin"}, "", "", ""},
        {"a named folder that is there", {"bin", "assets", "mine"}, "mine", "", "mine"},
        {"a named folder that is not: no other one", {"bin", "assets"}, "missing", "default", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        for (const std::string& f : c.folders) make(f);
        auto below = [&](const std::string& rel) { return rel.empty() ? rel : root + "/" + rel; };
        EXPECT_EQ(findAssetDir(below(c.given), bin, below(c.buildDefault)), below(c.expect));
    }
}

TEST_F(AssetSearch, TheFileIsNoFolder) {
    make("bin");
    std::FILE* f = std::fopen((root + "/assets").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(findAssetDir("", bin, ""), "");
    EXPECT_EQ(findAssetDir(root + "/assets", bin, ""), "");
}

TEST(ExecutableDir, TheRunningBinarysFolder) {
    std::string dir = executableDir("ignored/argv0");
    EXPECT_TRUE(fs::exists(fs::path(dir) / "playroom_tests")) << dir;
}

}  // namespace
