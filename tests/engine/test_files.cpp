// Bounded reads, output files that are only ever regular files, and the one
// strict number reader of the command lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/DurableFile.h"
#include "engine/FileUtils.h"
#include "engine/Numbers.h"
#include "tests/support/Playroom.h"

using engine::FileKind;
using engine::FileUtils;

namespace {

using testsupport::readFile;

// Each test gets a temporary folder from SetUp, fills it by short name with files, links, pipes
// and holes, and runs the engine's readers and writers on them; TearDown removes the folder again.
// Case tables pair a path with the expected outcome and a piece of the reason text, so a refusal
// for the wrong reason fails too. After the writes, the tests also look at the neighbours: link
// targets, the links themselves and the folder listing. The Numbers tests need no folder, since
// they only parse strings.
class Files : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::tempDir(); }
    void TearDown() override { testsupport::removeTree(dir_); }
    std::string at(const std::string& name) const { return dir_ + "/" + name; }
    // The stream is a temporary, so the bytes are flushed and the file closed when this statement
    // ends, before any reader opens it.
    void make(const std::string& name, const std::string& bytes) const { std::ofstream(at(name), std::ios::binary) << bytes; }
    // A file of `bytes` that takes no disk space (a hole).
    void makeSparse(const std::string& name, off_t bytes) const {
        int fd = ::open(at(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Growing an empty file this way makes it read back as `bytes` zeros. A failed ASSERT
        // leaves only this helper; the calling test carries on.
        ASSERT_EQ(::ftruncate(fd, bytes), 0);
        ::close(fd);
    }
    std::string dir_;
};

TEST_F(Files, ReadsOnlyRegularFilesWithinTheirKindsLimit) {
    // Asked of the code, not written out, so the two boundary files below follow the limit if it
    // changes.
    const size_t limit = FileUtils::maxBytes(FileKind::Picture);
    make("small", "12345");
    ASSERT_EQ(::symlink(at("small").c_str(), at("link-to-small").c_str()), 0);
    // A device like this reports no useful size and never ends, so a size check alone would not
    // stop the read; the file type has to.
    ASSERT_EQ(::symlink("/dev/zero", at("link-to-zero").c_str()), 0);
    ASSERT_EQ(::mkdir(at("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0644), 0);  // no writer: opening it must not wait for one
    // The limit is inclusive: exactly `limit` bytes are accepted, one byte more is refused.
    makeSparse("at-limit", static_cast<off_t>(limit));
    makeSparse("past-limit", static_cast<off_t>(limit) + 1);
    struct Case {
        const char* name;
        bool ok;
        const char* why;
    } cases[] = {
        {"small", true, ""},
        {"link-to-small", true, ""},  // the packaged folder may be a farm of links
        {"at-limit", true, ""},
        {"past-limit", false, "too large for a picture"},
        {"link-to-zero", false, "not a regular file"},
        {"folder", false, "a directory"},
        {"pipe", false, "not a regular file"},
        {"none", false, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto bytes = FileUtils::readFile(at(c.name), FileKind::Picture, &why);
        EXPECT_EQ(bytes.has_value(), c.ok) << why;
        // The check without reading must give the same verdict as the read itself, for accepted
        // and refused paths alike.
        EXPECT_EQ(FileUtils::checkFile(at(c.name), FileKind::Picture), c.ok);
        if (!c.ok) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        } else if (std::string(c.name) != "at-limit") {
            // The link has to yield its target's bytes. The at-limit file is left out because it
            // holds only zeros; its size is compared after the loop.
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "12345");
        }
    }
    // A full-size result shows the boundary file was not cut short.
    EXPECT_EQ(FileUtils::readFile(at("at-limit"), FileKind::Picture)->size(), limit);
}

TEST_F(Files, EachKindHasItsOwnLimitFarAboveWhatTheGameShips) {
    // The largest packaged file of each kind is a few hundred KB at most.
    for (FileKind k : {FileKind::Picture, FileKind::Sound, FileKind::Font, FileKind::Particles, FileKind::Script}) {
        EXPECT_GE(FileUtils::maxBytes(k), 1024u * 1024u);
        EXPECT_LE(FileUtils::maxBytes(k), 64u * 1024u * 1024u);
    }
    // Two megabytes lies between two limits: too much for particles, fine for a picture. The same
    // file gets both answers, so the kind passed in decides.
    makeSparse("two-mb", 2 * 1024 * 1024);
    EXPECT_FALSE(FileUtils::readFile(at("two-mb"), FileKind::Particles).has_value());
    EXPECT_TRUE(FileUtils::readFile(at("two-mb"), FileKind::Picture).has_value());
}

TEST_F(Files, AStreamIsReadUpToItsLimitAndNoFurther) {
    std::string out;
    std::FILE* zero = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zero, nullptr);
    // The stream has no end, so the call can only return if the reader stops by itself.
    EXPECT_FALSE(FileUtils::readStream(zero, FileKind::Script, out)) << "an endless stream is refused";
    EXPECT_LE(out.size(), FileUtils::maxBytes(FileKind::Script));
    std::fclose(zero);
    make("script", "wait 1\n");
    std::FILE* f = std::fopen(at("script").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // `out` is reused from the refused read. The exact comparison below fails if the reader
    // appends to old contents instead of replacing them.
    EXPECT_TRUE(FileUtils::readStream(f, FileKind::Script, out));
    EXPECT_EQ(out, "wait 1\n");
    std::fclose(f);
}

TEST_F(Files, OutputGoesOnlyToARegularFileAndNeverThroughALink) {
    make("victim", "keep me");
    make("old.png", "old");
    ASSERT_EQ(::symlink(at("victim").c_str(), at("link.png").c_str()), 0);
    // The target does not exist, so a check that follows links would take this path for a free
    // name, and a plain creating open would make the file "nowhere".
    ASSERT_EQ(::symlink(at("nowhere").c_str(), at("dangling.png").c_str()), 0);
    ASSERT_EQ(::mkdir(at("folder.png").c_str(), 0755), 0);
    // Nobody reads from this pipe, so a blocking open for writing would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(at("pipe.png").c_str(), 0644), 0);
    struct Case {
        std::string path;
        bool ok;
        const char* why;
    } cases[] = {
        {at("new.png"), true, ""},
        {at("old.png"), true, ""},
        {at("link.png"), false, "is a symbolic link, not a regular file"},
        {at("dangling.png"), false, "is a symbolic link"},
        {at("folder.png"), false, "is a directory"},
        {at("pipe.png"), false, "is a pipe"},
        {"/dev/null", false, "is a device"},
        {at("no/such/folder.png"), false, "No such file or directory"},
    };
    const std::vector<unsigned char> bytes = {'n', 'e', 'w'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why, checked;
        // The accepted cases cover both creating a file (new.png) and replacing one (old.png).
        EXPECT_EQ(engine::writeFileReplacing(c.path, bytes.data(), bytes.size(), why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(readFile(c.path), "new");
            // This runs after the write, so even new.png is an existing regular file by now.
            EXPECT_TRUE(FileUtils::checkOutputPath(c.path, checked));
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
    EXPECT_EQ(readFile(at("victim")), "keep me") << "nothing was written through the link";
    struct stat st {};
    // lstat looks at the link itself; stat would follow it to the victim and report a regular
    // file.
    ASSERT_EQ(::lstat(at("link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link itself is left as it was";
    EXPECT_NE(::access(at("nowhere").c_str(), F_OK), 0) << "a dangling link's target is not created";
}

TEST_F(Files, ALeftoverTemporaryFileOrALinkInItsPlaceIsNotWrittenThrough) {
    make("victim", "keep me");
    // Named like the writer's own temporary files: a link there is never followed.
    ASSERT_EQ(::symlink(at("victim").c_str(), at(".shot.png.AAAAAA").c_str()), 0);
    // Two different bytes, so the second write can't pass by leaving the first file in place: one
    // call creates, the next replaces.
    const std::vector<unsigned char> a = {'a'}, b = {'b'};
    std::string why;
    ASSERT_TRUE(engine::writeFileReplacing(at("shot.png"), a.data(), a.size(), why)) << why;
    EXPECT_EQ(readFile(at("shot.png")), "a");
    ASSERT_TRUE(engine::writeFileReplacing(at("shot.png"), b.data(), b.size(), why)) << why;
    EXPECT_EQ(readFile(at("shot.png")), "b");
    EXPECT_EQ(readFile(at("victim")), "keep me");
    std::vector<std::string> names;
    // The iterator includes hidden names but gives them in no fixed order, hence the sort; '.'
    // sorts before the letters.
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".shot.png.AAAAAA", "shot.png", "victim"}))
        << "no temporary file is left behind";
}

TEST_F(Files, AppendingRefusesLinksAndDevices) {
    make("victim", "keep me");
    ASSERT_EQ(::symlink(at("victim").c_str(), at("counts-link").c_str()), 0);
    std::string why;
    // The first call creates the file, the second has to add after "one" and not truncate it.
    EXPECT_TRUE(FileUtils::appendToFile(at("counts"), "one\n", why)) << why;
    EXPECT_TRUE(FileUtils::appendToFile(at("counts"), "two\n", why)) << why;
    EXPECT_EQ(readFile(at("counts")), "one\ntwo\n");
    // The link leads to an ordinary file that could be appended to, so being a link is the only
    // ground for refusal.
    EXPECT_FALSE(FileUtils::appendToFile(at("counts-link"), "x\n", why));
    EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
    EXPECT_FALSE(FileUtils::appendToFile("/dev/null", "x\n", why));
    EXPECT_NE(why.find("device"), std::string::npos) << why;
    EXPECT_EQ(readFile(at("victim")), "keep me");
}

TEST(Numbers, TheWholeTextIsTheNumberAndItMustBeInRange) {
    // The range is -100 to 100 with both ends included, so 101 and -101 are each one step outside.
    struct Case {
        const char* text;
        bool ok;
        long long value;
    } cases[] = {
        {"0", true, 0},          {"7", true, 7},           {"100", true, 100},      {"-100", true, -100},
        {"101", false, 0},       {"-101", false, 0},       {"", false, 0},          {"-", false, 0},
        {"+5", false, 0},        {" 5", false, 0},         {"5 ", false, 0},        {"5x", false, 0},
        {"0x10", false, 0},      {"1e2", false, 0},        {"5.0", false, 0},       {"--5", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // The starting value lies outside the allowed range, so no successful parse could produce
        // it and an untouched variable is easy to tell.
        long long v = 12345;
        EXPECT_EQ(engine::parseWhole(c.text, -100LL, 100LL, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 12345) << '"' << c.text << "\" leaves the value alone when refused";
    }
    int i = 0;
    EXPECT_TRUE(engine::parseWhole("2147483647", INT32_MIN, INT32_MAX, i));
    EXPECT_EQ(i, INT32_MAX);
    EXPECT_TRUE(engine::parseWhole("-2147483648", INT32_MIN, INT32_MAX, i));
    EXPECT_EQ(i, INT32_MIN);
    // One more than INT32_MAX fits in 64 bits but not in an int; it must be refused, not wrapped
    // round to a negative number.
    EXPECT_FALSE(engine::parseWhole("2147483648", INT32_MIN, INT32_MAX, i));
    EXPECT_FALSE(engine::parseWhole("99999999999", INT32_MIN, INT32_MAX, i));
    // The value would be 0, which is in range, so the sign alone causes the refusal.
    EXPECT_FALSE(engine::parseWhole("-0", 0, 10, i)) << "no sign where no negative is allowed";
    long long ll = 0;
    EXPECT_TRUE(engine::parseWhole("-9223372036854775808", INT64_MIN, INT64_MAX, ll));
    EXPECT_EQ(ll, INT64_MIN);
    // One past INT64_MAX has no signed 64-bit value, so a range check made after converting would
    // come too late.
    EXPECT_FALSE(engine::parseWhole("9223372036854775808", INT64_MIN, INT64_MAX, ll));
}

TEST(Numbers, SeedsTakeEverySixtyFourBitValueAndNothingElse) {
    uint64_t s = 0;
    // The form without a range accepts up to 2^64 - 1, the number here; the first bad text below
    // is one higher.
    EXPECT_TRUE(engine::parseWhole("18446744073709551615", s));
    EXPECT_EQ(s, UINT64_MAX);
    EXPECT_TRUE(engine::parseWhole("0", s));
    EXPECT_EQ(s, 0u);
    for (const char* bad : {"18446744073709551616", "-1", "", " 1", "1 ", "+1", "12345678901234567890123"})
        EXPECT_FALSE(engine::parseWhole(bad, s)) << '"' << bad << '"';
}

TEST(Numbers, SizesAreTwoWholeNumbersJoinedByAnX) {
    // Each side must lie in 64 to 8192 by itself: 63x100 fails on its width although the height is
    // fine. In 1024x768x2 the part after the first x is not a whole number.
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {
        {"1024x768", true, 1024, 768}, {"64x64", true, 64, 64},     {"8192x8192", true, 8192, 8192},
        {"1024x768junk", false, 0, 0}, {"1024x", false, 0, 0},      {"x768", false, 0, 0},
        {"1024", false, 0, 0},         {"63x100", false, 0, 0},     {"8193x100", false, 0, 0},
        {"1024X768", false, 0, 0},     {"1024x768x2", false, 0, 0}, {"-1024x768", false, 0, 0},
        {" 1024x768", false, 0, 0},    {"1024 x 768", false, 0, 0}, {"99999999999x1", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Neither side can parse to -1, so an accepted size has to set both.
        int w = -1, h = -1;
        EXPECT_EQ(engine::parseSize(c.text, 64, 8192, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

}  // namespace
