// The desktop mixer rendered into plain buffers: no audio device involved.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "engine/Audio.h"
#include "platform/desktop/Mixer.h"
#include "platform/desktop/Sound.h"
#include "tests/support/Playroom.h"

using namespace playroom::desktop;

namespace {

// Calls the mixer's render by hand, so sound moves on by exactly the frames a test asks for.
// Playing an id fetches samples from a SoundCache, and render adds up the voices into interleaved
// stereo floats. In the fixture the cache's decoder copies sounds made in memory, whose constant
// levels or ramps show which voices are heard and where in them they are. For a long sound the
// cache keeps a short beginning and decodes the whole on another thread when it is played, so
// tests that need the rest wait for the cache first. The MP3 tests use the real decoder on real
// files.
constexpr int kRate = 44100;

// A sound of constant level: every output sample then says which voices are in it.
std::shared_ptr<Pcm> constant(int16_t value, size_t frames, int channels = 1, int rate = kRate) {
    auto p = std::make_shared<Pcm>();
    p->rate = rate;
    p->channels = channels;
    // Samples are interleaved, so a sound holds frames times channels of them.
    p->samples.assign(frames * static_cast<size_t>(channels), value);
    return p;
}

// Dividing by a power of two is exact in a float, so a single voice at full volume can be compared
// bit for bit.
float level(int16_t v) { return static_cast<float>(v) / 32768.f; }

// A cache whose "files" are made in memory; counts decodes per path.
struct FakeFiles {
    std::map<std::string, std::shared_ptr<Pcm>> files;
    // Atomic, since the cache also runs the decoder on a thread of its own.
    std::map<std::string, std::atomic<int>> decodes;
    std::function<void(const std::string&)> beforeDecode;  // may hold a decode back
    // The returned function keeps a pointer to this object, which must therefore outlive the
    // cache.
    SoundCache::Decoder decoder() {
        return [this](const std::string& path, std::string& error) -> std::shared_ptr<const Pcm> {
            if (beforeDecode) beforeDecode(path);
            // Counted before the lookup, so failed attempts count as well.
            ++decodes[path];
            auto it = files.find(path);
            if (it == files.end()) {
                error = "no such sound";
                return nullptr;
            }
            return std::make_shared<const Pcm>(*it->second);  // a fresh decode, as from a file
        };
    }
};

class DesktopMixer : public EngineTest {
protected:
    // The order matters: the mixer uses the cache, and the cache's decoder uses fake. Members are
    // destroyed in reverse, so each goes before what it depends on.
    FakeFiles fake;
    std::unique_ptr<SoundCache> cache;
    std::unique_ptr<Mixer> mixer;
    void SetUp() override {
        EngineTest::SetUp();
        fake.files["a"] = constant(1000, 4410);       // 0.1 s
        fake.files["b"] = constant(2000, 8820);       // 0.2 s
        fake.files["long"] = constant(3000, 441000);  // 10 s
        cache = std::make_unique<SoundCache>(fake.decoder());
        mixer = std::make_unique<Mixer>(*cache, kRate);
    }
    std::vector<float> render(size_t frames) {
        // -9 lies far outside the range of sound, so a sample that render left unwritten would
        // stand out.
        std::vector<float> out(frames * 2, -9.f);
        mixer->render(out.data(), frames);
        return out;
    }
    size_t fade() const { return mixer->fadeFrames(); }
};

TEST_F(DesktopMixer, OverlappingEffectsAddUpAndEachEndsOnItsOwn) {
    mixer->play(1, "a");
    mixer->play(2, "b");
    mixer->play(3, "a");  // the same sound twice: two voices
    EXPECT_EQ(mixer->voiceCount(), 3u);
    // Ends exactly where both copies of a do. Until then each sample is (1000 + 1000 + 2000) /
    // 32768, about 0.122, and b still has 4410 of its 8820 frames to go. A voice is dropped in the
    // same call that plays its last frame.
    auto out = render(4410);
    for (size_t f : {size_t{0}, size_t{2000}, size_t{4409}}) {
        EXPECT_FLOAT_EQ(out[2 * f], level(1000) * 2 + level(2000)) << f;
        EXPECT_FLOAT_EQ(out[2 * f + 1], out[2 * f]) << "mono plays on both sides";
    }
    EXPECT_EQ(mixer->voiceCount(), 1u) << "both copies of a ended exactly at their length";
    out = render(4410);
    EXPECT_FLOAT_EQ(out[0], level(2000));
    EXPECT_FLOAT_EQ(out[2 * 4409], level(2000));
    EXPECT_EQ(mixer->voiceCount(), 0u);
    out = render(64);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.f; })) << "silence overwrites the buffer";
}

