// The fireworks of a completed level: the FireWorks behaviour's start-up,
// the celebration the level scene builds (its camera taking over the view
// while it is active, bursts that repeat from several launch points), and
// how it looks, in a headless screenshot of a parked car.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/RenderRegistry.h"
#include "level/FireWorks.h"
#include "scenes/CarFleet.h"
#include "scenes/CarModel.h"
#include "scenes/LevelCelebration.h"
#include "support/WorldFixture.h"

namespace {

using engine::Color;
using engine::ParticleSystem;
using testing::ElementsAre;
using testing::HasSubstr;

// --- The behaviour -------------------------------------------------------------

class FireWorksStart : public testing_support::WorldFixture {
 protected:
  // Three systems on inactive children of an inactive object, listed in an
  // order other than their making; none plays by itself on enable.
  void buildShow(bool withAGap = false) {
    build([this, withAGap](engine::World& w) {
      engine::Object& root = w.createObject("Show");
      root.setActive(false);
      show = &root.addComponent<level::FireWorks>();
      for (const char* name : {"A", "B", "C"}) {
        engine::Object& o = w.createObject(name, &root);
        o.setActive(false);
        auto& ps = o.addComponent<ParticleSystem>();
        ps.playOnEnable = false;
        systems.push_back(&ps);
      }
      auto ref = [](ParticleSystem* ps) { return ps->refAs(ps); };
      show->fireWorks = {ref(systems[2]), ref(systems[0]), ref(systems[1])};
      if (withAGap) show->fireWorks.insert(show->fireWorks.begin() + 1, engine::Ref<ParticleSystem>());
    });
  }
  std::vector<std::string> registered() const {
    std::vector<std::string> names;
    for (const ParticleSystem* ps : engine::RenderRegistry::of(world).particleSystems())
      names.push_back(ps->object().name());
    return names;
  }

  level::FireWorks* show = nullptr;
  std::vector<ParticleSystem*> systems;  // A, B, C
};

TEST_F(FireWorksStart, ActivatingItsObjectStartsEverySystemInListOrder) {
  buildShow();
  step(30);
  for (ParticleSystem* ps : systems) {
    EXPECT_FALSE(ps->object().activeSelf()) << ps->object().name();
    EXPECT_FALSE(ps->isPlaying()) << ps->object().name();
  }
  EXPECT_TRUE(registered().empty());

  show->object().setActive(true);
  step();
  for (ParticleSystem* ps : systems) {
    EXPECT_TRUE(ps->object().activeSelf()) << ps->object().name();
    EXPECT_TRUE(ps->isPlaying()) << ps->object().name();
  }
  // Systems join the renderer's list as they are enabled: its order is the start order.
  EXPECT_THAT(registered(), ElementsAre("C", "A", "B"));
  EXPECT_TRUE(logTexts(engine::LogLevel::Error).empty());
}

TEST_F(FireWorksStart, AnEmptyEntryIsNamedAndTheOthersStillStart) {
  buildShow(/*withAGap=*/true);
  show->object().setActive(true);
  step();
  EXPECT_THAT(registered(), ElementsAre("C", "A", "B"));
  const auto errors = logTexts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("FireWorks on 'Show': fireWorks[1] is no particle system"));
}

// --- The celebration of the level scene ------------------------------------------

// A parked car seen by a camera placed as the chase camera leaves it, on
// an asphalt lot under a day sky, and the fireworks built over it.
class Celebration : public testing_support::WorldFixture {
 protected:
  static constexpr int kShotW = 640, kShotH = 360;

