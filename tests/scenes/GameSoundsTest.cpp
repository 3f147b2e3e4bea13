// What makes the game's made-up sounds pleasant: no clipping, no click at the
// ends of one-shots, no seam where the music loops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ClassInfo.h"
#include "scenes/GameSounds.h"

namespace {

using engine::AudioClip;
using engine::ClipLibrary;

class GameClips : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = new ClipLibrary;
    scenes::synthesizeGameClips(*library);
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }
  static float peak(const AudioClip& c) {
    float p = 0;
    for (std::size_t i = 0; i < c.pcm.size(); ++i) p = std::max(p, std::fabs(c.sample(i)));
    return p;
  }
  // The largest jump between neighbouring frames, on either side.
  static float largestStep(const AudioClip& c) {
    float step = 0;
    for (std::size_t i = 2; i < c.pcm.size(); ++i) step = std::max(step, std::fabs(c.sample(i) - c.sample(i - 2)));
    return step;
  }
  static ClipLibrary* library;
};
ClipLibrary* GameClips::library = nullptr;

TEST_F(GameClips, EveryClipIsThereWithALengthThatFitsItsUse) {
  struct Case {
    std::string_view name;
    double shortest, longest;  // s
  };
  const Case cases[] = {{scenes::clips::kClick, 0.03, 0.15},
                        {scenes::clips::kWin, 0.8, 3},
                        {scenes::clips::kFail, 0.8, 3},
                        {scenes::clips::kFireworkPop, 0.2, 1.5},
                        {scenes::clips::kFireworkCrackle, 0.5, 3},
                        {scenes::clips::kMenuMusic, 4, 20},
                        {scenes::clips::kGameMusic, 4, 20}};
  EXPECT_EQ(library->size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const AudioClip* clip = library->find(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->seconds(), c.shortest);
    EXPECT_LE(clip->seconds(), c.longest);
    const float p = peak(*clip);
    EXPECT_GT(p, 0.3f);   // audible
    EXPECT_LE(p, 0.75f);  // with room left for other sounds before the mixer's limiter
  }
}

TEST_F(GameClips, OneShotsStartAndEndInSilence) {
  for (std::string_view name : {scenes::clips::kClick, scenes::clips::kWin, scenes::clips::kFail,
                                scenes::clips::kFireworkPop, scenes::clips::kFireworkCrackle}) {
    SCOPED_TRACE(std::string(name));
    const AudioClip& c = library->get(name);
    EXPECT_LT(std::fabs(c.sample(0)), 1e-3f);
    EXPECT_LT(std::fabs(c.sample(1)), 1e-3f);
    EXPECT_LT(std::fabs(c.sample(c.pcm.size() - 1)), 1e-3f);
    EXPECT_LT(std::fabs(c.sample(c.pcm.size() - 2)), 1e-3f);
  }
}

TEST_F(GameClips, MusicLoopsWithoutASeam) {
  for (std::string_view name : {scenes::clips::kMenuMusic, scenes::clips::kGameMusic}) {
    SCOPED_TRACE(std::string(name));
    const AudioClip& c = library->get(name);
    const std::size_t n = c.pcm.size();
    // From the last frame back to the first is no bigger a jump than any inside the music.
    const float seam = std::max(std::fabs(c.sample(0) - c.sample(n - 2)), std::fabs(c.sample(1) - c.sample(n - 1)));
    EXPECT_LE(seam, largestStep(c));
    EXPECT_GT(std::fabs(c.sample(0)) + std::fabs(c.sample(n - 2)), 0.0f);  // it does ring across the seam
  }
}

TEST_F(GameClips, TheSameSoundsOnEveryRun) {
  const AudioClip again = scenes::synthesizeFireworkCrackle();
  EXPECT_EQ(again.pcm, library->get(scenes::clips::kFireworkCrackle).pcm);
}

// Made ahead on their own thread, the clips are the ones the game takes by
// name afterwards (made once, whoever asks first), and a name the game lacks
// is refused before any thread starts.
TEST(GameClipsAhead, PreparedClipsAreTheOnesTakenLaterAndUnknownNamesAreRefused) {
  scenes::prepareGameClips({scenes::clips::kWin, scenes::clips::kFail});
  const AudioClip& win = scenes::gameClip(scenes::clips::kWin);  // waits for the thread if it is still at it
  EXPECT_EQ(&win, &scenes::gameClip(scenes::clips::kWin));
  EXPECT_EQ(win.pcm, scenes::synthesizeWin().pcm);
  EXPECT_THROW(scenes::prepareGameClips({scenes::clips::kWin, "Horn"}), engine::ProgrammerError);
  scenes::prepareGameClips({scenes::clips::kWin});  // made already: nothing to do
}

}  // namespace
