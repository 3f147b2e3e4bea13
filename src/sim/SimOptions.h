#pragma once
// The options of `curbside-sim run`, parsed and checked: everything wrong is
// found here, before the game starts, and named in one line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/OperationCall.h"
#include "engine/input/InputState.h"
#include "platform/PreferenceStore.h"

namespace sim {

// A bad argument: the message names it; the simulator exits with status 2.
class BadArgument : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PrefSetting {
  std::string key;
  platform::PrefValue value;
};

struct ScheduledCall {
  std::int64_t frame = 0;
  engine::OperationCall call;
};

// From its frame on, the car is driven with these (until a later one).
struct ScheduledDrive {
  std::int64_t frame = 0;
  float throttle = 0, steer = 0, brake = 0;
};

struct ScheduledScreenshot {
  std::int64_t frame = 0;
  std::string file;
};

// A key held from its frame for `frames` frames, released in the input phase
// of the frame after.
struct ScheduledKey {
  std::int64_t frame = 0;
  std::int64_t frames = 1;
  engine::Key key = engine::Key::Space;
};

struct StopCondition {
  enum class Kind { None, SceneLoaded, Complete, Fail } kind = Kind::None;
  int scene = 0;
  std::string event() const;  // the world event that ends the run
};

struct RunOptions {
  int scene = 0;
  std::optional<std::string> prefsFile;
  std::vector<PrefSetting> settings;
  std::int64_t frames = 1;
  std::vector<ScheduledCall> calls;
  std::vector<ScheduledDrive> drives;  // sorted by frame
  std::vector<ScheduledKey> keys;
  std::vector<ScheduledScreenshot> screenshots;
  int width = 1280, height = 720;  // of screenshots
  std::uint32_t seed = 1;
  StopCondition until;
  // The active level's reference route drives the active car, in each level
  // the run reaches (level/RouteDriver.h).
  bool autopilot = false;
  // With it, a human-like driver at the wheel instead, seeded by `seed`
  // (level/HumanDriver.h).
  bool asPlayer = false;
  // The scripted ad networks' list (`--ads`, services/AdScript.h), checked.
  std::string adScript;
};

// Each throws BadArgument naming the option and the value.
PrefSetting parseSetting(const std::string& keyEqualsValue);
// A path that is not empty.
std::string parsePrefsFile(const std::string& file);
int parseScene(const std::string& index);
std::int64_t parseFrames(const std::string& count);
// Seconds as frames, S x 60 rounded.
std::int64_t parseSeconds(const std::string& seconds);
std::uint32_t parseSeed(const std::string& seed);
ScheduledKey parseKey(const std::string& frameColonNameColonCount);
// WIDTHxHEIGHT, each 1 to 8192, into the options.
void parseSize(const std::string& widthXHeight, RunOptions& options);
ScheduledCall parseCall(const std::string& frameColonCall);
StopCondition parseUntil(const std::string& what);
// Each `--ads` list checked as the scripted networks read it, then all of
// them as one list, in the order given.
std::string parseAds(const std::vector<std::string>& lists);
ScheduledDrive parseDrive(const std::string& frameColonTSB);
// The file's folder must exist and be writable.
ScheduledScreenshot parseScreenshot(const std::string& frameColonFile);
// What the options mean together: the autopilot and --drive would both
// drive the one car, so they do not go together; a screenshot of a frame the
// run never reaches would silently be missing.
void checkTogether(const RunOptions& options);
// The scenes named by --scene and --until scene=N are among the game's.
void checkScenes(const RunOptions& options, int sceneCount);
// A value that is an option (`--prefs --frames 3`): the value is missing.
void checkNotAnOption(const std::string& option, const std::string& value);

}  // namespace sim