TEST_F(DesktopMixer, StereoKeepsItsSidesAndOtherRatesKeepTheirDuration) {
    auto st = std::make_shared<Pcm>();
    st->rate = kRate;
    st->channels = 2;
    for (int i = 0; i < 100; ++i) st->samples.insert(st->samples.end(), {int16_t(1000), int16_t(-3000)});
    fake.files["stereo"] = st;
    fake.files["half"] = constant(1000, 2205, 1, 22050);  // 0.1 s at half the rate
    mixer->play(1, "stereo");
    auto out = render(100);
    // Index 10 is the left side of frame 5 and index 11 its right.
    EXPECT_FLOAT_EQ(out[10], level(1000));
    EXPECT_FLOAT_EQ(out[11], level(-3000));
    mixer->play(2, "half");
    out = render(4400);
    EXPECT_FLOAT_EQ(out[2 * 4399], level(1000));
    EXPECT_TRUE(mixer->isPlaying(2)) << "a 22.05 kHz sound of 0.1 s lasts 4410 frames at 44.1 kHz";
    // 4400 + 20 frames pass the 4410 that the sound lasts at the output rate, so the voice must be
    // gone.
    render(20);
    EXPECT_EQ(mixer->voiceCount(), 0u);
}

TEST_F(DesktopMixer, StopFadesOneVoiceOutAndLeavesTheOthers) {
    mixer->play(1, "long");
    mixer->play(2, "b");
    render(100);
    mixer->stop(1);
    // The id stops counting as playing at once, while its voice stays in the mix until the fade
    // has been rendered.
    EXPECT_FALSE(mixer->isPlaying(1));
    auto out = render(fade() + 10);
    EXPECT_GT(out[0], level(2000)) << "fading, not cut (no click)";
    // Halfway through the fade the stopped voice must be below 60% of its level; b's constant
    // level is added on top.
    EXPECT_LT(out[2 * (fade() / 2)], level(3000) * 0.6f + level(2000));
    EXPECT_FLOAT_EQ(out[2 * (fade() + 5)], level(2000)) << "gone after the fade, b untouched";
    EXPECT_EQ(mixer->voiceCount(), 1u);
    EXPECT_TRUE(mixer->isPlaying(2));
    // Stopping an id that has ended, or never played, changes nothing.
    mixer->stop(1);
    mixer->stop(77);
    out = render(10);
    EXPECT_FLOAT_EQ(out[0], level(2000));
}

TEST_F(DesktopMixer, StopAllSilencesEverythingButLaterEffectsPlay) {
    mixer->play(1, "long");
    mixer->play(2, "b");
    render(10);
    mixer->stopAll();
    // Voices leave as frames are rendered, not when stopAll is called, so the whole fade has to
    // pass before the count reaches 0.
    render(fade() + 1);
    EXPECT_EQ(mixer->voiceCount(), 0u);
    mixer->play(3, "a");
    auto out = render(10);
    EXPECT_FLOAT_EQ(out[0], level(1000));
}

