/*
 * Turns the text of command-line values into typed, range-checked parts of RunOptions, and throws
 * BadArgument for text it cannot accept. The parsers share no state: parseSize writes into the
 * options it is given, the others return their result. Most split at the first separator and hand
 * the pieces to engine::parseWholeNumber. Two checks follow once the options are filled in:
 * checkTogether needs the final frame count and the full lists, and checkScenes also needs the
 * number of scenes, so run() in SimMain.cpp calls it from the host's scene setup, before any
 * setting is applied.
 */
#include "sim/SimOptions.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/PreferenceKeys.h"
#include "engine/ParseNumber.h"
#include "services/AdScript.h"
#include "sim/KeyNames.h"

namespace sim {
namespace {

constexpr std::int64_t kMostFrames = std::numeric_limits<std::int64_t>::max();
// A hundred million million seconds: far beyond any run, and S x 60 frames
// still fit in a frame count.
constexpr double kMostSeconds = 1e14;

// A whole number from `lo` to `hi`; the message gives the range as digits.
template <class T>
T wholeNumberIn(const std::string& option, const std::string& text, T lo, T hi, std::string_view what) {
  // Text that does not parse and a number out of range share one message. For --scene -1 it reads:
  // --scene -1: give a build index from 0 to 2147483647.
  T v{};
  if (!engine::parseWholeNumber(text, v) || v < lo || v > hi)
    throw BadArgument(option + " " + text + ": give " + std::string(what) + " from " + std::to_string(lo) + " to " +
                      std::to_string(hi));
  return v;
}

// Written so that NaN, which compares false with everything, is outside.
bool within(float v, float lo, float hi) { return v >= lo && v <= hi; }

}  // namespace

// stopped() in SimMain.cpp compares this text for equality with the names of the current frame's
// events, so it must match them to the letter. SceneLoaded with scene 3 gives scene=3.
std::string StopCondition::event() const {
  switch (kind) {
    case Kind::SceneLoaded: return "scene=" + std::to_string(scene);
    case Kind::Complete: return "LevelComplete";
    case Kind::Fail: return "LevelFail";
    case Kind::None: break;
  }
  return "";
}

// The first = divides the text, so a value may hold more of them: KEY=a=b stores a=b. The key's
// kind, not the look of the value, picks the type put into the variant, and applySettings later
// picks the store's setter from that type; digits given for a String key stay a string.
PrefSetting parseSetting(const std::string& text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) throw BadArgument("--set " + text + ": write it as KEY=VALUE");
  const std::string key = text.substr(0, eq);
  const std::string value = text.substr(eq + 1);
  const core::PrefKeyInfo* info = core::findPreferenceKey(key);
  if (!info) throw BadArgument("--set " + text + ": '" + key + "' is not a preference key (keys are case-sensitive)");
  switch (info->kind) {
    case platform::PrefKind::Int: {
      std::int32_t v = 0;
      if (!engine::parseWholeNumber(value, v))
        throw BadArgument("--set " + text + ": " + key + " holds a 32-bit integer");
      return {key, v};
    }
    // The finite test keeps infinity and NaN out of the store.
    case platform::PrefKind::Float: {
      float v = 0;
      if (!engine::parseWholeNumber(value, v) || !std::isfinite(v))
        throw BadArgument("--set " + text + ": " + key + " holds a finite float");
      return {key, v};
    }
    case platform::PrefKind::String: return {key, value};
  }
  // Reached only when the kind is none of the three above, since each of those cases returns or
  // throws.
  throw BadArgument("--set " + text + ": unknown kind");
}

// Only the first colon divides frame from call, so the call's argument may contain colons.
ScheduledCall parseCall(const std::string& text) {
  const std::size_t colon = text.find(':');
  std::int64_t frame = 0;
  if (colon == std::string::npos || !engine::parseWholeNumber(std::string_view(text).substr(0, colon), frame) ||
      frame < 1)
    throw BadArgument("--call " + text + ": write it as FRAME:Class.Operation(argument), frames from 1");
  // OperationCall::parse reports bad text as a ProgrammerError, which run() would treat as a
  // failure of the program. Changing the type makes it a bad argument, and the message gains the
  // option.
  try {
    return {frame, engine::OperationCall::parse(text.substr(colon + 1))};
  } catch (const engine::ProgrammerError& e) {
    throw BadArgument("--call " + text + ": " + e.what());
  }
}

