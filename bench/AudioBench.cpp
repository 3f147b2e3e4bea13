// Mixing one 1/60 s frame (800 stereo frames at 48 kHz) with 16 sources
// playing: the work the sound card's thread (or the silent device) does each
// frame in a busy moment of the game.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Mixer.h"
#include "scenes/GameSounds.h"

namespace {

void BM_MixFrame16Sources(benchmark::State& state) {
  const engine::AudioClip music = scenes::synthesizeGameMusic();
  const engine::AudioClip pop = scenes::synthesizeFireworkPop();
  engine::Mixer mixer;
  for (int i = 0; i < 16; ++i) {
    const bool isMusic = i < 2;
    mixer.start(isMusic ? music : pop, 0.8f, true, isMusic ? engine::AudioGroup::Music : engine::AudioGroup::Effects);
  }
  constexpr std::size_t kFrames = engine::kAudioSampleRate / 60;
  std::vector<float> out(kFrames * engine::kAudioChannels);
  for (auto _ : state) {
    mixer.mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFrames));
}
BENCHMARK(BM_MixFrame16Sources);

}  // namespace