TEST_F(DesktopMixer, PauseAllHoldsThePlaceAndResumeAllGoesOnFromIt) {
    // A ramp shows where in the sound we are.
    auto ramp = std::make_shared<Pcm>();
    ramp->rate = kRate;
    ramp->channels = 1;
    for (int i = 0; i < 20000; ++i) ramp->samples.push_back(static_cast<int16_t>(i));
    fake.files["ramp"] = ramp;
    mixer->play(1, "ramp");
    render(1000);
    mixer->pauseAll();
    EXPECT_TRUE(mixer->isPaused(1));
    auto out = render(fade() + 1);
    EXPECT_GT(out[0], 0.f) << "pausing fades out too";
    out = render(5000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.f; })) << "held while paused";
    EXPECT_EQ(mixer->voiceCount(), 1u);

    // The pause applies to the voices that existed when it was called, not to the mixer as a
    // whole.
    mixer->play(2, "a");  // played while paused: plays at once
    out = render(10);
    EXPECT_FLOAT_EQ(out[0], level(1000));

    mixer->resumeAll();
    EXPECT_TRUE(mixer->isPlaying(1));
    // With the 10 frames above this makes 4410, the whole of a, so the next buffer holds the ramp
    // alone.
    render(4400);  // a ends
    out = render(fade() + 10);
    // The ramp stood still from the end of its fade-out (fade() frames, give or
    // take one) to the resume, and its fade-in moved on as usual.
    size_t pos = 1000 + fade() + 4400 + fade() + 5;
    EXPECT_NEAR(out[2 * (fade() + 5)], level(static_cast<int16_t>(pos)), 2.f / 32768)
        << "the ramp went on from where it was paused";
}

TEST_F(DesktopMixer, StopWhilePausedAndResumeAfterStopAreHarmless) {
    mixer->play(1, "long");
    mixer->pauseAll();
    render(fade() + 1);
    mixer->stop(1);
    // The paused voice has already faded to silence, so one frame is enough to drop it.
    render(1);
    EXPECT_EQ(mixer->voiceCount(), 0u);
    mixer->play(2, "long");
    mixer->stopAll();
    mixer->resumeAll();  // does not bring a stopping voice back
    render(fade() + 1);
    EXPECT_EQ(mixer->voiceCount(), 0u);
}

// Each voice adds 3000 / 32768, about 0.09, so eleven already pass full scale. Loud sums are bent
// to stay within 1, while quiet ones, such as the 0.122 of the overlapping effects, come out
// unchanged.
TEST_F(DesktopMixer, ManyVoicesAreCappedAndLoudSumsStayInRange) {
    for (int id = 1; id <= 40; ++id) mixer->play(id, "long");
    EXPECT_EQ(mixer->voiceCount(), Mixer::kMaxVoices);
    EXPECT_FALSE(mixer->isPlaying(1)) << "the oldest made room";
    EXPECT_TRUE(mixer->isPlaying(40));
    auto out = render(256);
    for (float s : out) {
        EXPECT_LE(std::fabs(s), 1.f);
        EXPECT_GT(s, 0.8f) << "loud, bent towards full scale rather than cut";
    }
}

TEST_F(DesktopMixer, EachSoundIsDecodedOnceAndABadOneOnceReported) {
    for (int id = 1; id <= 5; ++id) mixer->play(id, "a");
    EXPECT_EQ(fake.decodes["a"], 1);
    mixer->play(6, "missing");
    // The failure is remembered: the second play neither decodes nor logs again, and neither play
    // adds a voice.
    mixer->play(7, "missing");
    EXPECT_EQ(fake.decodes["missing"], 1);
    EXPECT_EQ(std::count_if(traceLines.begin(), traceLines.end(),
                            [](const std::string& l) { return l.find("missing cannot be decoded") != std::string::npos; }),
              1);
    EXPECT_EQ(mixer->voiceCount(), 5u);
}

TEST_F(DesktopMixer, PreloadFillsTheCacheBeforeTheFirstPlay) {
    cache->preloadAsync({"a", "b", "long", "missing"});
    cache->waitForPreload();
    EXPECT_TRUE(cache->preloadDone());
    // The sound that failed is not counted.
    EXPECT_EQ(cache->size(), 3u);
    // The 10 s sound keeps only its beginning until it plays.
    EXPECT_EQ(cache->bytes(), (4410u + 8820u + 17640u) * 2);
    mixer->play(1, "b");
    mixer->play(2, "missing");
    EXPECT_EQ(fake.decodes["b"], 1);
    EXPECT_EQ(fake.decodes["missing"], 1) << "a failure is remembered, not retried";
}

