/*
 * Assembles a car's look from scaled boxes and cylinders, using the car's own measurements and
 * proportions picked by its style. The fixed parts hang under one model object, while the four
 * wheels hang directly under the car as separate pivots. The wheel component keeps references to
 * those pivots and, at each late update, copies the wheel poses from the vehicle controller on the
 * same object.
 */
#include "scenes/CarModel.h"

#include <algorithm>
#include <string>

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"

namespace scenes {
namespace {

using engine::Color;
using engine::MeshShape;
using engine::Object;
using engine::Vec3;

// How a style shapes the cabin: its share of the length, where it sits
// (+ towards the front), its height as a share of the car's, and the body's.
struct Silhouette {
  const char* style;
  float cabinLength, cabinOffset, cabinHeight, bodyHeight;
};
// The first row doubles as the fallback for a style that is not listed, so its place matters.
constexpr Silhouette kSilhouettes[] = {
    {"hatchback", 0.55f, -0.10f, 0.42f, 0.42f}, {"city", 0.62f, -0.06f, 0.50f, 0.40f},
    {"estate", 0.72f, -0.10f, 0.40f, 0.42f},    {"van", 0.86f, -0.05f, 0.52f, 0.40f},
    {"suv", 0.66f, -0.08f, 0.42f, 0.48f},       {"coupe", 0.46f, -0.06f, 0.34f, 0.42f},
    {"saloon", 0.50f, -0.02f, 0.38f, 0.42f},    {"pickup", 0.34f, 0.14f, 0.42f, 0.46f},
};

const Silhouette& silhouetteOf(const std::string& style) {
  for (const Silhouette& s : kSilhouettes)
    if (style == s.style) return s;
  return kSilhouettes[0];
}

// Position and size are relative to the parent, and the size is set as the part's scale. Parts of
// one model are therefore siblings: one hung under another would be stretched by that part's
// scale.
Object& part(Object& parent, const char* name, MeshShape shape, Vec3 at, Vec3 size, Color color) {
  Object& o = parent.world().createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(size);
  o.addComponent<engine::MeshRenderer>(shape, engine::Material::make(color));
  return o;
}

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void buildCarModel(Object& car, const CarSettings& settings) {
  const auto& t = settings.tuning;
  const auto& look = settings.look;
  const Silhouette& s = silhouetteOf(look.style);
  // The body sits between the wheels, so the tyres show at the sides.
  const float w = std::min(t.width, t.track + t.wheelWidth * 0.4f), h = t.height, l = t.length, r = t.wheelRadius;
  const float bodyBottom = r * 0.6f;
  const float bodyH = h * s.bodyHeight;
  // Boxes are placed by their centres. With a wheel radius of 0.3 and a hatchback 1.5 high, the
  // body starts at 0.18, is 0.63 tall and centres on 0.495; its top at 0.81 carries the cabin up
  // to 1.44.
  const float bodyY = bodyBottom + bodyH / 2;
  const float cabinH = h * s.cabinHeight;
  const float cabinL = l * s.cabinLength;
  const float cabinZ = l * s.cabinOffset;
  const Color glass = look.cabin, trim = look.trim;

  Object& model = car.world().createObject("Model", &car);
  // With a track of 1.5 and wheels 0.2 wide, w is at most 1.58: the body's side lies at 0.79, the
  // tyre's outer face at 0.85.
  part(model, "Body", MeshShape::Box, {0, bodyY, 0}, {w, bodyH, l}, look.body);
  part(model, "Cabin", MeshShape::Box, {0, bodyY + bodyH / 2 + cabinH / 2, cabinZ}, {w * 0.86f, cabinH, cabinL}, glass);
  // The plate is 0.05 thick and centred 0.02 above the cabin's top, so it sinks 0.005 into the
  // cabin and leaves no gap.
  part(model, "Roof", MeshShape::Box, {0, bodyY + bodyH / 2 + cabinH + 0.02f, cabinZ},
       {w * 0.84f, 0.05f, cabinL * 0.9f}, look.body);
  part(model, "BumperFront", MeshShape::Box, {0, bodyBottom + 0.1f, l / 2 + 0.04f}, {w * 0.96f, 0.18f, 0.1f}, trim);
  part(model, "BumperRear", MeshShape::Box, {0, bodyBottom + 0.1f, -l / 2 - 0.04f}, {w * 0.96f, 0.18f, 0.1f}, trim);
  for (float side : {-1.0f, 1.0f}) {
    const std::string which = side < 0 ? "Left" : "Right";
    part(model, ("Headlight" + which).c_str(), MeshShape::Box, {side * w * 0.34f, bodyY + bodyH * 0.15f, l / 2 + 0.01f},
         {w * 0.2f, 0.12f, 0.04f}, Color::bytes(255, 244, 214));
    part(model, ("TailLight" + which).c_str(), MeshShape::Box,
         {side * w * 0.36f, bodyY + bodyH * 0.15f, -l / 2 - 0.01f}, {w * 0.18f, 0.1f, 0.04f},
         Color::bytes(200, 20, 20));
  }

  // The dearest three look it.
  if (look.style == "coupe") {
    part(model, "Spoiler", MeshShape::Box, {0, bodyY + bodyH / 2 + 0.18f, -l / 2 + 0.2f}, {w * 0.9f, 0.05f, 0.3f},
         trim);
    part(model, "Stripe", MeshShape::Box, {0, bodyY + bodyH / 2 + 0.005f, l * 0.25f}, {0.3f, 0.01f, l * 0.45f}, trim);
  } else if (look.style == "saloon") {
    part(model, "Grille", MeshShape::Box, {0, bodyY, l / 2 + 0.02f}, {w * 0.4f, bodyH * 0.5f, 0.03f}, trim);
    part(model, "ChromeLine", MeshShape::Box, {0, bodyY + bodyH * 0.3f, 0}, {w + 0.02f, 0.03f, l * 0.9f}, trim);
  } else if (look.style == "pickup") {
    // A pickup of length 5 gets a bed of 2.1 that runs from -2.45 to -0.35, clear of its cabin,
    // which starts at -0.15.
    const float bedL = l * 0.42f, bedZ = -l / 2 + bedL / 2 + 0.05f;
    part(model, "BedFloor", MeshShape::Box, {0, bodyY + bodyH / 2 + 0.02f, bedZ}, {w * 0.9f, 0.04f, bedL},
         shade(look.body, 0.6f));
    for (float side : {-1.0f, 1.0f})
      part(model, side < 0 ? "BedWallLeft" : "BedWallRight", MeshShape::Box,
           {side * w * 0.45f, bodyY + bodyH / 2 + 0.2f, bedZ}, {0.06f, 0.4f, bedL}, look.body);
    part(model, "LightBar", MeshShape::Box, {0, bodyY + bodyH / 2 + cabinH + 0.1f, cabinZ + cabinL * 0.3f},
         {w * 0.7f, 0.08f, 0.12f}, trim);
  }

  auto& visuals = car.addComponent<WheelVisuals>();
  const char* names[4] = {"WheelFrontRight", "WheelFrontLeft", "WheelRearRight", "WheelRearLeft"};
  for (int i = 0; i < 4; ++i) {
    // Even indices go to the right and the first two to the front; WheelVisuals passes the same
    // index to the controller.
    const float x = (i % 2 == 0 ? 1.0f : -1.0f) * t.track / 2;
    const float z = (i < 2 ? 1.0f : -1.0f) * t.wheelbase / 2;
    Object& pivot = car.world().createObject(names[i], &car);
    pivot.transform().setLocalPosition({x, r, z});
    // The quarter turn belongs on a child, because the late update overwrites the pivot's own
    // rotation.
    Object& tyre =
        part(pivot, "Tyre", MeshShape::Cylinder, {0, 0, 0}, {2 * r, t.wheelWidth, 2 * r}, Color::bytes(28, 28, 30));
    tyre.transform().setLocalEuler({0, 0, 90});  // the cylinder's axis becomes the axle
    // The hub is 0.02 wider than the tyre and shifted outwards by 0.01, so the inner faces are
    // flush and the outer one stands 0.02 proud.
    Object& hub = part(pivot, "Hub", MeshShape::Cylinder, {x > 0 ? 0.01f : -0.01f, 0, 0},
                       {r * 1.1f, t.wheelWidth + 0.02f, r * 1.1f}, trim);
    hub.transform().setLocalEuler({0, 0, 90});
    hub.getComponent<engine::MeshRenderer>()->castShadows = false;
    visuals.wheels[i] = pivot.ref();
  }
}

// Without a controller on this object the reference stays empty and the wheels rest where they
// were built.
void WheelVisuals::onStart() {
  if (auto* v = object().getComponent<engine::vehicle::VehicleController>()) vehicle_ = v->refAs(v);
}

void WheelVisuals::onLateUpdate() {
  auto* vehicle = vehicle_.get();
  if (!vehicle || vehicle->wheelCount() < 4) return;
  for (int i = 0; i < 4; ++i) {
    Object* w = wheels[i].get();
    if (!w) continue;
    w->transform().setPosition(vehicle->wheelPosition(i));
    w->transform().setRotation(vehicle->wheelRotation(i));
  }
}

}  // namespace scenes
