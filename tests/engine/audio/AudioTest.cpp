// Sources, the mixer, the listener's pause and the silent device, heard
// through the samples each frame mixes. The fixture clip is a ramp: frame i
// holds (i + 1) / 2000 on the left and its negative on the right, so a mixed
// sample tells exactly which frame of the clip was playing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>

#include "engine/OperationCall.h"
#include "engine/audio/AudioSystem.h"
#include "support/WorldFixture.h"

namespace {

using engine::AudioGroup;
using engine::AudioPlay;
using engine::AudioSource;

// Counts frames, not floats: the stereo mix holds two values for each, 1600 in all.
constexpr std::size_t kFrameSamples = 800;  // 48 kHz × 1/60 s

// Frame f holds (f + 1) steps of 8 on the left and as many below zero on the
// right: every frame tells where a voice is, and is stored exactly.
constexpr std::int16_t kRampStep = 8;

// Samples are interleaved, left then right. Values fit in 16 bits up to 4095 frames: the 4000 of
// "Long" end at 32000, so a test that compares samples should stay within that length.
engine::AudioClip ramp(std::string name, std::size_t frames) {
  engine::AudioClip clip{std::move(name), {}};
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>((i + 1) * kRampStep);
    clip.pcm.push_back(v);
    clip.pcm.push_back(static_cast<std::int16_t>(-v));
  }
  return clip;
}

// The value expected from the mix at full volume. The tests read up to frame 1600, about 0.39 of
// full scale, which the mixer passes unchanged. Louder sums are rounded off and would no longer
// match.
float rampLeft(std::size_t frame) { return static_cast<float>((frame + 1) * kRampStep) / engine::kPcmFullScale; }

class Audio : public testing_support::WorldFixture {
 protected:
  // At 800 frames a mix, "Ramp" ends 200 frames into its second mix, and "Long" lasts for five.
  Audio() {
    library.add(ramp("Ramp", 1000));
    library.add(ramp("Long", 4000));
  }

  // The source is given the library's clip, so the library has to outlive its playback. Without a
  // parent the object is a root, and its log path is just its name.
  AudioSource& makeSource(const std::string& name, std::string_view clip, engine::Object* parent = nullptr) {
    AudioSource& s = world.createObject(name, parent).addComponent<AudioSource>();
    s.setClip(library.get(clip));
    return s;
  }
  // Holds the latest frame's mix alone; the next step() replaces it.
  const std::vector<float>& mixed() { return audio.silentDevice()->lastMix(); }
  float left(std::size_t frame) { return mixed().at(frame * 2); }
  float right(std::size_t frame) { return mixed().at(frame * 2 + 1); }
  // Compares with exact zero, so even a faint remainder of a voice counts as sound.
  bool silent() {
    for (float s : mixed())
      if (s != 0.0f) return false;
    return true;
  }

  // The order of these three members matters, since they are destroyed in reverse: the system is
  // taken out of the world first, then it goes, and the clips its voices read go last.
  engine::ClipLibrary library;
  engine::AudioSystem audio{world};
  engine::AddedSystem audioAdded{world, audio, engine::SystemSlot::Audio};
};

TEST_F(Audio, TheHeadlessOutputIsTheSilentDevice) {
  ASSERT_NE(audio.silentDevice(), nullptr);
  EXPECT_EQ(audio.device().name(), "silent");
  EXPECT_EQ(world.findService<engine::AudioSystem>(), &audio);
}

TEST_F(Audio, PlayStartsTheClipFromItsFirstFrameInTheFramesMix) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Long");
  s.play();
  // True from the call on, before any of the clip has been mixed.
  EXPECT_TRUE(s.isPlaying());
  step();
  ASSERT_EQ(mixed().size(), kFrameSamples * 2);
  EXPECT_FLOAT_EQ(left(0), rampLeft(0));
  EXPECT_FLOAT_EQ(right(0), -rampLeft(0));
  EXPECT_FLOAT_EQ(left(799), rampLeft(799));
  step();
  // The second mix begins with frame 800, right after 799, so nothing is lost or repeated between
  // frames.
  EXPECT_FLOAT_EQ(left(0), rampLeft(800));
}

TEST_F(Audio, PlayRestartsTheClipEvenWhilePlaying) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Long");
  s.play();
  step(2);
  EXPECT_FLOAT_EQ(left(0), rampLeft(800));
  s.play();
  step();
  EXPECT_FLOAT_EQ(left(0), rampLeft(0));
  EXPECT_FLOAT_EQ(left(799), rampLeft(799));
  EXPECT_EQ(audio.mixer().playingCount(), 1u);  // the restart reuses, never layers
}

