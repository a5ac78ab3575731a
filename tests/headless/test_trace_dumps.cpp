// The runner's dump as the suites read it back: one `dump` command is one
// dump, also when two are printed in one frame, when the scene holds more
// than the screen (the leave question at depth 1), or when a run has
// several dumps at different times.
#include <string>
#include <vector>

#include "app/LeaveQuestion.h"
#include "app/Navigation.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "platform/headless/Headless.h"
#include "tests/support/Playroom.h"

namespace {

using testsupport::Dump;
using testsupport::dumps;
using testsupport::RunResult;

std::vector<std::string> depthOneKinds(const Dump& d) {
    std::vector<std::string> out;
    for (const auto& n : d)
        if (n.depth == 1) out.push_back(n.kind);
    return out;
}

TEST(TraceDumps, EachDumpCommandOfTheRealRunnerIsOneDump) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<double> times;  // of the dumps, in order
    };
    const std::vector<Case> cases = {
        {"two in one frame", "wait 0.1\ndump\ndump\n", {0.1, 0.1}},
        {"a state line between two in one frame", "wait 0.1\ndump\nstate\ndump\n", {0.1, 0.1}},
        {"one frame apart", "wait 0.1\ndump\nwait 0.0167\ndump\n", {0.1, 0.117}},
    };
    for (const Case& c : cases) {
        RunResult r = testsupport::runScreen("Start_Screen", c.script);
        ASSERT_EQ(r.status, 0) << r.err;
        auto all = dumps(r);
        ASSERT_EQ(all.size(), c.times.size()) << c.what;
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_NEAR(all[i].front().t, c.times[i], 1e-9) << c.what;
            EXPECT_EQ(depthOneKinds(all[i]), std::vector<std::string>{"Start_Screen"}) << c.what;
            EXPECT_EQ(all[i].size(), all[0].size()) << c.what << ": the title at rest shows the same nodes";
        }
        EXPECT_EQ(r.dump().size(), all[0].size()) << c.what << ": the last dump alone";
        EXPECT_EQ(r.dump(0.1).size(), all[0].size()) << c.what << ": the last dump at that time alone";
    }
}

// The leave question is put on the scene itself, beside the screen: in
// process, as the desktop and the browser show it, dumped by the runner's own code.
class LeaveQuestionDump : public EngineTest {
protected:
    RunResult trace;
    void SetUp() override {
        EngineTest::SetUp();
        engine::setTraceSink([this](double t, const std::string& kind, const std::string& details) {
            trace.lines.push_back({t, kind, details});
        });
        engine::Director::getInstance()->runWithScene(playroom::createScreenScene("Start_Screen"));
        frames(2);
        playroom::askToLeave([] {});
        frames(15);
        ASSERT_TRUE(playroom::isLeaveQuestionShown());
    }
};

TEST_F(LeaveQuestionDump, TheQuestionStaysInItsScreensDumpAndTwoDumpsInOneFrameStayTwo) {
    trace.lines.clear();
    playroom::headless::dumpScene();
    playroom::headless::dumpScene();
    auto all = dumps(trace);
    ASSERT_EQ(all.size(), 2u);
    for (const Dump& d : all) EXPECT_EQ(depthOneKinds(d), (std::vector<std::string>{"Start_Screen", "Layer"}));
    EXPECT_EQ(all[0].size(), all[1].size());
    EXPECT_EQ(trace.dump().size(), all[1].size());

    frames(1);
    engine::log("between");
    playroom::headless::dumpScene();
    all = dumps(trace);
    ASSERT_EQ(all.size(), 3u) << "a later frame's dump is a dump of its own";
    EXPECT_GT(all[2].front().t, all[1].front().t);
}

}  // namespace
