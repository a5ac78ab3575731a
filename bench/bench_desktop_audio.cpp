// The desktop mixer's cost per device buffer, and decoding the game's sounds.
#include <benchmark/benchmark.h>

#include <vector>

#ifdef PLAYROOM_HAVE_DESKTOP
#include "platform/desktop/Mixer.h"
#include "platform/desktop/Sound.h"

using namespace playroom::desktop;

namespace {

std::shared_ptr<const Pcm> tone(int rate) {
    auto p = std::make_shared<Pcm>();
    p->rate = rate;
    p->channels = 1;
    p->samples.resize(static_cast<size_t>(rate) * 60);
    for (size_t i = 0; i < p->samples.size(); ++i) p->samples[i] = static_cast<int16_t>((i * 37) % 8000);
    return p;
}

// One 256-frame buffer (5.8 ms at 44.1 kHz) with N voices playing; a second
// argument of 1 plays them from 22.05 kHz files (interpolated).
void BM_MixerRender256(benchmark::State& state) {
    auto pcm = tone(state.range(1) ? 22050 : 44100);
    SoundCache cache([pcm](const std::string&, std::string&) { return pcm; });
    Mixer mixer(cache, 44100);
    int id = 0;
    std::vector<float> out(512);
    for (auto _ : state) {
        state.PauseTiming();
        while (mixer.voiceCount() < static_cast<size_t>(state.range(0))) mixer.play(++id, "tone");
        state.ResumeTiming();
        mixer.render(out.data(), 256);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_MixerRender256)->Args({1, 0})->Args({8, 0})->Args({32, 0})->Args({32, 1})->Unit(benchmark::kMicrosecond);

// Decoding every packaged MP3 once, as the preloader does at start.
void BM_DecodeAllPackagedSounds(benchmark::State& state) {
    auto files = listMp3Files(PLAYROOM_ASSET_DIR);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& f : files) {
            std::string error;
            if (auto p = decodeMp3(f, error)) bytes += p->samples.size() * 2;
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DecodeAllPackagedSounds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
#endif