TEST_F(Audio, ALoopingSourceGoesOnFromTheClipsStart) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Engine", "Ramp");
  s.setLoop(true);
  s.play();
  step(2);  // frames 800..1599 of the sound: the clip's end is at 1000
  // Index 199 of this mix is frame 999 of the sound, the clip's last. Index 200 is the clip's
  // first frame again, and 799 is frame 1599, which wraps to 599. The seam falls inside one mix
  // without a gap.
  EXPECT_FLOAT_EQ(left(199), rampLeft(999));
  EXPECT_FLOAT_EQ(left(200), rampLeft(0));
  EXPECT_FLOAT_EQ(left(799), rampLeft(599));
  step(100);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(Audio, AOneShotSourceStopsAtItsEnd) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Ramp");
  s.play();
  step();
  // 800 of the 1000 frames are mixed, so the source is still going. The next mix takes the
  // remaining 200 and ends it.
  EXPECT_TRUE(s.isPlaying());
  step();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(left(199), rampLeft(999));
  // The rest of the buffer must be cleared and not keep older samples. ASSERT stops at the first
  // wrong frame instead of reporting up to 600.
  for (std::size_t f = 200; f < kFrameSamples; ++f) ASSERT_EQ(left(f), 0.0f) << "frame " << f;
  step();
  EXPECT_TRUE(silent());
  EXPECT_EQ(audio.mixer().playingCount(), 0u);
}

TEST_F(Audio, StopSilencesAtOnce) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Long");
  s.play();
  step();
  s.stop();
  // Stopping does not wait for a mix: the source reports it at once, and the next mix holds no
  // tail of the sound.
  EXPECT_FALSE(s.isPlaying());
  step();
  EXPECT_TRUE(silent());
}

TEST_F(Audio, VolumeScalesTheSamples) {
  struct Case {
    float source;
    float group;
    float expected;
  };
  // Source and group volume multiply, 0.5 × 0.5 = 0.25, after each is held within 0 to 1: 2 and 3
  // count as 1, and -1 counts as 0 instead of turning the wave over.
  const Case cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {0.25f, 1, 0.25f}, {0.5f, 0.5f, 0.25f},
                        {0, 1, 0}, {2, 1, 1},       {-1, 1, 0},        {1, 3, 1}};
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Long");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "source " << c.source << ", group " << c.group);
    s.setVolume(c.source);
    audio.setGroupVolume(AudioGroup::Effects, c.group);
    // Restarting puts frame 10 of the clip at index 10 in every case, so the expected value
    // differs by the volume alone.
    s.play();
    step();
    EXPECT_FLOAT_EQ(left(10), rampLeft(10) * c.expected);
    EXPECT_FLOAT_EQ(right(10), -rampLeft(10) * c.expected);
  }
}

TEST_F(Audio, AVolumeChangeReachesTheSoundPlaying) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Long");
  s.play();
  step();
  s.setVolume(0.5f);
  step();
  // The sound goes on at frame 800 with the new volume; a change does not restart it.
  EXPECT_FLOAT_EQ(left(0), rampLeft(800) * 0.5f);
  // A field set by name (a scene builder, the simulator) is taken in at the next late phase.
  engine::setField(s, "volume", engine::FieldValue(0.25f));
  step();
  // The field was written without setVolume(), so the source has to pass it on before this frame's
  // mix, which begins at 2 × 800 = 1600.
  EXPECT_FLOAT_EQ(left(0), rampLeft(1600) * 0.25f);
}

TEST_F(Audio, GroupVolumesOnlyScaleTheirOwnGroup) {
  build([](engine::World&) {});
  AudioSource& effect = makeSource("Horn", "Long");
  AudioSource& music = makeSource("Music", "Long");
  music.setGroup(AudioGroup::Music);
  audio.setGroupVolume(AudioGroup::Effects, 0);
  // Music and GameMusic are separate groups: silencing this one must leave the music source
  // audible.
  audio.setGroupVolume(AudioGroup::GameMusic, 0);
  effect.play();
  music.play();
  step();
  // Exactly one voice is heard. If the effect still sounded, the value would be twice this.
  EXPECT_FLOAT_EQ(left(5), rampLeft(5));
  EXPECT_TRUE(effect.isPlaying());  // muted, still going
}

