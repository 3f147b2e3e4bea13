// The game's one clip library: every clip by its name, shared by all who ask,
// from any thread, made once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "scenes/GameSounds.h"

namespace {

TEST(GameClipLibrary, HoldsEveryClipOfTheGameByName) {
  const engine::ClipLibrary& library = scenes::gameClips();
  EXPECT_THAT(library.names(),
              testing::UnorderedElementsAre(scenes::clips::kClick, scenes::clips::kWin, scenes::clips::kFail,
                                            scenes::clips::kFireworkPop, scenes::clips::kFireworkCrackle,
                                            scenes::clips::kMenuMusic, scenes::clips::kGameMusic));
  // The shortest synthesis, to see each name holds its own sound.
  EXPECT_EQ(library.get(scenes::clips::kClick).pcm, scenes::synthesizeClick().pcm);
}

TEST(GameClipLibrary, EveryCallerFromEveryThreadSharesTheOneLibrary) {
  std::array<const engine::ClipLibrary*, 6> seen{};
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &scenes::gameClips(); });
  for (std::thread& t : threads) t.join();
  for (const engine::ClipLibrary* library : seen) EXPECT_EQ(library, &scenes::gameClips());
  // Clips stay where they are: a source may point at one for the whole run.
  EXPECT_EQ(&scenes::gameClips().get(scenes::clips::kWin), &scenes::gameClips().get(scenes::clips::kWin));
}

}  // namespace
