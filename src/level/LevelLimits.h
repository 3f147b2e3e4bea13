#pragma once
// The bounds of a level file, all in one place: every size, position, count
// and length the loader accepts (docs/levels.md, "Bounds", is the same table
// for designers). They admit every level of the game with room to spare (a
// lot a few hundred metres across, a few thousand objects, heights within
// tens of metres) and keep out what would stall the scene or the checks: a
// finish kilometres wide, tens of thousands of checkpoints, a waypoint a
// continent away.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ContentJson.h"

namespace level::limits {

// A number's range, with the words a refusal uses for it.
struct Range {
  float lo, hi;
  const char* unit;  // "m", "degrees", ...
};

// x and z of every position, route waypoints included: a level at most 1 km across.
inline constexpr Range kAcross{-500, 500, "m"};
// y of every position: from a pit to the top of a tower.
inline constexpr Range kHeight{-50, 100, "m"};
// x and z of every size (a box, a volume, a prop).
inline constexpr Range kWidth{0.01f, 1000, "m"};
// y of every size.
inline constexpr Range kTall{0.01f, 100, "m"};
// Each angle of a rotation.
inline constexpr Range kAngle{-360, 360, "degrees"};
// A prop's spin.
inline constexpr Range kSpin{-720, 720, "degrees per second"};

// How many entries a list holds.
struct Count {
  std::string_view list;  // the field's name in the file
  std::size_t least, most;
};

inline constexpr Count kCounts[] = {
    {"ground", 1, 500}, {"kerbs", 0, 1000},   {"obstacles", 0, 3000}, {"checkpoints", 1, 200}, {"special", 0, 16},
    {"boxes", 1, 64},   {"scenery", 0, 3000}, {"route", 2, 2000},     {"barriers", 0, 500},
};
// A list the table does not name.
inline constexpr Count kOtherList{"", 0, 1000};

constexpr const Count& countOf(std::string_view list) {
  for (const Count& c : kCounts)
    if (c.list == list) return c;
  return kOtherList;
}

// All of a level's barriers end to end, in metres: a fence round a lot a
// kilometre square. A barrier is built of a post every metre or two.
inline constexpr float kBarrierRun = 5000;

// Characters in a name (the level's, a special object's, a prop's) and in a tag.
inline constexpr std::size_t kNameLength = 40;
inline constexpr std::size_t kTagLength = 32;

// The file as a whole: the largest level is about 30 kB and nests 6 deep.
inline constexpr engine::ContentFileLimits kFile{4 * 1024 * 1024, 10};

}  // namespace level::limits
