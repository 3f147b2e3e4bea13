#pragma once
// A level as content: assets/levels/levelNN.json (schema in docs/levels.md),
// read and checked at the edge. A file that breaks the schema is refused as a
// whole, with a message naming the file, the entry and the field, e.g.
//   level03.json: obstacles[2]: 'size' must be [x, y, z] with each above 0
// Every position, size, angle, count and name has its bound, all in
// level/LevelLimits.h, and a message quotes a value only in part.
//
// Units and axes as everywhere in the game (docs/CONVENTIONS.md): metres and
// degrees, Y up, +Z forward, Euler (x, y, z) composed as qY * qX * qZ. Every
// position is the centre of its box or volume.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/GameShape.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace level {

using core::kLevelCount;

// The obstacle tag that costs the player the attempt.
inline constexpr const char* kObstacleTag = "Fuck";
inline constexpr const char* kCheckpointTag = "point";
inline constexpr const char* kFinishTag = "Finish";

// Level 21's start-up hides its first two special objects: the level is
// played, checked and drawn with them hidden.
inline constexpr int kLevelWithHiddenObjects = 21;
inline constexpr std::size_t kHiddenSpecials = 2;

enum class LevelKind { Parking, Finish };
enum class Drive { Forward, Reverse };

// A box that is felt and seen: ground, kerbs, the parts of special objects.
struct Box {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 size{1, 1, 1};
  engine::Vec3 rotation{0, 0, 0};
  engine::Color colour = engine::Color::white();
};

struct Obstacle {
  engine::MeshShape shape = engine::MeshShape::Box;  // box, cylinder or cone
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 size{1, 1, 1};
  engine::Vec3 rotation{0, 0, 0};
  engine::Color colour = engine::Color::bytes(255, 120, 20);
  std::string tag;  // "Fuck" costs the attempt; empty: scenery the car may touch
};

struct Checkpoint {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 size{4, 2, 1};
};

// A trigger volume: the parking bay or the finish.
struct Volume {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 rotation{0, 0, 0};
  engine::Vec3 size{3, 2, 6.2f};  // room for the longest car, the pickup (5.5 m)
};

// How a special object's boxes take part in physics.
enum class SpecialCollider { Solid, Trigger, None };

struct Special {
  std::string name;
  std::string tag;
  SpecialCollider collider = SpecialCollider::Solid;
  std::vector<Box> boxes;
};

// Seen, never felt. A non-zero spin turns the prop about its own up axis.
struct Prop {
  std::string name;
  engine::MeshShape shape = engine::MeshShape::Box;
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 size{1, 1, 1};
  engine::Vec3 rotation{0, 0, 0};
  engine::Color colour = engine::Color::white();
  float spin = 0;     // degrees per second of game time
  bool felt = false;  // solid as drawn: tall scenery at an edge that the car must not pass through
};

// A straight barrier along the ground that keeps the car on the level.
enum class BarrierKind { Wall, Railing, Fence, Bollards, DeckRail };

struct Barrier {
  BarrierKind kind = BarrierKind::Wall;
  glm::vec2 from{0, 0};  // (x, z), metres
  glm::vec2 to{0, 0};
  float base = 0;    // the road surface it stands on
  float height = 0;  // its top above `base`
};

// The height of a barrier of this kind when its file leaves it out.
float defaultBarrierHeight(BarrierKind kind);
// How thick a barrier of this kind is felt, centred on its line: a wall's
// slab, the one box a railing, fence or deck rail is felt as, a bollard's
// diameter.
float barrierThickness(BarrierKind kind);
// The box the barrier fills in the world: centred on the middle of its run,
// from its base to its top, turned about Y so that its +Z runs from `from`
// to `to`. A railing, fence or deck rail is felt as exactly this box; a
// bollard row's posts stand inside it.
Box barrierBox(const Barrier& barrier);
// "wall", "railing", "fence", "bollards", "deckRail": as written in a level's file.
const char* barrierKindName(BarrierKind kind);

struct Waypoint {
  float x = 0;
  float z = 0;
  Drive drive = Drive::Forward;
};

struct StartPose {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 rotation{0, 0, 0};
};

struct LevelFile {
  int level = 1;
  std::string name;
  LevelKind kind = LevelKind::Parking;
  StartPose start;
  std::vector<Box> ground;
  std::vector<Box> kerbs;
  std::vector<Obstacle> obstacles;
  std::vector<Checkpoint> checkpoints;
  std::optional<Volume> zone;    // kind parking
  std::optional<Volume> finish;  // kind finish
  std::vector<Special> special;
  std::vector<Prop> scenery;
  std::vector<Waypoint> route;
  std::vector<Barrier> barriers;
  bool barriersCostChance = false;  // the level's choice: every barrier part tagged "Fuck"
};

// Whether the level's start-up hides its special object at `special`.
inline bool hiddenWhilePlayed(const LevelFile& file, std::size_t special) {
  return file.level == kLevelWithHiddenObjects && special < kHiddenSpecials;
}

// "level07.json" for 7.
std::string levelFileName(int level);
// The numbers of the levels whose files are in the folder, in order.
std::vector<int> existingLevels(const std::filesystem::path& folder);
// "Level07" for 7: the name of the level's object in the scene.
std::string levelObjectName(int level);

// The level, or nothing with `error` saying what was wrong and where.
// `expectedLevel` is the number the file must carry (the one in its name).
std::optional<LevelFile> loadLevelFile(const std::filesystem::path& file, int expectedLevel, std::string& error);
// The same from JSON text; `source` names it in messages ("level07.json").
std::optional<LevelFile> parseLevelFile(const std::string& json, const std::string& source, int expectedLevel,
                                        std::string& error);

}  // namespace level
