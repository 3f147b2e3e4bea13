#pragma once
// The sun: parallel light shining along its object's +Z (so an object
// rotated 90 degrees about X shines straight down), with a colour, an
// intensity, the ambient light that reaches every surface, and a shadow map
// that covers the first `shadowDistance` metres in front of the camera.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {

class RenderRegistry;

class Light : public Behaviour {
 public:
  Color color = Color::bytes(255, 244, 229);
  float intensity = 1.0f;
  Color ambient = Color::bytes(89, 97, 115);
  bool shadows = true;
  float shadowDistance = 60.0f;  // m in front of the camera
  int shadowMapSize = 2048;      // texels a side; 256..4096
  float shadowStrength = 1.0f;   // 0: no darkening, 1: only ambient in shadow

  static void describe(ClassBuilder<Light>& c);
  ~Light() override;

  // The direction the light travels (unit length).
  Vec3 direction() const;

  void onEnable() override;
  void onDisable() override;

 private:
  RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