TEST_F(DesktopMixer, RenderingOnAnotherThreadWhileTheGamePlaysAndStops) {
    std::atomic<bool> done{false};
    std::thread device([&] {
        // 512 floats are 256 stereo frames.
        std::vector<float> buf(512);
        while (!done) mixer->render(buf.data(), 256);
    });
    // The uneven steps mix starts, stops, pauses and resumes in many orders while render runs. An
    // id given to stop may have ended already, which has to be harmless.
    for (int id = 1; id <= 2000; ++id) {
        mixer->play(id, id % 3 ? "a" : "long");
        if (id % 7 == 0) mixer->stop(id - 3);
        if (id % 50 == 0) mixer->pauseAll();
        if (id % 50 == 25) mixer->resumeAll();
        if (id % 500 == 0) mixer->stopAll();
    }
    done = true;
    device.join();
    // How far the other thread got differs from run to run, so an upper limit is all that can be
    // checked.
    EXPECT_LE(mixer->voiceCount(), Mixer::kMaxVoices);
}

// A sound whose every frame says where in it it is (never 0, so silence shows a hold).
std::shared_ptr<Pcm> ramp(size_t frames) {
    auto p = constant(0, frames);
    // The values run from 1 to 20000 and then start again, which keeps them within int16_t however
    // long the sound is.
    for (size_t i = 0; i < frames; ++i) p->samples[i] = static_cast<int16_t>(1 + i % 20000);
    return p;
}

TEST_F(DesktopMixer, ALongSoundPlaysWholeFromItsBeginningWithoutAGap) {
    const size_t frames = 3 * kRate, head = static_cast<size_t>(SoundCache::kHeadSeconds * kRate);
    fake.files["tune"] = ramp(frames);
    std::promise<void> gate;
    // A shared future can be copied, as a std::function requires of what it holds, and can be
    // waited on more than once.
    std::shared_future<void> open = gate.get_future().share();
    cache->preloadAsync({"tune"});
    cache->waitForPreload();
    EXPECT_EQ(cache->bytes(), head * 2) << "only its beginning is kept";
    // The whole is held back: the voice plays the beginning, then waits for it.
    fake.beforeDecode = [open](const std::string&) { open.wait(); };
    mixer->play(1, "tune");
    std::vector<float> heard;
    auto collect = [&](size_t n) {
        auto out = render(n);
        size_t silent = 0;
        for (size_t f = 0; f < n; ++f)
            if (out[2 * f] != 0) heard.push_back(out[2 * f]);
            else ++silent;
        return silent;
    };
    // The beginning is 17640 frames, so of the 18640 asked for the last 1000 are silent. The voice
    // must wait there and not end.
    EXPECT_EQ(collect(head + 1000), 1000u) << "the beginning at once, then a hold";
    EXPECT_TRUE(mixer->isPlaying(1));
    gate.set_value();
    cache->waitIdle();
    // 132300 frames are asked for and 114660 are left of the sound, so the silent remainder is
    // 17640, the length of the beginning.
    EXPECT_EQ(collect(frames), head) << "the rest, then the end";
    EXPECT_EQ(mixer->voiceCount(), 0u);
    ASSERT_EQ(heard.size(), frames) << "every frame once";
    // Exact equality works because a lone voice passes through unscaled. Together with the count
    // above, this shows that nothing was skipped or repeated where the beginning joins the rest.
    for (size_t i = 0; i < frames; i += 997) ASSERT_EQ(heard[i], level(fake.files["tune"]->samples[i])) << i;
}