TEST_F(Audio, TheMuteSilencesEverythingAndGivesBackTheVolumesItFound) {
  build([](engine::World&) {});
  AudioSource& effect = makeSource("Horn", "Long");
  AudioSource& music = makeSource("Music", "Long");
  music.setGroup(AudioGroup::Music);
  // Neither volume is 1, so an unmute that falls back to full volume shows up in the checks below.
  audio.mixer().setMasterVolume(0.5f);
  audio.setGroupVolume(AudioGroup::Music, 0.25f);
  effect.play();
  music.play();
  audio.setMuted(true);
  audio.setMuted(true);  // a second mute must not take 0 for the volume to give back
  step();
  EXPECT_TRUE(silent());
  EXPECT_TRUE(effect.isPlaying());
  audio.setMuted(false);
  step();
  EXPECT_FALSE(audio.muted());
  EXPECT_EQ(audio.mixer().masterVolume(), 0.5f);
  EXPECT_EQ(audio.groupVolume(AudioGroup::Music), 0.25f);
  // Both sounds went on while muted, so they are at frame 800 now: the effect at 1 and the music
  // at 0.25, together 1.25, times the master's 0.5, give 0.625 of the ramp.
  EXPECT_FLOAT_EQ(left(0), (rampLeft(800) + rampLeft(800) * 0.25f) * 0.5f);
}

TEST_F(Audio, VolumesThatAreNotNumbersAreRefusedNamingWhat) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Long");
  s.setVolume(0.5f);
  // Not a number fails every comparison, so a plain clamp to 0 and 1 can let it through. It is
  // refused, and the volume set before stays.
  s.setVolume(std::nanf(""));
  audio.setGroupVolume(AudioGroup::Music, 0.75f);
  audio.setGroupVolume(AudioGroup::Music, std::nanf(""));
  EXPECT_EQ(s.volume(), 0.5f);
  EXPECT_EQ(audio.groupVolume(AudioGroup::Music), 0.75f);
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              testing::ElementsAre(testing::AllOf(testing::HasSubstr("'Horn'"), testing::HasSubstr("not a number")),
                                   testing::AllOf(testing::HasSubstr("music volume"),
                                                  testing::HasSubstr("not a number"))));
}

TEST_F(Audio, ASourceOnAnInactiveObjectIsSilent) {
  build([](engine::World&) {});
  engine::Object& panel = world.createObject("Panel");
  AudioSource& s = makeSource("Horn", "Long", &panel);
  s.play();
  step();
  panel.setActive(false);  // the parent: the source is inactive in the hierarchy
  // The source stops within setActive(), not at the next frame.
  EXPECT_FALSE(s.isPlaying());
  step();
  EXPECT_TRUE(silent());
  s.play();  // refused while inactive
  step();
  EXPECT_TRUE(silent());
  EXPECT_FALSE(s.isPlaying());
  // Only the first play() is logged; the one refused on the inactive object leaves no entry.
  EXPECT_EQ(audio.plays().size(), 1u);
  panel.setActive(true);  // coming back does not resume by itself
  step();
  EXPECT_TRUE(silent());
}

TEST_F(Audio, PlayOnEnableStartsWheneverTheObjectBecomesActive) {
  build([](engine::World&) {});
  engine::Object& o = world.createObject("Music");
  // Made inactive before the source is added, so that adding it starts nothing while the clip and
  // playOnEnable are still being set.
  o.setActive(false);
  AudioSource& s = o.addComponent<AudioSource>();
  s.setClip(library.get("Long"));
  s.playOnEnable = true;
  step();
  EXPECT_TRUE(audio.plays().empty());
  o.setActive(true);
  step();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(left(0), rampLeft(0));
  // Off and on again between two frames still counts as becoming active. The clip starts over at
  // frame 0 instead of going on at 800, and the log gets a second entry.
  o.setActive(false);
  o.setActive(true);
  step();
  EXPECT_FLOAT_EQ(left(0), rampLeft(0));
  EXPECT_EQ(audio.plays().size(), 2u);
}

TEST_F(Audio, ADestroyedSourceStopsItsSound) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Long");
  // A loop cannot end by itself, so the silence at the end has to come from destroying the object.
  s.setLoop(true);
  s.play();
  step();
  s.object().destroy();
  // The count is read after a frame, in which the destruction is carried out. The source must not
  // be used from here on.
  step();
  EXPECT_EQ(audio.mixer().playingCount(), 0u);
  step();
  EXPECT_TRUE(silent());
}