  void buildLot() {
    build([this](engine::World& w) {
      engine::Object& ground = w.createObject("Ground");
      ground.transform().setLocalScale({200, 1, 200});
      ground.addComponent<engine::MeshRenderer>(engine::MeshShape::Plane,
                                                engine::Material::make(Color::bytes(70, 72, 78), "Asphalt"));
      for (float x : {-3.0f, 3.0f}) {
        engine::Object& line = w.createObject("Line");
        line.transform().setLocalPosition({x, 0.01f, 0});
        line.transform().setLocalScale({0.15f, 1, 5.5f});
        line.addComponent<engine::MeshRenderer>(engine::MeshShape::Plane,
                                                engine::Material::make(Color::bytes(225, 225, 215), "Paint"));
      }
      // A silver car: the only strong colours in the frame are the fireworks'.
      auto silver = scenes::fleetCars().front();
      silver.look.body = Color::bytes(170, 172, 178);
      engine::Object& car = w.createObject("Car");
      scenes::buildCarModel(car, silver);
      engine::Object& sun = w.createObject("Sun");
      sun.transform().setLocalEuler({55, 35, 0});
      sun.addComponent<engine::Light>();
      engine::Object& eye = w.createObject("Main Camera");
      eye.setTag("MainCamera");
      eye.transform().setLocalPosition({0, 3.2f, -7.0f});  // the chase camera's distance and height
      eye.transform().setLocalEuler({17.4f, 0, 0});        // looking at 1 m above the car
      chaseCamera = &eye.addComponent<engine::Camera>();
      fireworksCamera = scenes::buildFireworks(w);
    });
  }
  level::FireWorks& show() { return *fireworksCamera->object().getComponent<level::FireWorks>(); }
  void runSeconds(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }
  std::size_t sparksInTheAir() const {
    std::size_t n = 0;
    for (const ParticleSystem* ps : engine::RenderRegistry::of(world).particleSystems()) n += ps->particleCount();
    return n;
  }

  engine::Camera* chaseCamera = nullptr;
  engine::Ref<engine::Camera> fireworksCamera;
};

TEST(CelebrationBuild, NeedsTheMainCameraBuiltFirst) {
  for (bool taggedObjectWithoutCamera : {false, true}) {
    engine::World world;
    if (taggedObjectWithoutCamera) world.createObject("Main Camera").setTag("MainCamera");
    try {
      scenes::buildFireworks(world);
      ADD_FAILURE() << "built with no main camera";
    } catch (const engine::ProgrammerError& e) {
      EXPECT_THAT(e.what(), HasSubstr("build the camera tagged MainCamera first"));
    }
    EXPECT_EQ(world.objects().size(), taggedObjectWithoutCamera ? 1u : 0u) << "nothing half built";
  }
}

TEST_F(Celebration, WaitsInactiveOnTheMainCameraUntilActivated) {
  buildLot();
  ASSERT_TRUE(fireworksCamera);
  engine::Object& root = fireworksCamera->object();
  EXPECT_EQ(root.path(), "Main Camera/FireWorksCam");
  EXPECT_FALSE(root.activeSelf());
  ASSERT_GE(show().fireWorks.size(), 3u) << "a few launch points";
  for (const auto& ps : show().fireWorks) {
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->object().parent(), &root);
    EXPECT_FALSE(ps->object().activeSelf()) << ps->object().name();
  }
  runSeconds(3);
  EXPECT_EQ(sparksInTheAir(), 0u);
  EXPECT_EQ(engine::RenderRegistry::of(world).mainCamera(), chaseCamera);
}

TEST_F(Celebration, TheFireworksCameraDrawsWhileActive) {
  buildLot();
  fireworksCamera->object().setActive(true);
  step();
  EXPECT_EQ(engine::RenderRegistry::of(world).mainCamera(), fireworksCamera.get());
  fireworksCamera->object().setActive(false);
  step();
  EXPECT_EQ(engine::RenderRegistry::of(world).mainCamera(), chaseCamera);
}

TEST_F(Celebration, ShellsRiseAndBurstAgainAndAgainFromEveryLaunchPoint) {
  buildLot();
  fireworksCamera->object().setActive(true);
  const auto& systems = show().fireWorks;
  std::vector<int> bursts(systems.size(), 0);
  std::vector<std::size_t> before(systems.size(), 0);
  bool sparksRise = false, sparksFall = false;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    step();
    for (std::size_t i = 0; i < systems.size(); ++i) {
      const std::size_t now = systems[i]->particleCount();
      if (now >= before[i] + 50) ++bursts[i];  // a burst is many sparks in one frame
      before[i] = now;
      for (const engine::Particle& p : systems[i]->particles()) {
        sparksRise = sparksRise || p.velocity.y > 2.0f;
        sparksFall = sparksFall || p.velocity.y < -2.0f;
      }
    }
  }
  for (std::size_t i = 0; i < systems.size(); ++i) EXPECT_GE(bursts[i], 2) << systems[i]->object().name() << " in 6 s";
  EXPECT_TRUE(sparksRise);
  EXPECT_TRUE(sparksFall);
}

