// The desktop host services, with a stand-in opener that records what it was asked to open.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/AppDelegate.h"
#include "app/Host.h"
#include "app/HostHelper.h"
#include "engine/BackgroundWork.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/Paths.h"
#include "tests/support/Playroom.h"

using namespace playroom::desktop;

namespace {

// Drives DesktopHost against a real temporary folder tree and a real child process. The fixture
// writes a small shell script that appends its arguments to a file, then passes the script, the
// paths, a leave callback and a settable clock to the host through HostSetup. Tests call the host
// by method name, through saveSnapshot, or through HostHelper once the host is installed, and then
// compare the opener's file, the trace lines and the pictures folder. The opener runs as a
// separate process, so its file may be read only after the launcher has been waited for.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A folder that cannot be opened gives an empty list. Skipping names that begin with a dot drops
// "." and "..", and hidden files with them, so the counts taken from this list cover visible
// files. readdir promises no order, hence the sort.
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') out.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class DesktopHostTest : public EngineTest {
protected:
    std::string root, data, pictures, about, opened;
    int asked = 0;
    std::unique_ptr<DesktopHost> host;
    // The host reads this through a lambda that captures the fixture, so changing it in a test
    // moves the host's time at once.
    std::time_t clock = 1717243200;  // a fixed moment, so names are known

