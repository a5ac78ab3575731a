// The host services in the browser over a fake page: what each host method
// asks of the page, and that nothing is handed over when there is no drawing.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/HostHelper.h"
#include "app/AppDelegate.h"
#include "app/Host.h"
#include "app/LeaveQuestion.h"
#include "app/Navigation.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "platform/web/WebHost.h"
#include "tests/support/Playroom.h"

using playroom::web::WebHost;

namespace {

// Each request is written down as one line of text in the order it came, so a test can compare the
// whole list and notice an extra or repeated request.
class FakePage : public playroom::web::Page {
public:
    std::vector<std::string> calls;
    void openAboutPage() override { calls.push_back("about"); }
    void leave() override { calls.push_back("leave"); }
    void download(const std::string& path, const std::string& name) override {
        calls.push_back("download " + path + " as " + name);
    }
    void share(const std::string& path, const std::string& name) override {
        calls.push_back("share " + path + " as " + name);
    }
};

class WebHostTest : public EngineTest {
protected:
    // Members are built in the order they are declared, so page and dir have to stand before host,
    // whose initializer uses both.
    FakePage page;
    std::string dir = testsupport::tempDir();
    std::time_t when = 0;
    // The clock reads the member at each call, so the time SetUp stores later is the one the host
    // sees.
    WebHost host{page, dir, [this] { return when; }};

    void SetUp() override {
        EngineTest::SetUp();
        playroom::setHost(&host);
        std::tm tm{};
        // tm_year counts from 1900 and tm_mon from 0, so month 4 is May.
        tm.tm_year = 2024 - 1900;
        tm.tm_mon = 4;
        tm.tm_mday = 1;
        tm.tm_hour = 14;
        tm.tm_min = 3;
        tm.tm_sec = 22;
        // A negative value lets mktime work out daylight saving itself, so the local time stays
        // 14:03:22 in whatever zone the test runs.
        tm.tm_isdst = -1;
        when = std::mktime(&tm);
    }
    void TearDown() override {
        // The host is a member of the fixture and dies with it, so the global pointer is cleared
        // first.
        playroom::setHost(nullptr);
        // A picture left behind would be found by the test that needs it missing.
        std::remove((dir + "/Image_Save.png").c_str());
        EngineTest::TearDown();
    }
    void writeSnapshot(const char* bytes) {
        FILE* f = std::fopen((dir + "/Image_Save.png").c_str(), "wb");
        ASSERT_TRUE(f);
        // fputs stops at the terminating zero, so "" leaves a file of zero bytes.
        std::fputs(bytes, f);
        std::fclose(f);
    }
    using Lines = std::vector<std::string>;
};

TEST_F(WebHostTest, EachHostMethodReachesThePageAndIsTraced) {
    writeSnapshot("\x89PNG picture");
    const std::string snap = dir + "/Image_Save.png", name = "Playroom drawing 2024-05-01 14-03-22.png";
    struct Case {
        void (*call)();
        const char* method;
        const char* logLine;
        std::string page;  // "" = the page is not asked for anything
    } cases[] = {
        {HostHelper::showFullScreenAd, "showFullAd", "ShowFullAd", ""},  // never an advertisement
        {HostHelper::MoreApps, "moreApps", "MoreApps", "about"},
        {AppDelegate::ExitPopUp, "FinishApp", "ExitPopUp", ""},  // the game asks; the page waits for the answer
        {HostHelper::saveImageToCameraRoll, "SaveImageToAlbum", "ShareImage", "download " + snap + " as " + name},
        {HostHelper::shareImage, "ShowShareDailog", "ShareImage", "share " + snap + " as " + name},
    };
    for (const Case& c : cases) {
        page.calls.clear();
        traceLines.clear();
        c.call();
        // The trace is compared whole: MoreApps must give exactly "host moreApps" and then "log
        // MoreApps".
        EXPECT_EQ(traceLines, (Lines{std::string("host ") + c.method, std::string("log ") + c.logLine})) << c.method;
        EXPECT_EQ(page.calls, c.page.empty() ? Lines{} : Lines{c.page}) << c.method;
    }
}

TEST_F(WebHostTest, TheLeaveQuestionIsTheGamesAndThePageSaysGoodbye) {
    engine::Director::getInstance()->runWithScene(playroom::createScreenScene("Start_Screen"));
    frames(2);
    AppDelegate::ExitPopUp();
    frames(15);
    EXPECT_TRUE(playroom::isLeaveQuestionShown());
    EXPECT_TRUE(page.calls.empty()) << "the page waits for the answer";
    // The door held for a second and a bit.
    engine::EventDispatcher::get().dispatchTouch(engine::EventDispatcher::TouchPhase::Began, 0, {652, 768 - 384});
    // The touch stays down throughout, and the extra 0.1 s carries the wait past the hold time.
    wait(playroom::kLeaveHoldSeconds + 0.1);
    // This is checked before the finger lifts, so it is the hold and not the release that makes
    // the page leave, and just once.
    EXPECT_EQ(page.calls, Lines{"leave"});
    engine::EventDispatcher::get().dispatchTouch(engine::EventDispatcher::TouchPhase::Ended, 0, {652, 768 - 384});
}

TEST_F(WebHostTest, WithoutADrawingNothingIsDownloadedOrShared) {
    // The missing file has to come first, because the second round creates one. The cast gives
    // both entries the same type, without which the list's type could not be deduced.
    for (const char* contents : {static_cast<const char*>(nullptr), ""}) {  // no file, an empty file
        if (contents) writeSnapshot(contents);
        traceLines.clear();
        HostHelper::saveImageToCameraRoll();
        HostHelper::shareImage();
        EXPECT_TRUE(page.calls.empty());
        // Each of the two calls accounts for three lines, so indexes 1 and 4 are the second line
        // of each. Asserting the count keeps the indexing below in range.
        ASSERT_EQ(traceLines.size(), 6u);
        EXPECT_EQ(traceLines[1], "log nothing to save: " + dir + "/Image_Save.png is missing");
        EXPECT_EQ(traceLines[4], "log nothing to share: " + dir + "/Image_Save.png is missing");
    }
}

TEST_F(WebHostTest, AMethodTheBrowserHasNotIsMissing) {
    // An unknown name is answered with false alone, leaving neither a trace line nor a request to
    // the page.
    EXPECT_FALSE(host.callStaticVoid("rateThisApp"));
    EXPECT_TRUE(traceLines.empty());
    EXPECT_TRUE(page.calls.empty());
}

TEST(WebDrawingName, DatedInLocalTimeAndSafeAsAFileName) {
    // The current time is used, so only the shape of the name can be checked, not its digits.
    std::string name = playroom::web::drawingFileName(std::time(nullptr));
    // "Playroom drawing YYYY-MM-DD HH-MM-SS.png": digits where the pattern has 9s.
    const std::string pattern = "Playroom drawing 9999-99-99 99-99-99.png";
    // Equal lengths are asserted first because the loop indexes both strings with the same i.
    ASSERT_EQ(name.size(), pattern.size()) << name;
    for (size_t i = 0; i < name.size(); ++i) {
        if (pattern[i] == '9') EXPECT_TRUE(name[i] >= '0' && name[i] <= '9') << name;
        else EXPECT_EQ(name[i], pattern[i]) << name;
    }
}

}  // namespace
