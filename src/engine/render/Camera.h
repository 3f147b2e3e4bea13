#pragma once
// The camera: its object's pose is the eye (looking along the object's +Z,
// with its +Y up), with a perspective projection, and the look of the whole
// frame: the sky colour behind everything and the distance fog.
//
// The frame is drawn by the enabled camera with the highest depth.
#include <cstddef>

#include "engine/Math.h"

#include <glm/vec2.hpp>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Color.h"

namespace engine {

class RenderRegistry;

struct FogSettings {
  bool enabled = true;
  Color color = Color::bytes(178, 204, 230);
  float start = 40.0f;  // m from the eye where fog begins
  float end = 250.0f;   // m where it hides everything
};

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500.0f;
  Color skyColor = Color::bytes(150, 190, 235);
  FogSettings fog;
  int depth = 0;

  static void describe(ClassBuilder<Camera>& c);
  ~Camera() override;

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  // Where a world point lands in an image of that size: pixels from the top
  // left (x right, y down) and, in z, the distance in front of the eye
  // (negative behind it).
  glm::vec3 worldToScreen(const glm::vec3& world, glm::vec2 imageSize) const;

  void onEnable() override;
  void onDisable() override;

 private:
  RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
