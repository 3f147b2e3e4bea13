#include "sim/SimOptions.h"

#include <unistd.h>

#include <filesystem>

#include "core/PreferenceKeys.h"
#include "engine/ParseNumber.h"

namespace sim {
std::string StopCondition::event() const {
  switch (kind) {
    case Kind::SceneLoaded: return "scene=" + std::to_string(scene);
    case Kind::Complete: return "LevelComplete";
    case Kind::Fail: return "LevelFail";
    case Kind::None: break;
  }
  return "";
}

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
      if (!engine::parseWholeNumber(value, v)) throw BadArgument("--set " + text + ": " + key + " holds a 32-bit integer");
      return {key, v};
    }
    case platform::PrefKind::Float: {
      float v = 0;
      if (!engine::parseWholeNumber(value, v)) throw BadArgument("--set " + text + ": " + key + " holds a float");
      return {key, v};
    }
    case platform::PrefKind::String: return {key, value};
  }
  throw BadArgument("--set " + text + ": unknown kind");
}

ScheduledCall parseCall(const std::string& text) {
  const std::size_t colon = text.find(':');
  std::int64_t frame = 0;
  if (colon == std::string::npos || !engine::parseWholeNumber(std::string_view(text).substr(0, colon), frame) || frame < 1)
    throw BadArgument("--call " + text + ": write it as FRAME:Class.Operation(argument), frames from 1");
  try {
    return {frame, engine::OperationCall::parse(text.substr(colon + 1))};
  } catch (const engine::ProgrammerError& e) {
    throw BadArgument("--call " + text + ": " + e.what());
  }
}

ScheduledDrive parseDrive(const std::string& text) {
  const std::string usage = "--drive " + text + ": write it as FRAME:THROTTLE,STEERING,BRAKE, e.g. 10:1,0,0";
  const std::size_t colon = text.find(':');
  ScheduledDrive d;
  if (colon == std::string::npos || !engine::parseWholeNumber(std::string_view(text).substr(0, colon), d.frame) || d.frame < 0)
    throw BadArgument(usage);
  float* parts[3] = {&d.throttle, &d.steer, &d.brake};
  std::string_view rest = std::string_view(text).substr(colon + 1);
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = rest.find(',');
    if ((i < 2) != (comma != std::string_view::npos) || !engine::parseWholeNumber(rest.substr(0, comma), *parts[i]))
      throw BadArgument(usage);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (d.throttle < -1 || d.throttle > 1 || d.steer < -1 || d.steer > 1 || d.brake < 0 || d.brake > 1)
    throw BadArgument("--drive " + text + ": throttle and steering go from -1 to 1, brake from 0 to 1");
  return d;
}

ScheduledScreenshot parseScreenshot(const std::string& text) {
  const std::size_t colon = text.find(':');
  ScheduledScreenshot s;
  if (colon == std::string::npos || !engine::parseWholeNumber(std::string_view(text).substr(0, colon), s.frame) || s.frame < 1 ||
      colon + 1 == text.size())
    throw BadArgument("--screenshot " + text + ": write it as FRAME:FILE.png, frames from 1");
  s.file = text.substr(colon + 1);
  std::filesystem::path folder = std::filesystem::path(s.file).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw BadArgument("--screenshot " + text + ": " + folder.string() + " is not a folder that exists");
  if (::access(folder.c_str(), W_OK) != 0)
    throw BadArgument("--screenshot " + text + ": the folder " + folder.string() + " cannot be written");
  return s;
}

void checkTogether(const RunOptions& options) {
  if (options.autopilot && !options.drives.empty())
    throw BadArgument("--autopilot with --drive: both would drive the car; give one or the other");
}

StopCondition parseUntil(const std::string& what) {
  StopCondition c;
  if (what == "complete") {
    c.kind = StopCondition::Kind::Complete;
  } else if (what == "fail") {
    c.kind = StopCondition::Kind::Fail;
  } else if (what.rfind("scene=", 0) == 0 && engine::parseWholeNumber(std::string_view(what).substr(6), c.scene)) {
    c.kind = StopCondition::Kind::SceneLoaded;
  } else {
    throw BadArgument("--until " + what + ": expected complete, fail or scene=N");
  }
  return c;
}

}  // namespace sim