TEST_F(Audio, TheListenersPauseHoldsPlaybackAndResumesWhereItWas) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Ramp");
  s.play();
  step();
  audio.setPaused(true);
  EXPECT_TRUE(audio.paused());
  step(30);  // far past the clip's end, had it gone on
  EXPECT_TRUE(silent());
  // A held source still counts as playing, so game code waiting for the end of a sound keeps
  // waiting during the pause.
  EXPECT_TRUE(s.isPlaying());
  audio.setPaused(false);
  step();
  // 30 paused frames would have been 24000 frames of sound, yet it goes on at 800 and ends 200
  // frames into this mix.
  EXPECT_FLOAT_EQ(left(0), rampLeft(800));
  EXPECT_FLOAT_EQ(left(199), rampLeft(999));
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, TheSilentDeviceMixesEachFramesUnscaledStep) {
  struct Case {
    double step;
    int frames;
    std::int64_t expectedTotal;
  };
  // The total is seconds × 48000. At 1/144 s a frame is due 333.3, and rounding each one alone
  // would give 3 × 333 = 999. The expected 1000 needs the fraction carried over from frame to
  // frame. A step of zero mixes nothing.
  const Case cases[] = {
      {1.0 / 60.0, 60, 48000},
      {1.0 / 30.0, 3, 4800},
      {1.0 / 144.0, 3, 1000},  // 333.3 a frame: the rounding never drifts
      {0.0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step);
    // A world and a system for each case, so the totals count from zero.
    engine::World w;
    engine::AudioSystem a(w);
    engine::AddedSystem added(w, a, engine::SystemSlot::Audio);
    w.setTimeScale(0);  // game time stands still; sound does not
    for (int i = 0; i < c.frames; ++i) w.frame(c.step);
    EXPECT_EQ(a.silentDevice()->framesMixed(), c.expectedTotal);
    EXPECT_EQ(a.mixer().framesAdvanced(), c.expectedTotal);
  }
}

TEST_F(Audio, ThePlayLogRecordsEachStart) {
  build([](engine::World&) {});
  engine::Object& car = world.createObject("Car");
  AudioSource& horn = makeSource("Horn", "Ramp", &car);
  AudioSource& music = makeSource("Music", "Long");
  music.setLoop(true);
  music.play();  // before the first frame: frame 0
  step(3);
  horn.play();
  // A restart is a start too, so the log gets two equal entries for frame 3.
  horn.play();
  AudioSource& empty = world.createObject("Empty").addComponent<AudioSource>();
  empty.play();  // no clip: not a start
  step();
  // Entries come in the order of the calls and name a source by its path from the root, as in
  // "Car/Horn".
  EXPECT_THAT(audio.plays(),
              testing::ElementsAre(AudioPlay{0, "Music", "Long", true}, AudioPlay{3, "Car/Horn", "Ramp", false},
                                   AudioPlay{3, "Car/Horn", "Ramp", false}));
  EXPECT_THAT(logTexts(engine::LogLevel::Warning),
              testing::ElementsAre(testing::AllOf(testing::HasSubstr("'Empty'"), testing::HasSubstr("no clip"))));
}

TEST_F(Audio, ASourceWithoutAnAudioSystemWarnsOnceAndPlaysNothing) {
  engine::World bare;
  engine::AudioClip clip = ramp("Ramp", 10);
  AudioSource& s = bare.createObject("Horn").addComponent<AudioSource>();
  s.setClip(clip);
  s.play();
  // The second call must add no warning, so a source played again and again does not fill the log.
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_THAT(logTexts(engine::LogLevel::Warning), testing::ElementsAre(testing::HasSubstr("no audio system")));
}

TEST_F(Audio, SourcesStopPlayingWhenTheirAudioSystemGoes) {
  engine::World w;
  // Far longer than the single 800-frame mix below, so the clip cannot have run out when the
  // source is found stopped.
  engine::AudioClip clip = ramp("Ramp", 10000);
  AudioSource& s = w.createObject("Horn").addComponent<AudioSource>();
  s.setClip(clip);
  {
    engine::AudioSystem a(w);
    engine::AddedSystem added(w, a, engine::SystemSlot::Audio);
    s.play();
    w.frame();
    EXPECT_TRUE(s.isPlaying());
  }
  // The source outlives the system it played through, so it must not ask the mixer that is gone.
  EXPECT_FALSE(s.isPlaying());
  engine::AudioSystem again(w);
  engine::AddedSystem addedAgain(w, again, engine::SystemSlot::Audio);
  // The same source works with the next system without being added again, and the new log begins
  // empty, hence the count of 1 below.
  s.play();
  w.frame();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(again.plays().size(), 1u);
}