// Bright, strongly coloured pixels sorted by hue into six bins (red, yellow,
// green, cyan, blue, magenta). The day sky and the grey lot are neither.
std::array<int, 6> brightColours(const unsigned char* rgba, int width, int height) {
  std::array<int, 6> bins{};
  for (int i = 0; i < width * height; ++i) {
    const int r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi < 190 || hi - lo < hi / 2) continue;
    const float c = static_cast<float>(hi - lo);
    float hue = hi == r   ? static_cast<float>(g - b) / c
                : hi == g ? 2 + static_cast<float>(b - r) / c
                          : 4 + static_cast<float>(r - g) / c;  // in sixths of a turn
    if (hue < 0) hue += 6;
    ++bins[static_cast<std::size_t>(hue + 0.5f) % 6];
  }
  return bins;
}

struct Shot {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  std::array<unsigned char, 3> at(int x, int y) const {
    const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
};

// The screenshot the simulator would write, read back from its file. Kept in
// the temporary folder for a person to look at.
Shot screenshot(engine::World& world, const std::string& name, int width, int height) {
  const auto file = std::filesystem::temp_directory_path() / "curbside-fireworks" / name;
  std::string error;
  Shot shot;
  if (!engine::render::writeScreenshot(world, nullptr, file, width, height, error)) {
    ADD_FAILURE() << error;
    return shot;
  }
  int channels = 0;
  shot.pixels.reset(stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 4));
  if (!shot.pixels) ADD_FAILURE() << file << ": " << stbi_failure_reason();
  return shot;
}

TEST_F(Celebration, AfterASecondTheSkyIsFullOfColouredSparks) {
  buildLot();
  step();
  const Shot before = screenshot(world, "before.png", kShotW, kShotH);
  ASSERT_TRUE(before.pixels);
  fireworksCamera->object().setActive(true);
  runSeconds(1.0);
  const Shot after = screenshot(world, "after-1s.png", kShotW, kShotH);
  ASSERT_TRUE(after.pixels);

  // Which camera drew: the sky in the top corner is the one of that camera.
  const auto sky = [](const Shot& s) { return s.at(2, 2); };
  const auto skyOf = [](const engine::Camera& c) {
    return std::array<unsigned char, 3>{static_cast<unsigned char>(std::lround(c.skyColor.r * 255)),
                                        static_cast<unsigned char>(std::lround(c.skyColor.g * 255)),
                                        static_cast<unsigned char>(std::lround(c.skyColor.b * 255))};
  };
  EXPECT_EQ(sky(before), skyOf(*chaseCamera));
  EXPECT_EQ(sky(after), skyOf(*fireworksCamera.get()));

  const auto total = [](const std::array<int, 6>& bins) {
    return bins[0] + bins[1] + bins[2] + bins[3] + bins[4] + bins[5];
  };
  const auto colouredBefore = brightColours(before.pixels.get(), before.width, before.height);
  const auto colouredAfter = brightColours(after.pixels.get(), after.width, after.height);
  EXPECT_GT(total(colouredAfter), kShotW * kShotH / 200) << "at least half a percent of the frame";
  EXPECT_GT(total(colouredAfter), 4 * total(colouredBefore) + 100);
  const auto hues = std::count_if(colouredAfter.begin(), colouredAfter.end(), [](int n) { return n >= 40; });
  EXPECT_GE(hues, 3) << "red " << colouredAfter[0] << ", yellow " << colouredAfter[1] << ", green " << colouredAfter[2]
                     << ", cyan " << colouredAfter[3] << ", blue " << colouredAfter[4] << ", magenta "
                     << colouredAfter[5];
}

}  // namespace
