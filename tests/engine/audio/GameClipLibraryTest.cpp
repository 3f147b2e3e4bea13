// The game's one clip library: every clip by its name, shared by all who ask,
// from any thread, made once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace {

TEST(GameClipLibrary, HoldsEveryClipOfTheGameByName) {
  const engine::ClipLibrary& library = engine::gameClips();
  EXPECT_THAT(library.names(),
              testing::UnorderedElementsAre(engine::clips::kClick, engine::clips::kWin, engine::clips::kFail,
                                            engine::clips::kFireworkPop, engine::clips::kFireworkCrackle,
                                            engine::clips::kMenuMusic, engine::clips::kGameMusic));
  // The shortest synthesis, to see each name holds its own sound.
  EXPECT_EQ(library.get(engine::clips::kClick).samples, engine::synthesizeClick().samples);
}

TEST(GameClipLibrary, EveryCallerFromEveryThreadSharesTheOneLibrary) {
  std::array<const engine::ClipLibrary*, 6> seen{};
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &engine::gameClips(); });
  for (std::thread& t : threads) t.join();
  for (const engine::ClipLibrary* library : seen) EXPECT_EQ(library, &engine::gameClips());
  // Clips stay where they are: a source may point at one for the whole run.
  EXPECT_EQ(&engine::gameClips().get(engine::clips::kWin), &engine::gameClips().get(engine::clips::kWin));
}

}  // namespace
