/*
 * Fills a world in one pass: the lit 3D objects first, then a canvas with a title and a meter, and
 * the menu's panels last. The world creates the objects and the function returns nothing, so the
 * box gets its name from a shared constant by which other code can ask for it. Parents have to
 * exist before their children: the title and the meter's back need the canvas, and the meter needs
 * its back.
 */
#include "scenes/TestScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "scenes/MenuInterface.h"

namespace scenes {

void buildTestScene(engine::World& world) {
  using engine::Color;
  using engine::Vec3;

  engine::Object& ground = world.createObject("Ground");
  ground.transform().setLocalScale({240, 1, 240});
  auto& groundRenderer =
      ground.addComponent<engine::MeshRenderer>(engine::MeshShape::Plane,
                                                engine::Material::make(Color::bytes(96, 140, 82), "Grass"));
  groundRenderer.castShadows = false;

  engine::Object& box = world.createObject(kTestBoxName);
  // Half of the 1.5 scale below: a unit box centred on its origin then stands on y = 0 instead of
  // sinking into the ground.
  box.transform().setLocalPosition({0, 0.75f, 0});
  box.transform().setLocalScale({1.5f, 1.5f, 1.5f});
  box.transform().setLocalEuler({0, 25, 0});
  box.addComponent<engine::MeshRenderer>(engine::MeshShape::Box,
                                         engine::Material::make(Color::bytes(214, 64, 52), "Paint"));

  // Late afternoon: the sun comes from behind the camera's left shoulder.
  engine::Object& sun = world.createObject("Sun");
  sun.transform().setLocalEuler({50, 30, 0});
  sun.addComponent<engine::Light>();

  engine::Object& camera = world.createObject("Camera");
  camera.transform().setLocalPosition({0, 4.5f, -7.0f});
  // Looking 30 degrees down from 4.5 up, the view's centre line meets the ground about 4.5 / tan
  // 30 = 7.8 ahead, near z = 0.8, which keeps the box close to the middle of the picture.
  camera.transform().setLocalEuler({30, 0, 0});
  auto& cam = camera.addComponent<engine::Camera>();
  cam.fog.start = 25.0f;
  cam.fog.end = 120.0f;
  // Fog in the sky's own colour lets the far ground fade into the sky instead of ending at a
  // visible edge.
  cam.fog.color = cam.skyColor;

  engine::Object& fountain = world.createObject("Fountain");
  fountain.transform().setLocalPosition({2.2f, 0.05f, 0.5f});
  auto& spray = fountain.addComponent<engine::ParticleSystem>();
  // At 40 a second, each living 0.9 to 1.1 s, some 36 to 44 particles are in the air at once.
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

  // The interface over it: a title and a meter, half filled.
  engine::Object& canvas = world.createObject("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  canvas.addComponent<engine::ui::Rect>();
  engine::Object& title = world.createObject("Title", &canvas);
  title.addComponent<engine::ui::Rect>().anchorAt({0.5f, 0}, {0, 60}, {1200, 120});
  auto& text = title.addComponent<engine::ui::Text>();
  text.text = "Curbside\nPark the car";
  text.fontSize = 56;
  text.align = engine::ui::HorizontalAlign::Center;
  text.color = Color::bytes(30, 40, 60);
  engine::Object& meterBack = world.createObject("MeterBack", &canvas);
  // Anchored to the bottom edge, so the negative offset moves it up into view.
  meterBack.addComponent<engine::ui::Rect>().anchorAt({0.5f, 1}, {0, -80}, {640, 48});
  meterBack.addComponent<engine::ui::Image>().color = Color::bytes(20, 24, 32, 180);
  engine::Object& meter = world.createObject("Meter", &meterBack);
  // The margin of 6 leaves the darker back visible as a rim around the fill.
  meter.addComponent<engine::ui::Rect>().stretch({6, 6});
  auto& fill = meter.addComponent<engine::ui::Image>();
  fill.color = Color::bytes(90, 200, 110);
  fill.fillMethod = engine::ui::FillMethod::Horizontal;
  fill.setFillAmount(0.5f);

  // The menu's panel shells, inactive, over the title and the meter.
  buildMenuInterface(canvas);
}

}  // namespace scenes
