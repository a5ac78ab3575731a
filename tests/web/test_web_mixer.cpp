// The browser mixer's voices over a fake Web Audio: sounds that are still
// being decoded, stops that overtake them, pauses that keep the place.
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/web/WebMixer.h"
#include "tests/support/Playroom.h"

using playroom::web::SoundOut;
using playroom::web::WebMixer;
using VoiceState = WebMixer::VoiceState;

namespace {

class FakeSound : public SoundOut {
public:
    double clock = 0;
    std::map<std::string, State> states;
    std::map<std::string, double> durations;
    std::vector<std::string> calls;  // "decode P", "start ID P OFFSET", "stop ID"

    State state(const std::string& p) override {
        auto it = states.find(p);
        return it == states.end() ? State::Unknown : it->second;
    }
    void decode(const std::string& p) override {
        calls.push_back("decode " + p);
        if (state(p) == State::Unknown) states[p] = State::Decoding;
    }
    double duration(const std::string& p) override { return durations.count(p) ? durations[p] : 0; }
    double now() override { return clock; }
    void start(int id, const std::string& p, double offset) override {
        calls.push_back(engine::format("start %d %s %.2f", id, p.c_str(), offset));
    }
    void stop(int id) override { calls.push_back("stop " + std::to_string(id)); }

    void ready(const std::string& p, double seconds) {
        states[p] = State::Ready;
        durations[p] = seconds;
    }
};

class WebMixerTest : public EngineTest {
protected:
    FakeSound out;
    WebMixer mixer{out};
    using Calls = std::vector<std::string>;
    VoiceState stateOf(int id) {
        VoiceState s{};
        EXPECT_TRUE(mixer.voiceState(id, s)) << "voice " << id;
        return s;
    }
    bool exists(int id) {
        VoiceState s{};
        return mixer.voiceState(id, s);
    }
};

TEST_F(WebMixerTest, ADecodedSoundStartsAtOnceAndIsForgottenWhenItEnds) {
    out.ready("a.mp3", 0.5);
    mixer.play(1, "a.mp3");
    EXPECT_EQ(out.calls, (Calls{"start 1 a.mp3 0.00"}));
    EXPECT_EQ(stateOf(1), VoiceState::Playing);
    out.clock = 0.49;
    mixer.update();
    EXPECT_TRUE(exists(1));
    out.clock = 0.5;
    mixer.update();
    EXPECT_FALSE(exists(1));
    // Stopping a voice that ended on its own asks nothing of the page.
    mixer.stop(1);
    EXPECT_EQ(out.calls.size(), 1u);
}

TEST_F(WebMixerTest, ASoundStillDecodingStartsWhenReadyUnlessStoppedOrTooLate) {
    struct Case {
        const char* what;
        double readyAt;   // when the decoding ends (audio clock)
        bool stopFirst;   // stopped by the game before that
        bool starts;
    } cases[] = {
        {"ready soon", 0.05, false, true},
        {"ready in time", WebMixer::kMaxWait - 0.1, false, true},
        {"ready too late", WebMixer::kMaxWait + 0.05, false, false},
        {"stopped while decoding", 0.05, true, false},
    };
    for (const Case& c : cases) {
        FakeSound fake;
        WebMixer m(fake);
        m.play(7, "n.mp3");
        EXPECT_EQ(fake.calls, (Calls{"decode n.mp3"})) << c.what;
        if (c.stopFirst) m.stop(7);
        for (fake.clock = 0; fake.clock < c.readyAt; fake.clock += 0.02) m.update();
        fake.ready("n.mp3", 2.0);
        m.update();
        bool started = std::find(fake.calls.begin(), fake.calls.end(), "start 7 n.mp3 0.00") != fake.calls.end();
        EXPECT_EQ(started, c.starts) << c.what;
        VoiceState s{};
        EXPECT_EQ(m.voiceState(7, s), c.starts) << c.what;
        // A voice that never started is never stopped on the page either.
        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "stop 7"), 0) << c.what;
    }
}

