// The host services bridge in process: which host method each operation
// calls, the diagnostic line after a call, the silent no-op when the host
// lacks the method, and the banner callback with any string.
#include <set>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Host.h"
#include "app/HostHelper.h"
#include "tests/support/Playroom.h"

namespace {

class RecordingHost : public playroom::Host {
public:
    std::set<std::string> lacks;
    std::vector<std::string> calls;
    bool callStaticVoid(const std::string& method) override {
        if (lacks.count(method)) return false;
        calls.push_back(method);
        return true;
    }
};

class HostBridge : public EngineTest {
protected:
    RecordingHost recorder;
    void SetUp() override {
        EngineTest::SetUp();
        playroom::setHost(&recorder);
    }
    void TearDown() override {
        playroom::setHost(nullptr);
        EngineTest::TearDown();
    }
    static void callAll() {
        HostHelper::MoreApps();
        HostHelper::showFullScreenAd();
        HostHelper::shareImage();
        HostHelper::saveImageToCameraRoll();
        AppDelegate::ExitPopUp();
    }
};

TEST_F(HostBridge, EachOperationCallsItsHostMethodThenLogs) {
    callAll();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"moreApps", "showFullAd", "ShowShareDailog",
                                                        "SaveImageToAlbum", "FinishApp"}));
    // One diagnostic line per call naming the operation; the save and the
    // share write the same one.
    EXPECT_EQ(traceLines, (std::vector<std::string>{"log MoreApps", "log ShowFullAd", "log ShareImage",
                                                    "log ShareImage", "log ExitPopUp"}));
}

TEST_F(HostBridge, MissingMethodsAreSilentNoOps) {
    recorder.lacks = {"moreApps", "showFullAd", "ShowShareDailog", "SaveImageToAlbum", "FinishApp"};
    callAll();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(traceLines.empty());
    // One missing method leaves the others alone.
    recorder.lacks = {"showFullAd"};
    callAll();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"moreApps", "ShowShareDailog", "SaveImageToAlbum", "FinishApp"}));
    EXPECT_EQ(traceLines.size(), 4u);
}

TEST_F(HostBridge, NoHostAtAllIsANoOpToo) {
    playroom::setHost(nullptr);
    callAll();
    EXPECT_TRUE(traceLines.empty());
}

TEST_F(HostBridge, BannerCallbackTakesAnyString) {
    std::string longText(10000, 'x');
    for (const char* value : {"true", "false", "", "TRUE", longText.c_str(), static_cast<const char*>(nullptr)}) {
        traceLines.clear();
        BannerAdLoaded(value);
        EXPECT_EQ(traceLines, std::vector<std::string>{"log Banner Ad Loaded"});
    }
    EXPECT_TRUE(recorder.calls.empty()) << "the callback asks nothing of the host";
}

}  // namespace