TEST_F(Audio, RegisteredOperationsPlayAndStop) {
  build([](engine::World&) {});
  AudioSource& s = makeSource("Horn", "Long");
  // The operation runs within callOn(), so the state can be checked without a frame.
  engine::OperationCall::parse("AudioSource.Play()").callOn(s);
  EXPECT_TRUE(s.isPlaying());
  engine::OperationCall::parse("AudioSource.Stop()").callOn(s);
  EXPECT_FALSE(s.isPlaying());
}

// --- The mixer on its own ------------------------------------------------------

TEST(Mixer, AFullMixerTakesTheOldestOneShotButNeverALoop) {
  // The captured log is shared between tests, and there is no fixture here to reset it. Without
  // clearing it, the line count below could include another test's lines.
  engine::Log::setEcho(false);
  engine::Log::clearCapture();
  engine::Mixer mixer;
  const engine::AudioClip clip = ramp("Ramp", 100);
  std::vector<engine::VoiceHandle> voices;
  // Fills every voice with one-shots, in a known order of age.
  for (std::size_t i = 0; i < engine::Mixer::kVoices; ++i)
    voices.push_back(mixer.start(clip, 1, false, AudioGroup::Effects));
  const engine::VoiceHandle extra = mixer.start(clip, 1, false, AudioGroup::Effects);
  EXPECT_TRUE(mixer.isPlaying(extra));
  EXPECT_FALSE(mixer.isPlaying(voices.front()));  // the oldest made way
  EXPECT_TRUE(mixer.isPlaying(voices[1]));
  mixer.stopAll();
  for (std::size_t i = 0; i < engine::Mixer::kVoices; ++i) mixer.start(clip, 1, true, AudioGroup::Music);
  // With loops in every voice there is nothing to give up, so the start is refused with an empty
  // handle, and the loops all stay.
  EXPECT_FALSE(mixer.start(clip, 1, false, AudioGroup::Effects));
  EXPECT_EQ(mixer.playingCount(), engine::Mixer::kVoices);
  const auto lines = engine::Log::captured();
  // Only the refusal is logged. Taking over the oldest one-shot earlier was silent.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, testing::HasSubstr("'Ramp' is not played"));
}

TEST(Mixer, AStaleHandleTouchesNothing) {
  engine::Mixer mixer;
  const engine::AudioClip clip = ramp("Ramp", 100);
  const engine::VoiceHandle first = mixer.start(clip, 1, false, AudioGroup::Effects);
  mixer.stop(first);
  const engine::VoiceHandle second = mixer.start(clip, 1, true, AudioGroup::Effects);  // the same voice again
  // Both handles name the same voice, so the index alone cannot tell them apart: the handle has to
  // carry something that changes when a voice is reused.
  EXPECT_EQ(first.index, second.index);
  mixer.stop(first);
  mixer.setVolume(first, 0);
  EXPECT_TRUE(mixer.isPlaying(second));
  EXPECT_EQ(mixer.position(first), -1);
  std::vector<float> out(20);
  mixer.mix(out.data(), 10);
  // Still at full volume. Had the stale handle's setVolume() reached the voice, this would be 0.
  EXPECT_FLOAT_EQ(out[0], rampLeft(0));
}

// Clips are kept at two bytes a sample, half of what floats take, and the
// mixer plays back what was made to within one step of 16 bits; beyond full
// scale is held at full scale.
TEST(Mixer, AClipIsKeptAsSixteenBitsAndMixedBackWithinOneStep) {
  std::vector<float> made;
  for (int i = 0; i < 400; ++i) made.push_back(0.7f * std::sin(static_cast<float>(i) * 0.37f));
  made.insert(made.end(), {1e-6f, -0.49999f, 0.74f, -0.74f});  // below the limiter's knee, as all of these
  const engine::AudioClip clip = engine::AudioClip::fromSamples("Made", made);
  EXPECT_EQ(sizeof(clip.pcm[0]), 2u);
  ASSERT_EQ(clip.pcm.size(), made.size());
  engine::Mixer mixer;
  mixer.start(clip, 1, false, AudioGroup::Effects);
  std::vector<float> out(made.size());
  // mix() counts frames, so it is given half the number of samples. One call covers the whole
  // clip.
  mixer.mix(out.data(), made.size() / 2);
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_NEAR(out[i], made[i], 1.0f / 32768) << "sample " << i;

  // 1.5 and -3 are held at full scale instead of wrapping round to the other sign, as a bare
  // conversion to 16 bits could do.
  const engine::AudioClip loud = engine::AudioClip::fromSamples("Loud", std::vector<float>{1.0f, -1.0f, 1.5f, -3.0f});
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(loud.sample(i), i % 2 ? -1.0f : 1.0f) << "sample " << i;
}

