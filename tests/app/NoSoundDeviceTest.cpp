// A machine with no sound card: the game says so in one line of its own,
// and the sound library under SDL says nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace {

TEST(NoSoundDevice, OneLineOfOursAndNoneOfTheSoundLibrarys) {
  engine::Mixer mixer;
  engine::Log::setEcho(true);  // the game's line on standard error, as a player sees it
  testing::internal::CaptureStderr();
  // The Linux sound library by name: on a machine without a card it fails
  // to open, after its own messages unless they are silenced.
  auto device = engine::openAudioDevice(mixer, {engine::AudioOutput::Speakers, "alsa"});
  const std::string err = testing::internal::GetCapturedStderr();
  engine::Log::setEcho(false);
  if (device->name() != "silent") GTEST_SKIP() << "this machine has a sound device (" << device->name() << ")";
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_THAT(err, testing::HasSubstr("without sound"));
  EXPECT_THAT(err, testing::Not(testing::HasSubstr("ALSA lib")));
}

}  // namespace