TEST_F(WebMixerTest, PauseKeepsThePlaceAndResumeGoesOnFromIt) {
    out.ready("tune.mp3", 10);
    out.ready("click.mp3", 0.2);
    mixer.play(1, "tune.mp3");
    out.clock = 1.5;
    mixer.play(2, "click.mp3");
    out.clock = 1.6;
    mixer.pauseAll();
    EXPECT_EQ(stateOf(1), VoiceState::Paused);
    EXPECT_EQ(stateOf(2), VoiceState::Paused);
    // Paused voices do not end, however long the pause.
    out.clock = 100;
    mixer.update();
    out.calls.clear();
    mixer.resumeAll();
    EXPECT_EQ(out.calls, (Calls{"start 1 tune.mp3 1.60", "start 2 click.mp3 0.10"}));
    // The click had 0.1 s left.
    out.clock = 100.15;
    mixer.update();
    EXPECT_FALSE(exists(2));
    // A second pause adds to the place: 1.6 s, then 1 s more.
    out.clock = 101;
    mixer.pauseAll();
    out.clock = 200;
    out.calls.clear();
    mixer.resumeAll();
    EXPECT_EQ(out.calls, (Calls{"start 1 tune.mp3 2.60"}));
    // 7.4 s of the tune are left.
    out.clock = 207.3;
    mixer.update();
    EXPECT_TRUE(exists(1));
    out.clock = 207.41;
    mixer.update();
    EXPECT_FALSE(exists(1));
}

TEST_F(WebMixerTest, SoundsPlayedWhilePausedPlayAndAWaitingOneWaitsAfresh) {
    out.ready("a.mp3", 5);
    mixer.play(1, "w.mp3");  // still decoding
    mixer.pauseAll();
    EXPECT_EQ(stateOf(1), VoiceState::Paused);
    mixer.play(2, "a.mp3");  // as on the desktop: a new effect is not paused
    EXPECT_EQ(stateOf(2), VoiceState::Playing);
    out.clock = 30;  // far past the wait limit, but paused time does not count
    mixer.update();
    mixer.resumeAll();
    EXPECT_EQ(stateOf(1), VoiceState::Waiting);
    out.ready("w.mp3", 1);
    out.clock = 30.2;
    mixer.update();
    EXPECT_EQ(stateOf(1), VoiceState::Playing);
    EXPECT_EQ(out.calls.back(), "start 1 w.mp3 0.00");
}

TEST_F(WebMixerTest, StopAllStopsWhatPlaysAndDropsWhatWaits) {
    out.ready("a.mp3", 5);
    mixer.play(1, "a.mp3");
    mixer.play(2, "b.mp3");
    mixer.play(3, "a.mp3");
    mixer.pauseAll();
    mixer.play(4, "a.mp3");
    out.calls.clear();
    mixer.stopAll();
    // Paused voices are silent already; only the one still playing is faded out.
    EXPECT_EQ(out.calls, (Calls{"stop 4"}));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    out.ready("b.mp3", 1);
    mixer.update();
    mixer.resumeAll();
    EXPECT_EQ(out.calls, (Calls{"stop 4"}));
}

TEST_F(WebMixerTest, PastTheVoiceLimitTheOldestGoes) {
    out.ready("a.mp3", 60);
    for (int id = 1; id <= static_cast<int>(WebMixer::kMaxVoices); ++id) mixer.play(id, "a.mp3");
    out.calls.clear();
    mixer.play(100, "a.mp3");
    EXPECT_EQ(out.calls, (Calls{"stop 1", "start 100 a.mp3 0.00"}));
    EXPECT_EQ(mixer.voiceCount(), WebMixer::kMaxVoices);
    EXPECT_FALSE(exists(1));
}

TEST_F(WebMixerTest, ASoundTheBrowserCannotDecodeIsReportedOnceAndNeverPlays) {
    mixer.play(1, "/assets/bad.mp3");
    out.states["/assets/bad.mp3"] = SoundOut::State::Failed;
    mixer.update();
    mixer.play(2, "/assets/bad.mp3");
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(std::count(traceLines.begin(), traceLines.end(), "log asset bad.mp3: not playable in this browser"), 1);
    for (const auto& c : out.calls) EXPECT_EQ(c.rfind("start", 0), std::string::npos) << c;
}

TEST_F(WebMixerTest, PreloadAsksForDecodingOnly) {
    mixer.preload("x.mp3");
    EXPECT_EQ(out.calls, (Calls{"decode x.mp3"}));
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

}  // namespace