// Frame 0 is accepted here, unlike in parseCall: a call fires only in the frame equal to its own,
// while a drive holds from its frame on, so 0 simply means from the start.
ScheduledDrive parseDrive(const std::string& text) {
  const std::string usage = "--drive " + text + ": write it as FRAME:THROTTLE,STEERING,BRAKE, e.g. 10:1,0,0";
  const std::size_t colon = text.find(':');
  ScheduledDrive d;
  if (colon == std::string::npos || !engine::parseWholeNumber(std::string_view(text).substr(0, colon), d.frame) ||
      d.frame < 0)
    throw BadArgument(usage);
  float* parts[3] = {&d.throttle, &d.steer, &d.brake};
  std::string_view rest = std::string_view(text).substr(colon + 1);
  // A comma must follow the first two values and must not follow the third, which makes exactly
  // three. For 1,0,0 the rest shrinks to 0,0 and then 0; 1,0 fails at i = 1 for want of a comma,
  // and 1,0,0,0 fails at i = 2 for having one.
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = rest.find(',');
    if ((i < 2) != (comma != std::string_view::npos) || !engine::parseWholeNumber(rest.substr(0, comma), *parts[i]))
      throw BadArgument(usage);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (!within(d.throttle, -1, 1) || !within(d.steer, -1, 1) || !within(d.brake, 0, 1))
    throw BadArgument("--drive " + text + ": throttle and steering go from -1 to 1, brake from 0 to 1");
  return d;
}

// The folder is tested now because the picture is written in the middle of a run. This holds only
// for the moment of parsing; a write that fails later is reported by run() through
// screenshots.failed().
ScheduledScreenshot parseScreenshot(const std::string& text) {
  const std::size_t colon = text.find(':');
  ScheduledScreenshot s;
  if (colon == std::string::npos || !engine::parseWholeNumber(std::string_view(text).substr(0, colon), s.frame) ||
      s.frame < 1 || colon + 1 == text.size())
    throw BadArgument("--screenshot " + text + ": write it as FRAME:FILE.png, frames from 1");
  s.file = text.substr(colon + 1);
  std::filesystem::path folder = std::filesystem::path(s.file).parent_path();
  // A bare name such as shot.png has no parent path, so the current folder is tested instead.
  if (folder.empty()) folder = ".";
  // With an error code is_directory returns false where it would otherwise throw, so a folder that
  // cannot be examined gets the same message as one that is missing.
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw BadArgument("--screenshot " + text + ": " + folder.string() + " is not a folder that exists");
  if (::access(folder.c_str(), W_OK) != 0)
    throw BadArgument("--screenshot " + text + ": the folder " + folder.string() + " cannot be written");
  return s;
}

std::string parsePrefsFile(const std::string& file) {
  if (file.empty()) throw BadArgument("--prefs \"\": give the file of a preference store");
  return file;
}

int parseScene(const std::string& index) {
  return wholeNumberIn<int>("--scene", index, 0, std::numeric_limits<int>::max(), "a build index");
}

std::int64_t parseFrames(const std::string& count) {
  return wholeNumberIn<std::int64_t>("--frames", count, 0, kMostFrames, "a number of frames");
}

// The range is tested before the multiplication, so llround is never given NaN or a value too
// large for its result. Halves round away from zero: 0.01 seconds is 0.6 and becomes 1 frame,
// 0.008 is 0.48 and becomes 0.
std::int64_t parseSeconds(const std::string& seconds) {
  double s = 0;
  if (!engine::parseWholeNumber(seconds, s) || !(s >= 0 && s <= kMostSeconds))
    throw BadArgument("--seconds " + seconds + ": give a number of seconds from 0 to 100000000000000");
  return std::llround(s * 60.0);
}

std::uint32_t parseSeed(const std::string& seed) {
  return wholeNumberIn<std::uint32_t>("--seed", seed, 0, std::numeric_limits<std::uint32_t>::max(), "a seed");
}

