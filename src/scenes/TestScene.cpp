#include "scenes/TestScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace scenes {

void buildTestScene(engine::World& world) {
  using engine::Color;
  using engine::Vec3;

  engine::Object& ground = world.createObject("Ground");
  ground.transform().setLocalScale({240, 1, 240});
  auto& groundRenderer = ground.addComponent<engine::MeshRenderer>(
      engine::MeshShape::Plane, engine::Material::make(Color::bytes(96, 140, 82), "Grass"));
  groundRenderer.castShadows = false;

  engine::Object& box = world.createObject(kTestBoxName);
  box.transform().setLocalPosition({0, 0.75f, 0});
  box.transform().setLocalScale({1.5f, 1.5f, 1.5f});
  box.transform().setLocalEuler({0, 25, 0});
  box.addComponent<engine::MeshRenderer>(engine::MeshShape::Box, engine::Material::make(Color::bytes(214, 64, 52), "Paint"));

  // Late afternoon: the sun comes from behind the camera's left shoulder.
  engine::Object& sun = world.createObject("Sun");
  sun.transform().setLocalEuler({50, 30, 0});
  sun.addComponent<engine::Light>();

  engine::Object& camera = world.createObject("Camera");
  camera.transform().setLocalPosition({0, 4.5f, -7.0f});
  camera.transform().setLocalEuler({30, 0, 0});
  auto& cam = camera.addComponent<engine::Camera>();
  cam.fog.start = 25.0f;
  cam.fog.end = 120.0f;
  cam.fog.color = cam.skyColor;

  engine::Object& fountain = world.createObject("Fountain");
  fountain.transform().setLocalPosition({2.2f, 0.05f, 0.5f});
  auto& spray = fountain.addComponent<engine::ParticleSystem>();
  spray.rate = 40.0f;
  spray.spreadAngle = 12.0f;
  spray.speedMin = 3.5f;
  spray.speedMax = 4.5f;
  spray.lifetimeMin = 0.9f;
  spray.lifetimeMax = 1.1f;
  spray.sizeStart = 0.18f;
  spray.sizeEnd = 0.08f;
  spray.startColors = {Color::bytes(140, 200, 255), Color::bytes(210, 235, 255)};
  spray.fadeTo = 0.2f;
  spray.blend = engine::ParticleBlend::Alpha;
}

}  // namespace scenes