TEST(Mixer, AClipWithNoWholeFrameIsNotPlayed) {
  engine::Log::setEcho(false);
  engine::Log::clearCapture();
  engine::Mixer mixer;
  // One sample is half a stereo frame, so the clip has samples but a length of zero whole frames.
  const engine::AudioClip empty = engine::AudioClip::fromSamples("Empty", std::vector<float>{0.5f});
  EXPECT_FALSE(mixer.start(empty, 1, true, AudioGroup::Effects));
  // Filled with ones, so the zero below shows that mix() clears its output even with no voice
  // playing.
  std::vector<float> out(20, 1.0f);
  mixer.mix(out.data(), 10);  // returns: a looping empty clip would spin here for ever
  EXPECT_EQ(out[0], 0.0f);
  const auto lines = engine::Log::captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, testing::HasSubstr("'Empty'"));
}

TEST(Mixer, ManyLoudSoundsRoundOffBelowFullScale) {
  engine::Mixer mixer;
  const engine::AudioClip loud = engine::AudioClip::fromSamples("Loud", std::vector<float>(2000, 0.6f));
  const engine::AudioClip quiet = engine::AudioClip::fromSamples("Quiet", std::vector<float>(2000, 0.3f));
  std::vector<float> out(200);
  // Two sources add up to 1.2 and sixteen to 9.6. Both sums are beyond full scale and must come
  // out between 0.9 and 1, loud but not over.
  for (int sources : {2, 16}) {
    SCOPED_TRACE(testing::Message() << sources << " sources");
    mixer.stopAll();
    for (int i = 0; i < sources; ++i) mixer.start(loud, 1, false, AudioGroup::Effects);
    mixer.mix(out.data(), 100);
    EXPECT_GT(out[0], 0.9f);
    EXPECT_LE(out[0], 1.0f);
  }
  mixer.stopAll();
  mixer.start(quiet, 1, false, AudioGroup::Effects);
  mixer.mix(out.data(), 100);
  EXPECT_NEAR(out[0], 0.3f, 1.0f / 32768);  // below the knee: untouched
}

// --- Devices -------------------------------------------------------------------

TEST(AudioDevice, SpeakersThatCannotOpenBecomeTheSilentDeviceWithOneWarning) {
  engine::Log::setEcho(false);
  engine::Log::clearCapture();
  engine::Mixer mixer;
  // The caller still gets a working device when the output cannot be opened, so it needs no
  // separate path for a machine without sound.
  auto device = engine::openAudioDevice(mixer, {engine::AudioOutput::Speakers, "no-such-driver"});
  EXPECT_EQ(device->name(), "silent");
  const auto lines = engine::Log::captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
  EXPECT_THAT(lines[0].text, testing::HasSubstr("cannot open the sound output"));
}

TEST(AudioDevice, TheSdlDeviceMixesOnItsOwnThread) {
  engine::Log::setEcho(false);
  engine::Mixer mixer;
  const engine::AudioClip clip = ramp("Ramp", 2400);
  // SDL's dummy driver opens without sound hardware. The device is declared after the mixer and
  // the clip, so it goes before them and its thread does not read what is already destroyed.
  auto device = engine::openAudioDevice(mixer, {engine::AudioOutput::Speakers, "dummy"});
  ASSERT_EQ(device->name(), "sdl:dummy");
  const engine::VoiceHandle v = mixer.start(clip, 1, false, AudioGroup::Effects);
  // No frame runs: the device's own thread plays the 50 ms clip to its end.
  for (int i = 0; i < 500 && mixer.isPlaying(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(mixer.isPlaying(v));
  EXPECT_GT(mixer.framesAdvanced(), 0);
}

}  // namespace
