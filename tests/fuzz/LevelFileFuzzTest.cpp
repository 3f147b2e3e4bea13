// Spoiled level files: every mutation of the real levels either loads or is
// refused with a message that names the file and, when the text is JSON, the
// field; nothing crashes, throws or hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/ContentJson.h"
#include "fuzz/FuzzRun.h"
#include "level/LevelFile.h"
#include "level/LevelLimits.h"

namespace {

constexpr std::uint32_t kSeed = 20261225;
constexpr std::uint32_t kInputs = 10000;
// The run is shared among tests of 1,250 inputs each, so that each stays near
// 6 s under the sanitizers (a level file is 12 kB on average, and each input
// is parsed once or twice as JSON).
constexpr std::uint32_t kShards = 8;

// Every field a level file may hold, at any depth (docs/levels.md).
constexpr const char* kFields[] = {"level",    "name",      "kind",        "start",    "ground",
                                   "kerbs",    "obstacles", "checkpoints", "zone",     "finish",
                                   "special",  "scenery",   "route",       "barriers", "barriersCostChance",
                                   "position", "size",      "rotation",    "colour",   "shape",
                                   "tag",      "collider",  "boxes",       "spin",     "felt",
                                   "from",     "to",        "base",        "height",   "direction"};

// A field quoted ('size'), an entry of a list (obstacles[3]), a field named
// first ("level07.json: start must be an object"), or a field the file
// should not have.
bool namesAField(const std::string& source, const std::string& message) {
  if (message.find("unknown field '") != std::string::npos) return true;
  const std::string first = message.substr(source.size() + 2);
  for (const char* f : kFields) {
    const std::string field = f;
    if (message.find("'" + field + "'") != std::string::npos || message.find(field + "[") != std::string::npos ||
        first.rfind(field + " ", 0) == 0 || first.rfind(field + ":", 0) == 0)
      return true;
  }
  return false;
}

struct LevelInput {
  std::string text;
  int level = 1;  // the level of the file it was made from
};

struct Seeds {
  std::vector<std::string> texts;
  std::vector<int> levels;
};

const Seeds& realLevels() {
  static const Seeds seeds = [] {
    Seeds s;
    const std::filesystem::path folder = engine::assetPath("levels");
    for (const int n : level::existingLevels(folder)) {
      std::ifstream in(folder / level::levelFileName(n), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      s.texts.push_back(text.str());
      s.levels.push_back(n);
    }
    return s;
  }();
  return seeds;
}

std::string checkLevel(const LevelInput& input) {
  const std::string source = level::levelFileName(input.level);
  std::string error;
  const std::optional<level::LevelFile> file = level::parseLevelFile(input.text, source, input.level, error);
  if (file) return error.empty() ? "" : "it loaded, yet with the message " + error;
  if (error.rfind(source + ": ", 0) != 0) return "the message does not begin with the file's name: " + error;
  if (namesAField(source, error)) return "";
  // The text read again only when the message names no field: it must then
  // be no JSON object at all.
  std::string why;
  const std::optional<nlohmann::json> doc = engine::parseContentJson(input.text, level::limits::kFile, why);
  if (doc && doc->is_object()) return "the message names no field: " + error;
  return "";
}

class LevelFileFuzz : public testing::TestWithParam<std::uint32_t> {};

TEST_P(LevelFileFuzz, EveryMutationOfTheRealLevelsLoadsOrIsRefusedByFileAndField) {
  const Seeds& seeds = realLevels();
  ASSERT_GE(seeds.texts.size(), 2u) << "the real level files are the seeds";
  constexpr std::uint32_t kPerShard = kInputs / kShards;
  fuzz::fuzzInputs(
      "level files", kSeed, GetParam() * kPerShard, kPerShard,
      [&seeds](fuzz::Rng& rng, std::string& applied) {
        std::size_t from = 0;
        LevelInput input;
        input.text = fuzz::mutateText(rng, seeds.texts, from, applied);
        input.level = seeds.levels[from];
        return input;
      },
      checkLevel,
      [](const LevelInput& input) {
        return level::levelFileName(input.level) + ": \"" + fuzz::escaped(input.text) + "\"";
      });
}

INSTANTIATE_TEST_SUITE_P(Shards, LevelFileFuzz, testing::Range(std::uint32_t{0}, kShards));

}  // namespace
