// The desktop game's log file: private, small, the previous one kept.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/desktop/LogFile.h"
#include "platform/desktop/Paths.h"
#include "tests/support/Playroom.h"

using playroom::desktop::LogFile;

namespace {

// Checks LogFile on real files in temporary folders by opening a log, writing lines and reading
// back both the current file and the one kept before it. Opening moves an earlier log aside, and
// so does a line that would take the file past its size limit. The mode helper uses lstat, so a
// link would be judged by itself and not by its target, and it gives 0 for a path that does not
// exist.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(DesktopLogFile, ANewRunBeginsAfreshAndKeepsTheLastOne) {
    std::string dir = testsupport::tempDir() + "/state/playroom";
    std::string error;
    {
        LogFile log;
        ASSERT_TRUE(log.open(dir, error)) << error;
        EXPECT_EQ(log.path(), dir + "/playroom.log");
        log.write("first run");
        // The log is still open while it is read, so a line held back in a buffer would be missing
        // here.
        EXPECT_EQ(testsupport::readFile(log.path()), "first run\n") << "written at once, not when the game ends";
    }
    EXPECT_EQ(modeOf(dir), 0700u) << "a folder made for the log is the user's alone";
    EXPECT_EQ(modeOf(dir + "/playroom.log"), 0600u);
    // Each pass ends by destroying its log, as the end of a run would. Opening the second run
    // moves "first run" to playroom.log.1, and opening the third replaces that with "second run".
    for (const char* run : {"second run", "third run"}) {
        LogFile log;
        ASSERT_TRUE(log.open(dir, error)) << error;
        log.write(run);
    }
    EXPECT_EQ(testsupport::readFile(dir + "/playroom.log"), "third run\n");
    EXPECT_EQ(testsupport::readFile(dir + "/playroom.log.1"), "second run\n");
    EXPECT_FALSE(playroom::desktop::isFile(dir + "/playroom.log.2")) << "no more than two files";
}

TEST(DesktopLogFile, AFullFileIsMovedAsideSoBothStaySmall) {
    std::string dir = testsupport::tempDir();
    std::string error;
    LogFile log(100);
    ASSERT_TRUE(log.open(dir, error)) << error;
    for (int i = 0; i < 50; ++i) log.write("line " + std::to_string(i) + " of a long game");
    // Cut to 99 characters and a newline, which fills the 100 bytes exactly. The next line then
    // finds no room and pushes this one into playroom.log.1.
    log.write(std::string(500, 'x'));  // one line longer than a whole file
    log.write("the last line");
    std::string now = testsupport::readFile(dir + "/playroom.log"), before = testsupport::readFile(dir + "/playroom.log.1");
    EXPECT_LE(now.size(), 100u);
    EXPECT_LE(before.size(), 100u);
    EXPECT_EQ(now, "the last line\n");
    EXPECT_EQ(before, std::string(99, 'x') + "\n");
}

TEST(DesktopLogFile, ALinkInPlaceOfTheLogIsNotWrittenThrough) {
    std::string dir = testsupport::tempDir();
    std::string victim = dir + "/victim.txt";
    std::ofstream(victim) << "keep me";
    ASSERT_EQ(::symlink(victim.c_str(), (dir + "/playroom.log").c_str()), 0);
    std::string error;
    LogFile log;
    ASSERT_TRUE(log.open(dir, error)) << error;
    log.write("diagnostics");
    // The target keeps its text while the log's path reads back just the new line, so a real file
    // has taken the link's place.
    EXPECT_EQ(testsupport::readFile(victim), "keep me");
    EXPECT_EQ(testsupport::readFile(dir + "/playroom.log"), "diagnostics\n");
}

TEST(DesktopLogFile, AFolderThatCannotBeMadeIsReported) {
    std::string file = testsupport::tempDir() + "/plain";
    std::ofstream(file) << "x";
    std::string error;
    LogFile log;
    // A folder cannot be made below a plain file. The error must name the path, and the log must
    // still accept writes after the failed open and drop them.
    EXPECT_FALSE(log.open(file + "/playroom", error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    log.write("goes nowhere, and nothing breaks");
}

}  // namespace
