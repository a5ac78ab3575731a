// Where the desktop game reads and writes, and its command line.
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Paths.h"
#include "tests/support/Playroom.h"

using namespace playroom::desktop;

namespace {

// The variables live inside the returned callable and the pointers it gives out point into them,
// so a result is good only while that callable exists. A name that was not listed gives null, as
// getenv does, while one listed as "" gives a pointer to an empty string, so a test can tell unset
// from empty.
Env fakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// An absolute XDG_DATA_HOME takes the place of $HOME/.local/share, and "playroom" is appended
// either way.
TEST(DesktopPaths, DataDirFollowsXdgDataHome) {
    EXPECT_EQ(defaultDataDir(fakeEnv({{"HOME", "/home/kid"}})), "/home/kid/.local/share/playroom");
    EXPECT_EQ(defaultDataDir(fakeEnv({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/data"}})), "/data/playroom");
    EXPECT_EQ(defaultDataDir(fakeEnv({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "relative"}})),
              "/home/kid/.local/share/playroom")
        << "relative values are ignored";
    // Set but empty counts as unset, so the answer is the same as with HOME alone.
    EXPECT_EQ(defaultDataDir(fakeEnv({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", ""}})), "/home/kid/.local/share/playroom");
}

TEST(DesktopPaths, StateDirFollowsXdgStateHome) {
    EXPECT_EQ(defaultStateDir(fakeEnv({{"HOME", "/home/kid"}})), "/home/kid/.local/state/playroom");
    EXPECT_EQ(defaultStateDir(fakeEnv({{"HOME", "/home/kid"}, {"XDG_STATE_HOME", "/state"}})), "/state/playroom");
    EXPECT_EQ(defaultStateDir(fakeEnv({{"HOME", "/home/kid"}, {"XDG_STATE_HOME", "state"}})),
              "/home/kid/.local/state/playroom")
        << "relative values are ignored";
}

TEST(DesktopPaths, PicturesFolderFromUserDirs) {
    // This folder plays HOME. With XDG_CONFIG_HOME unset, picturesDir looks for its settings in
    // .config below it.
    std::string home = testsupport::tempDir();
    std::string error;
    ASSERT_TRUE(makeDirectories(home + "/.config", error)) << error;
    // $HOME at the start of a value is replaced by HOME's value, a line starting with # is
    // skipped, and a trailing slash is dropped, so "/srv/photos/" gives "/srv/photos". A value
    // that cannot be used falls back to Pictures in the home folder, just as a missing file does.
    struct Case {
        const char* file;  // user-dirs.dirs, or null for none
        std::string expect;
    } cases[] = {
        {nullptr, home + "/Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
        {"# XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Pictures"},      // disabled
        {"XDG_PICTURES_DIR=\"relative/x\"\n", home + "/Pictures"},  // not allowed there
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", home + "/Pictures"},
    };
    for (const Case& c : cases) {
        std::string path = home + "/.config/user-dirs.dirs";
        // The file of the case before must go, or a case with no file would read it. The stream
        // below is a temporary, closed at the end of its statement, so the text is on file before
        // picturesDir opens it.
        std::remove(path.c_str());
        if (c.file) std::ofstream(path) << c.file;
        EXPECT_EQ(picturesDir(fakeEnv({{"HOME", home}})), c.expect) << (c.file ? c.file : "(none)");
    }
    // Not a settings file: an endless device, or one far larger than any (a
    // hole after a valid line) is not read at all.
    const std::string path = home + "/.config/user-dirs.dirs";
    // symlink fails when the name is taken, and the last case left its file there.
    std::remove(path.c_str());
    ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
    EXPECT_EQ(picturesDir(fakeEnv({{"HOME", home}})), home + "/Pictures");
    // This removes the link, not the device. Without it the next stream would follow the link and
    // write into /dev/zero.
    std::remove(path.c_str());
    std::ofstream(path) << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // Growing the file to 1 << 30 bytes (1 GiB) adds a hole that takes almost no disk space. Its
    // first line still names Bilder, so the expected Pictures shows that the size alone rules the
    // file out.
    ASSERT_EQ(::truncate(path.c_str(), 1 << 30), 0);
    EXPECT_EQ(picturesDir(fakeEnv({{"HOME", home}})), home + "/Pictures");
    std::remove(path.c_str());
    // XDG_CONFIG_HOME replaces only the place where the settings file is looked for. $HOME inside
    // the file still means HOME, so Fotos is expected below home and not below other.
    std::string other = testsupport::tempDir();
    std::ofstream(other + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(picturesDir(fakeEnv({{"HOME", home}, {"XDG_CONFIG_HOME", other}})), home + "/Fotos");
}

TEST(DesktopPaths, MakeDirectoriesAndCopyWithoutOverwriting) {
    std::string root = testsupport::tempDir();
    std::string error;
    EXPECT_TRUE(makeDirectories(root + "/a/b/c", error)) << error;
    EXPECT_TRUE(makeDirectories(root + "/a/b/c", error)) << "existing is fine";
    EXPECT_TRUE(isDirectory(root + "/a/b/c"));
    // A plain file in the middle of the path cannot hold a directory, so the call has to fail and
    // give a reason.
    std::ofstream(root + "/file") << "x";
    EXPECT_FALSE(makeDirectories(root + "/file/sub", error));
    EXPECT_FALSE(error.empty());

    std::ofstream(root + "/src") << "new picture";
    std::ofstream(root + "/old") << "old picture";
    // A taken name has its own result, apart from Failed, so a caller can tell it from a real
    // error and try another name. The old contents are read back to show that the refusal came
    // before anything was written.
    EXPECT_EQ(copyToNewFile(root + "/src", root + "/old", error), CopyResult::TargetExists);
    std::ifstream old(root + "/old");
    std::stringstream ss;
    ss << old.rdbuf();
    EXPECT_EQ(ss.str(), "old picture");
    EXPECT_EQ(copyToNewFile(root + "/src", root + "/copy", error), CopyResult::Copied);
    // With no source to read, the copy must not leave an empty target behind, which the next check
    // looks for.
    EXPECT_EQ(copyToNewFile(root + "/none", root + "/copy2", error), CopyResult::Failed);
    EXPECT_FALSE(isFile(root + "/copy2"));
    // The copy does not create the target's folder; a caller has to do that first with
    // makeDirectories.
    EXPECT_EQ(copyToNewFile(root + "/src", root + "/nodir/copy", error), CopyResult::Failed);
}

TEST(DesktopPaths, PathsHandedToOtherProgramsAreAbsolute) {
    char buf[4096];
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    const std::string cwd = buf;
    // A leading "./" is dropped, "." gives the working directory with nothing added, spaces stay
    // as they are, and a path that is already absolute comes back unchanged.
    struct Case {
        const char* given;
        std::string absolute;
    } cases[] = {
        {"-data", cwd + "/-data"},  // an opener would read "-data/..." as an option
        {"./-data/Image_Save.png", cwd + "/-data/Image_Save.png"},
        {"data dir", cwd + "/data dir"},
        {".", cwd},
        {"/already/absolute", "/already/absolute"},
    };
    for (const Case& c : cases) EXPECT_EQ(absolutePath(c.given), c.absolute) << c.given;
}

TEST(DesktopPaths, AUsableDirectoryTakesAFileAndASessionFolderIsFresh) {
    std::string root = testsupport::tempDir(), error;
    // Neither new nor new/data exists yet, so the call has to create both before it can report
    // success.
    EXPECT_TRUE(usableDirectory(root + "/new/data", error)) << error;
    std::ofstream(root + "/plain") << "x";
    EXPECT_FALSE(usableDirectory(root + "/plain/sub", error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
    // Both calls come from one process, so a name built from the process id alone would not be
    // enough to keep them apart.
    std::string a = sessionDirectory(), b = sessionDirectory();
    EXPECT_TRUE(isDirectory(a));
    EXPECT_NE(a, b);
    // The session folders are removed separately with rmdir, which only takes empty directories.
    testsupport::removeTree(root);
    ::rmdir(a.c_str());
    ::rmdir(b.c_str());
}

TEST(DesktopOptions, CommandLine) {
    // Sizes must be whole: text after the height is refused, and so is 12x7, which has the right
    // form but is too small. A width of 8192 passes and 8193 does not. The seed is an unsigned
    // 64-bit number, so 18446744073709551615 (2^64 - 1) is the largest one; a sign, an empty
    // string or more digits than fit are errors and do not wrap round. Cases without --size expect
    // 0 x 0.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int w, h;
    } cases[] = {
        {{}, true, 0, 0},  // the window takes the display's shape
        {{"--size", "1280x720"}, true, 1280, 720},
        {{"--size", "1280"}, false, 0, 0},
        {{"--size", "12x7"}, false, 0, 0},
        {{"--size", "1280x720x"}, false, 0, 0},
        {{"--assets"}, false, 0, 0},
        {{"--seed", "12a"}, false, 0, 0},
        {{"--size", "1024x768junk"}, false, 0, 0},
        {{"--size", "8193x768"}, false, 0, 0},
        {{"--size", "8192x768"}, true, 8192, 768},
        {{"--seed", "-1"}, false, 0, 0},
        {{"--seed", ""}, false, 0, 0},
        {{"--seed", "12345678901234567890123"}, false, 0, 0},
        {{"--seed", "18446744073709551615"}, true, 0, 0},
        {{"--start", "Piano"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so that a size read in one cannot pass for the result of
        // the next.
        Options o;
        std::string error;
        EXPECT_EQ(parseOptions(c.args, o, error), c.ok) << (c.args.empty() ? "" : c.args[0]);
        if (c.ok) {
            EXPECT_EQ(o.width, c.w);
            EXPECT_EQ(o.height, c.h);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--assets", "/a", "--data-dir", "/d", "--fullscreen", "--seed", "7"}, o, error));
    EXPECT_EQ(o.assets, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.fullscreen);
    // Checked apart from the number, since the seed's value alone does not tell whether one was
    // given.
    EXPECT_TRUE(o.haveSeed);
    EXPECT_EQ(o.seed, 7u);
}

TEST(DesktopOptions, VerboseAndAbout) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--verbose", "--about"}, o, error)) << error;
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.about);
    Options plain;
    ASSERT_TRUE(parseOptions({}, plain, error));
    EXPECT_FALSE(plain.verbose || plain.about);
    // Unset, empty and "0" mean off; the other values tried here, "1" and "yes", mean on.
    for (auto [value, on] : {std::pair<const char*, bool>{nullptr, false}, {"", false}, {"0", false}, {"1", true},
                             {"yes", true}})
        EXPECT_EQ(verboseFromEnvironment(value), on) << (value ? value : "unset");
}

TEST(DesktopOptions, AssetDirectoryOrder) {
    std::string root = testsupport::tempDir();
    std::string error;
    ASSERT_TRUE(makeDirectories(root + "/bin", error));
    ASSERT_TRUE(makeDirectories(root + "/share/playroom/assets", error));
    ASSERT_TRUE(makeDirectories(root + "/build-assets", error));
    std::string bin = root + "/bin";
    EXPECT_EQ(findAssetDir("", bin, root + "/build-assets"), bin + "/../share/playroom/assets") << "installed first";
    EXPECT_EQ(findAssetDir(root + "/build-assets", bin, ""), root + "/build-assets") << "the one given";
    // The installed and the build folder both exist here, yet neither steps in for a given folder
    // that is missing.
    EXPECT_EQ(findAssetDir(root + "/nowhere", bin, root + "/build-assets"), "") << "a given one must exist";
    // Made only now because it wins over share/playroom/assets, which still exists. Created
    // earlier, it would have changed the answer of the first check.
    ASSERT_TRUE(makeDirectories(root + "/assets", error));
    EXPECT_EQ(findAssetDir("", bin, ""), bin + "/../assets") << "a build tree's assets beside the binary";
    // There is no folder called elsewhere, so the system cannot resolve "elsewhere/../assets",
    // although root/assets exists. Shortening such a path as text before testing it would find
    // that folder and break this check.
    EXPECT_EQ(findAssetDir("", root + "/elsewhere", root + "/build-assets"), root + "/build-assets");
    EXPECT_EQ(findAssetDir("", root + "/elsewhere", ""), "");
}

}  // namespace