ScheduledKey parseKey(const std::string& text) {
  const std::string usage =
      "--key " + text + ": write it as FRAME:KEY or FRAME:KEY:FRAMES, e.g. 10:Up:60, frames from 1";
  const std::size_t colon = text.find(':');
  ScheduledKey k;
  if (colon == std::string::npos || !engine::parseWholeNumber(std::string_view(text).substr(0, colon), k.frame) ||
      k.frame < 1)
    throw BadArgument(usage);
  std::string_view name = std::string_view(text).substr(colon + 1);
  // A further colon marks a count; without one k.frames keeps its default of 1. For 10:Up:60 the
  // name starts as Up:60 and is cut to Up, and the key is down in frames 10 to 69. The count has
  // no upper limit, which ScheduledInput allows for by subtracting frames instead of adding them.
  if (const std::size_t last = name.rfind(':'); last != std::string_view::npos) {
    if (!engine::parseWholeNumber(name.substr(last + 1), k.frames) || k.frames < 1) throw BadArgument(usage);
    name = name.substr(0, last);
  }
  const std::optional<engine::Key> key = keyNamed(name);
  if (!key)
    throw BadArgument("--key " + text + ": '" + std::string(name) + "' is not a key the game reads (" + keyNames() +
                      ")");
  k.key = *key;
  return k;
}

// Both numbers are checked before either is stored, so a throw leaves the options as they were.
void parseSize(const std::string& text, RunOptions& options) {
  const std::size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !engine::parseWholeNumber(std::string_view(text).substr(0, x), w) ||
      !engine::parseWholeNumber(std::string_view(text).substr(x + 1), h) || w < 1 || h < 1 || w > 8192 || h > 8192)
    throw BadArgument("--size " + text + ": write it as WIDTHxHEIGHT, each 1 to 8192");
  options.width = w;
  options.height = h;
}

// Call it after the last option is read, since a later --frames changes the answer. A screenshot
// in the last frame passes. An earlier end through --until is not considered.
void checkTogether(const RunOptions& options) {
  if (options.asPlayer && !options.autopilot)
    throw BadArgument("--as-player without --autopilot: it says who drives the route; give --autopilot too");
  if (options.autopilot && !options.drives.empty())
    throw BadArgument("--autopilot with --drive: both would drive the car; give one or the other");
  for (const ScheduledScreenshot& shot : options.screenshots)
    if (shot.frame > options.frames)
      throw BadArgument("--screenshot " + std::to_string(shot.frame) + ":" + shot.file + ": the run ends at frame " +
                        std::to_string(options.frames));
}

// Only the upper end is compared, because parseScene and parseUntil have refused negative numbers.
// With 12 scenes, 11 passes and 12 throws.
void checkScenes(const RunOptions& options, int sceneCount) {
  const std::string range = ": the game has scenes 0 to " + std::to_string(sceneCount - 1);
  if (options.scene >= sceneCount) throw BadArgument("--scene " + std::to_string(options.scene) + range);
  if (options.until.kind == StopCondition::Kind::SceneLoaded && options.until.scene >= sceneCount)
    throw BadArgument("--until scene=" + std::to_string(options.until.scene) + range);
}

// Only two leading dashes count, so a negative number such as -1 still reaches its own parser.
void checkNotAnOption(const std::string& option, const std::string& value) {
  if (value.rfind("--", 0) == 0)
    throw BadArgument(option + ": its value is missing (" + value + " is the next option)");
}

StopCondition parseUntil(const std::string& what) {
  StopCondition c;
  if (what == "complete") {
    c.kind = StopCondition::Kind::Complete;
  } else if (what == "fail") {
    c.kind = StopCondition::Kind::Fail;
  } else if (what.rfind("scene=", 0) == 0 && engine::parseWholeNumber(std::string_view(what).substr(6), c.scene) &&
             c.scene >= 0) {
    c.kind = StopCondition::Kind::SceneLoaded;
  } else {
    throw BadArgument("--until " + what + ": expected complete, fail or scene=N");
  }
  return c;
}

// The parsed result is dropped: parsing one list at a time serves as the check, and the joined
// text is what the options carry.
std::string parseAds(const std::vector<std::string>& lists) {
  std::string joined;
  for (const std::string& list : lists) {
    try {
      services::AdScript::parse(list);
    } catch (const std::invalid_argument& e) {
      throw BadArgument(e.what());  // it names the entry and the option
    }
    if (!joined.empty()) joined += ',';
    joined += list;
  }
  return joined;
}

}  // namespace sim
