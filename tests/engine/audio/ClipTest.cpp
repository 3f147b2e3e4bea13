// The clip library's checks, and the synthesis building blocks the game's
// sounds are made of: where a canvas puts a frame past its end, how a clip is
// scaled to its peak, tones that start and end in silence, noise that repeats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/audio/ClipSynth.h"

namespace {

using engine::AudioClip;
using engine::ClipLibrary;

// A stored sample is within this of the float it was made from.
constexpr float kOneStep = 1.0f / 32768;

// Code keeps plain references to clips, so the library has to store them where later additions do
// not move them. A hundred more are added to show it: a single growing array would have moved the
// first.
TEST(ClipLibrary, FindsClipsByNameAndKeepsThemInPlace) {
  ClipLibrary library;
  const AudioClip& first = library.add(AudioClip::fromSamples("Beep", std::vector<float>{0.1f, 0.1f}));
  for (int i = 0; i < 100; ++i)
    library.add(AudioClip::fromSamples("Tone" + std::to_string(i), std::vector<float>{0.2f, 0.2f}));
  EXPECT_EQ(library.find("Beep"), &first);  // adding more never moves a clip
  EXPECT_EQ(library.find("Boop"), nullptr);
  EXPECT_EQ(&library.get("Tone7"), library.find("Tone7"));
  EXPECT_EQ(library.size(), 101u);
}

// Each bad clip meets a library that already holds "Beep", which the taken name needs. Sample
// numbers in the messages count from 0 over the interleaved samples, so 'Bad' is refused for
// sample 1, its right channel.
TEST(ClipLibrary, RefusesBadClipsNamingThem) {
  struct Case {
    const char* what;
    const char* name;
    std::vector<float> samples;
    const char* message;
  };
  const Case cases[] = {
      {"no name", "", {0, 0}, "needs a name"},
      {"a taken name", "Beep", {0, 0}, "already has a clip named 'Beep'"},
      {"no samples", "Empty", {}, "'Empty' has no samples"},
      {"half a frame", "Odd", {0, 0, 0}, "'Odd' has 3 samples"},
      {"not a number", "Bad", {0, std::nanf("")}, "'Bad': sample 1"},
      {"infinite", "Loud", {INFINITY, 0}, "'Loud': sample 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipLibrary library;
    library.add(AudioClip::fromSamples("Beep", std::vector<float>{0, 0}));
    try {
      // Making and adding the clip are both inside the try, so the refusal may come from either.
      library.add(AudioClip::fromSamples(c.name, c.samples));
      ADD_FAILURE() << "accepted";
    } catch (const engine::ProgrammerError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
  }
  ClipLibrary library;
  library.add(AudioClip::fromSamples("Beep", std::vector<float>{0, 0}));
  // The inner catch checks the text and throws again, so EXPECT_THROW still sees the exception and
  // its type. The message must give the missing name and also a name the library does have.
  EXPECT_THROW(
      {
        try {
          library.get("Boop");
        } catch (const engine::ProgrammerError& e) {
          EXPECT_THAT(e.what(), testing::AllOf(testing::HasSubstr("'Boop'"), testing::HasSubstr("Beep")));
          throw;
        }
      },
      engine::ProgrammerError);
}

TEST(ClipCanvas, AFramePastTheEndWrapsOnALoopAndIsDroppedOnAOneShot) {
  struct Case {
    const char* what;
    bool wraps;
    std::int64_t frame;
    std::int64_t landsAt;  // -1: nowhere
  };
  const Case cases[] = {
      {"inside", false, 3, 3},        {"past the end", false, 10, -1},       {"before the start", false, -1, -1},
      {"a loop, inside", true, 3, 3}, {"a loop, past the end", true, 12, 2}, {"a loop, before the start", true, -1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 10 / 48000 s is a canvas of ten frames, short enough to look at each one.
    engine::synth::Canvas canvas(10.0 / engine::kAudioSampleRate, c.wraps);
    ASSERT_EQ(canvas.frames(), 10);
    canvas.add(0, 0.1, 0.1);  // something to scale against when the frame is dropped
    canvas.add(c.frame, 0.5, -0.25);
    // Scaling to a peak of 1 doubles the dot: 0.5 becomes 1 and -0.25 becomes -0.5. On a loop,
    // frame 12 lands on 12 - 10 = 2 and frame -1 on 9. When the dot is dropped, the mark at frame
    // 0 is the loudest and takes the peak instead.
    const AudioClip clip = canvas.finish("Dot", 1.0f);
    ASSERT_EQ(clip.frames(), 10u);
    // Starts at 1 because frame 0 holds the mark. With landsAt at -1 no frame matches, so the
    // whole rest must be silent.
    for (std::int64_t f = 1; f < 10; ++f) {
      const auto i = static_cast<std::size_t>(f) * 2;
      if (f == c.landsAt) {
        EXPECT_FLOAT_EQ(clip.sample(i), 1.0f);
        EXPECT_NEAR(clip.sample(i + 1), -0.5f, kOneStep);
      } else {
        EXPECT_EQ(clip.sample(i), 0.0f) << "frame " << f;
      }
    }
  }
}

TEST(ClipCanvas, FinishScalesTheLoudestSampleToThePeakAndLeavesSilenceSilent) {
  engine::synth::Canvas loud(0.01, false);
  // The loudest sample by size is -4, so the scale is 0.5 / 4 = 0.125 for both channels: 2 becomes
  // 0.25 and -4 becomes -0.5. The balance between left and right stays as it was.
  loud.add(1, 2.0, -4.0);
  const AudioClip scaled = loud.finish("Loud", 0.5f);
  EXPECT_EQ(scaled.name, "Loud");
  EXPECT_NEAR(scaled.sample(2), 0.25f, kOneStep);
  EXPECT_NEAR(scaled.sample(3), -0.5f, kOneStep);
  engine::synth::Canvas quiet(0.01, false);
  // The peak of an empty canvas is 0, so finish() must not divide by it.
  const AudioClip silence = quiet.finish("Quiet", 0.5f);
  EXPECT_TRUE(std::all_of(silence.pcm.begin(), silence.pcm.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(ClipSynthesis, TonesAndBurstsStartAndEndInSilenceAndPanByEqualPower) {
  struct Case {
    const char* what;
    std::function<void(engine::synth::Canvas&)> draw;
  };
  // Declared before the table because the burst's lambda holds a reference to it.
  engine::synth::Noise noise(7);
  const Case cases[] = {
      {"a held tone, panned left",
       [](engine::synth::Canvas& c) { engine::synth::addTone(c, 0, {.amp = 1, .length = 0.2, .pan = -1}); }},
      {"a decaying tone with a sweep",
       [](engine::synth::Canvas& c) {
         engine::synth::addTone(c, 0, {.amp = 1, .length = 0.2, .decay = 0.05, .pan = -1, .sweepFromHz = 900});
       }},
      {"a noise burst",
       [&noise](engine::synth::Canvas& c) {
         engine::synth::addBurst(c, 0, {.amp = 1, .length = 0.2, .pan = -1, .lowpassFrom = 0.8, .lowpassTo = 0.1},
                                 noise);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::synth::Canvas canvas(0.2, false);
    c.draw(canvas);
    const AudioClip clip = canvas.finish("Sound", 1.0f);
    const std::size_t n = clip.pcm.size();
    // A sound that begins or ends away from zero would click. The first and the last left sample,
    // n - 2, may be about 32 steps of 16 bits from zero at most.
    EXPECT_LT(std::fabs(clip.sample(0)), 1e-3f);
    EXPECT_LT(std::fabs(clip.sample(n - 2)), 1e-3f);
    float right = 0;
    for (std::size_t i = 1; i < n; i += 2) right = std::max(right, std::fabs(clip.sample(i)));
    // The limit is far below one 16-bit step, about 3e-5, so every sample on the right must be
    // stored as exactly zero.
    EXPECT_LT(right, 1e-6f);  // fully left: nothing on the right
  }
}

TEST(ClipSynthesis, PitchAndNoiseAreTheSameOnEveryRun) {
  // Note 69 is the A at 440 Hz, and twelve semitones higher, at 81, the frequency doubles.
  EXPECT_DOUBLE_EQ(engine::synth::midiToHz(69), 440.0);
  EXPECT_DOUBLE_EQ(engine::synth::midiToHz(81), 880.0);
  // Two generators with one seed must agree value for value, or a clip made from noise would
  // differ between runs. The third shows that the seed matters at all.
  engine::synth::Noise a(42), b(42), other(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.next();
    ASSERT_EQ(x, b.next());
    ASSERT_GE(x, -1.0);
    ASSERT_LT(x, 1.0);
    differs = differs || x != other.next();
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(engine::synth::Noise(0).next(), engine::synth::Noise(1).next());  // a zero seed would stay zero
}

}  // namespace
