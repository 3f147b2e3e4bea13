#include "tools/Thumbnail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Offscreen.h"
#include "level/LevelBuilder.h"
#include "level/LevelCheck.h"

namespace tools {
namespace {

constexpr float kFieldOfView = 30.0f;  // narrow, from high up: close to a plan of the level
constexpr float kMargin = 1.08f;       // a little room round the ground

struct GroundBounds {
  float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
  float minZ = std::numeric_limits<float>::max(), maxZ = std::numeric_limits<float>::lowest();
  float top = std::numeric_limits<float>::lowest();
};

GroundBounds groundBounds(const level::LevelFile& file) {
  GroundBounds b;
  for (const level::Box& box : file.ground) {
    for (const glm::vec2& c : level::outlineOf(box)) {
      b.minX = std::min(b.minX, c.x);
      b.maxX = std::max(b.maxX, c.x);
      b.minZ = std::min(b.minZ, c.y);
      b.maxZ = std::max(b.maxZ, c.y);
    }
    b.top = std::max(b.top, box.position.y + box.size.y * 0.5f);
  }
  return b;
}

void buildView(engine::World& w, const level::LevelFile& file, float aspect) {
  engine::Object& built = level::buildLevel(w, file, nullptr);
  level::hideAsStartUpDoes(built, file);

  const GroundBounds b = groundBounds(file);
  const float alongX = b.maxX - b.minX, alongZ = b.maxZ - b.minZ;
  // Looking straight down, north (+Z) is up in the picture; a quarter turn
  // puts +X up, for a level whose long side would otherwise run across a wide picture.
  const bool turn = (alongZ > alongX) == (aspect > 1.0f);
  const float across = turn ? alongZ : alongX;  // along the picture's width
  const float down = turn ? alongX : alongZ;    // along its height
  const float tanHalf = std::tan(glm::radians(kFieldOfView * 0.5f));
  const float height = std::max(down * 0.5f / tanHalf, across * 0.5f / (tanHalf * aspect)) * kMargin;

  engine::Object& sun = w.createObject("Sun");
  sun.transform().setLocalEuler({60, 35, 0});
  auto& light = sun.addComponent<engine::Light>();
  light.shadowDistance = height + std::max(alongX, alongZ);

  engine::Object& eye = w.createObject("Camera");
  eye.transform().setLocalPosition({(b.minX + b.maxX) * 0.5f, b.top + height, (b.minZ + b.maxZ) * 0.5f});
  eye.transform().setLocalEuler({90, turn ? 90.0f : 0.0f, 0});
  auto& camera = eye.addComponent<engine::Camera>();
  camera.fieldOfView = kFieldOfView;
  camera.nearClip = 1.0f;
  camera.farClip = height + 100.0f;
  camera.fog.enabled = false;
}

}  // namespace

bool writeThumbnail(const level::LevelFile& file, const std::filesystem::path& png, int width, int height,
                    std::string& error) {
  if (width < 1 || height < 1 || width > engine::render::kMaxImageSide || height > engine::render::kMaxImageSide) {
    error = "the size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1 to " +
            std::to_string(engine::render::kMaxImageSide) + " a side";
    return false;
  }
  engine::World world;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  world.addScene("Thumbnail", [&](engine::World& w) { buildView(w, file, aspect); });
  world.loadSceneNow(0);
  world.frame(engine::World::kHeadlessStep);  // every behaviour enabled and started, as in a shot of the game
  return engine::render::writeScreenshot(world, nullptr, png, width, height, error);
}

}  // namespace tools