TEST_F(DesktopMixer, WholeLongSoundsStayWithinTheBudgetOnceTheyStop) {
    // Four 1 MB sounds (mono 16-bit, about 12 s each), played one after the other to their ends.
    const size_t frames = (1u << 20) / 2, head = static_cast<size_t>(SoundCache::kHeadSeconds * kRate);
    std::vector<std::string> names{"t1", "t2", "t3", "t4", "t5", "t6"};
    for (auto& n : names) fake.files[n] = constant(100, frames);
    cache->preloadAsync(names);
    cache->waitForPreload();
    for (size_t k = 0; k < names.size(); ++k) {
        mixer->play(static_cast<int>(k + 1), names[k]);
        // Without this wait the voice could reach the end of its beginning and hold there, and
        // would still be counted after the render.
        cache->waitIdle();
        render(frames + 16);
        EXPECT_EQ(mixer->voiceCount(), 0u);
        // The beginnings stay in the cache for good, 6 x 17640 x 2 = 211680 bytes here. The budget
        // limits what whole sounds may take on top of that.
        EXPECT_LE(cache->bytes(), names.size() * head * 2 + SoundCache::kWholeBudget);
    }
    // The one played last is still whole: played again it needs no decode.
    int before = fake.decodes["t6"];
    auto again = cache->get("t6");
    // Asking for a sound tells whether the cache has all of it or just its beginning.
    EXPECT_FALSE(again.partial);
    EXPECT_EQ(fake.decodes["t6"], before);
    EXPECT_TRUE(cache->get("t1").partial) << "the least recently played went";
}

// The real decoder on the game's own sound files.
TEST(DesktopMp3, DecodesAPackagedEffect) {
    std::string path = testsupport::assetDir() + "/Button_Clik.mp3";
    std::string error;
    auto pcm = decodeMp3(path, error);
    ASSERT_TRUE(pcm) << path << ": " << error;
    EXPECT_EQ(pcm->rate, 44100);
    EXPECT_TRUE(pcm->channels == 1 || pcm->channels == 2);
    EXPECT_GT(pcm->seconds(), 0.03);
    EXPECT_LT(pcm->seconds(), 3.0);
    EXPECT_EQ(pcm->samples.size(), pcm->frames() * static_cast<size_t>(pcm->channels));
    int peak = 0;
    // Widened to int first, as the magnitude of -32768 does not fit in int16_t.
    for (int16_t s : pcm->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << "an audible, normalised click";

    // Through the mixer it sounds at once: the first buffer already holds it.
    SoundCache cache;
    Mixer mixer(cache, 44100);
    mixer.play(1, path);
    // Two floats a frame, plus 256 frames past the end, so that the voice finishes within this
    // single render.
    std::vector<float> out(2 * pcm->frames() + 512);
    mixer.render(out.data(), out.size() / 2);
    float loudest = 0;
    for (size_t i = 0; i < 2 * 4410 && i < out.size(); ++i) loudest = std::max(loudest, std::fabs(out[i]));
    EXPECT_GT(loudest, 0.1f) << "sound within the first 0.1 s";
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(DesktopMp3, EveryPackagedSoundDecodes) {
    auto files = listMp3Files(testsupport::assetDir());
    ASSERT_FALSE(files.empty());
    SoundCache cache;
    cache.preloadAsync(files);
    cache.waitForPreload();
    // Failed sounds are left out of the size, so equal counts mean that each file decoded.
    EXPECT_EQ(cache.size(), files.size()) << "some packaged MP3 files do not decode";
}

TEST(DesktopMp3, BrokenFilesFailWithAReason) {
    std::string dir = testsupport::tempDir();
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty.mp3", ""}, {"text.mp3", std::string(5000, 'x')}, {"missing.mp3", "-"}};
    // "-" marks a file that is not to be created, since an empty string already stands for an
    // empty file.
    for (auto& c : cases) {
        std::string path = dir + "/" + c.name;
        if (c.bytes != "-") std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        // A failure is reported by a null result and a filled-in reason, for a missing file just
        // as for bytes that are not MP3.
        EXPECT_FALSE(decodeMp3(path, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        std::remove(path.c_str());
    }
}

}  // namespace