    void SetUp() override {
        EngineTest::SetUp();
        root = testsupport::tempDir();
        data = root + "/data dir";
        pictures = root + "/My Pictures";
        // Characters a shell would act on: they must reach the opener as one plain argument.
        about = root + "/share/about 'it's' $(touch pwned); touch pwned.html";
        opened = root + "/opened.txt";
        std::string error;
        ASSERT_TRUE(makeDirectories(data, error)) << error;
        ASSERT_TRUE(makeDirectories(root + "/share", error)) << error;
        write(about, "<html></html>");
        // The opener prints each argument it gets on a line of its own.
        std::string opener = root + "/opener.sh";
        // Quoting "$@" keeps an argument with spaces on one line, so a path that had been split
        // would show up as several lines. The file is appended to, so successive openings add up
        // in order. The child finds the file's name in the environment it inherits.
        write(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$OPENED_LOG\"\n");
        ::chmod(opener.c_str(), 0755);
        ::setenv("OPENED_LOG", opened.c_str(), 1);
        HostSetup s;
        s.writableDir = data;
        s.picturesDir = pictures;
        s.aboutPage = about;
        s.opener = {opener};
        s.askToLeave = [this] { ++asked; };
        s.now = [this] { return clock; };
        host = std::make_unique<DesktopHost>(std::move(s));
    }
    // The host is uninstalled here because its owner, the fixture, is destroyed right after, and
    // the global pointer would be left dangling.
    void TearDown() override {
        playroom::setHost(nullptr);
        ::unsetenv("OPENED_LOG");
        EngineTest::TearDown();
    }
    // Waits for the started openers to exit before reading, as a running one may not have written
    // its line yet. When no opener ran there is no file, and the tests expect an empty string.
    std::string openedArgs() {
        host->launcher().waitAll();
        return testsupport::readFile(opened);
    }
    bool logged(const std::string& needle) const {
        return std::any_of(traceLines.begin(), traceLines.end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    }
};

// The result of callStaticVoid says whether the method is known, not whether anything was opened.
// The trace is compared before the unknown method is tried, so the list holds just the two known
// calls.
TEST_F(DesktopHostTest, AdvertisementsNeverShowAndTheLeaveQuestionIsAskedLater) {
    EXPECT_TRUE(host->callStaticVoid("showFullAd"));
    EXPECT_TRUE(host->callStaticVoid("FinishApp"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(host->launcher().running(), 0u) << "nothing was started for the advertisement";
    EXPECT_EQ(openedArgs(), "");
    EXPECT_EQ(traceLines, (std::vector<std::string>{"host showFullAd", "host FinishApp"}));
    EXPECT_FALSE(host->callStaticVoid("BuyGems")) << "a method the desktop does not have";
}

TEST_F(DesktopHostTest, MoreAppsOpensTheAboutPageAsOneArgument) {
    EXPECT_TRUE(host->callStaticVoid("moreApps"));
    EXPECT_EQ(openedArgs(), about + "\n");
    EXPECT_NE(::access("pwned", F_OK), 0) << "no shell ran the name";
}

// The first call still returns true with no snapshot on disk; the log line is the sole sign that
// nothing was opened. The second finds Image_Save.png in the writable folder, whose name has a
// space in it.
TEST_F(DesktopHostTest, ShareOpensTheSnapshotAndSaysSoWhenThereIsNone) {
    EXPECT_TRUE(host->callStaticVoid("ShowShareDailog"));
    EXPECT_EQ(openedArgs(), "");
    EXPECT_TRUE(logged("nothing to share"));
    write(data + "/Image_Save.png", "png");
    host->callStaticVoid("ShowShareDailog");
    EXPECT_EQ(openedArgs(), data + "/Image_Save.png\n");
}

TEST_F(DesktopHostTest, ARelativeDataDirectoryReachesTheOpenerAsAnAbsolutePath) {
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    // The working directory belongs to the whole process, so it is put back before the final
    // check. The opener is given by its absolute path and is found from either directory.
    ASSERT_EQ(::chdir(root.c_str()), 0);
    std::string error;
    ASSERT_TRUE(makeDirectories("-data", error)) << error;
    write("-data/Image_Save.png", "png");
    HostSetup s;
    s.writableDir = "-data";  // as --data-dir -data would give it
    s.opener = {root + "/opener.sh"};
    DesktopHost h(std::move(s));
    h.callStaticVoid("ShowShareDailog");
    h.launcher().waitAll();
    ASSERT_EQ(::chdir(before), 0);
    EXPECT_EQ(testsupport::readFile(opened), root + "/-data/Image_Save.png\n") << "an opener would read -data/... as an option";
}

TEST_F(DesktopHostTest, SavingNeverOverwritesAnEarlierDrawing) {
    write(data + "/Image_Save.png", "first");
    std::string a = host->saveSnapshot();
    write(data + "/Image_Save.png", "second");
    std::string b = host->saveSnapshot();  // the same second
    // Numbers count up within one second: the first two saves get 1 and 2 for 1717243200. At
    // 1717243261 the name is new again, so the number goes back to 1.
    clock += 61;
    write(data + "/Image_Save.png", "third");
    std::string c = host->saveSnapshot();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, pictures + "/Playroom/" + datedPictureName(1717243200, 1));
    EXPECT_EQ(b, pictures + "/Playroom/" + datedPictureName(1717243200, 2));
    EXPECT_EQ(c, pictures + "/Playroom/" + datedPictureName(1717243261, 1));
    EXPECT_EQ(testsupport::readFile(a), "first");
    EXPECT_EQ(testsupport::readFile(b), "second");
    EXPECT_EQ(testsupport::readFile(c), "third");
    EXPECT_EQ(listDir(pictures + "/Playroom").size(), 3u);
    EXPECT_TRUE(logged("saved the drawing to " + a));
    // The paths above are built with the same naming function as the host's, so they would agree
    // even if its format changed. These two checks pin down the text itself.
    EXPECT_EQ(datedPictureName(1717243200, 2).find("Drawing "), 0u);
    EXPECT_NE(datedPictureName(1717243200, 2).find(" (2).png"), std::string::npos);
}

TEST_F(DesktopHostTest, SaveFailuresAreLoggedAndCreateNothing) {
    EXPECT_TRUE(host->callStaticVoid("SaveImageToAlbum"));
    // The call returns before the copy has been tried, so the log may be read only once the
    // background work is finished.
    engine::BackgroundWork::finishAll();  // the copy is made off the main thread
    EXPECT_TRUE(logged("nothing to save"));
    EXPECT_FALSE(isDirectory(pictures + "/Playroom")) << "no folder made for nothing";

    write(data + "/Image_Save.png", "png");
    std::string error;
    ASSERT_TRUE(makeDirectories(pictures, error));
    // A plain file with the folder's name makes creating the folder fail whatever rights the test
    // runs with, which a permission bit would not do for root.
    write(pictures + "/Playroom", "a file in the way");
    EXPECT_EQ(host->saveSnapshot(), "");
    EXPECT_TRUE(logged("cannot save the drawing"));
}

TEST_F(DesktopHostTest, TheGamesHostCallsReachTheDesktop) {
    // The host is passed as a raw pointer and stays owned by the fixture.
    playroom::setHost(host.get());
    write(data + "/Image_Save.png", "png");
    HostHelper::saveImageToCameraRoll();
    HostHelper::showFullScreenAd();
    HostHelper::MoreApps();
    engine::BackgroundWork::finishAll();  // the copy is made off the main thread
    EXPECT_EQ(listDir(pictures + "/Playroom").size(), 1u);
    EXPECT_TRUE(logged("log ShareImage"));
    EXPECT_TRUE(logged("log ShowFullAd"));
    EXPECT_TRUE(logged("log MoreApps"));
    // The opener's file holds the about page alone, so neither the saved picture nor the
    // advertisement started an opener.
    EXPECT_EQ(openedArgs(), about + "\n");
}

TEST_F(DesktopHostTest, AMissingOpenerIsReportedNotFatal) {
    HostSetup s;
    s.aboutPage = about;
    s.opener = {root + "/no-such-opener"};
    DesktopHost h(std::move(s));
    // The failure is in the trace as soon as the call returns, with no wait for a child, and no
    // entry is left among the running ones.
    EXPECT_TRUE(h.callStaticVoid("moreApps"));
    EXPECT_TRUE(logged("cannot open " + about));
    EXPECT_EQ(h.launcher().running(), 0u);
}

}  // namespace
