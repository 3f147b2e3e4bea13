#include "presentation/ControlLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace presentation {
namespace {

// The window the design was drawn in: 1280 x 720 at 96 dpi, where the canvas
// (1920 x 1080 reference pixels) shows at two thirds.
constexpr glm::vec2 kDesignReference{1920, 1080};
constexpr float kDesignPixelsPerMillimetre = kFallbackDpi / kMillimetresPerInch / (720.0f / 1080.0f);

constexpr float kPedal = 33.5f, kEdge = 10.5f, kGap = 7, kWheel = 60;
constexpr float kSmallestDesign = kPedal;

// How far each side's controls reach in from their edge, at the design size:
// the steering buttons (edge, button, gap, button) are the widest.
constexpr float kSideReach = kEdge + kPedal + kGap + kPedal;

}  // namespace

const std::array<ControlPlace, kDrivingControlCount> kDrivingControlPlaces{{
    {{0, 1}, {kEdge, -kEdge}, {kPedal, kPedal}},                     // Left
    {{0, 1}, {kEdge + kPedal + kGap, -kEdge}, {kPedal, kPedal}},     // Right
    {{0, 1}, {12.3f, -8.8f}, {kWheel, kWheel}},                      // Wheel
    {{1, 1}, {-(kEdge + kPedal + kGap), -kEdge}, {kPedal, kPedal}},  // Brake
    {{1, 1}, {-kEdge, -kEdge}, {kPedal, kPedal}},                    // Accelerate
    {{0, 1}, {12.3f, -kEdge}, {kWheel, kWheel * 120 / 340}},         // TiltNeutral, as built: 340 x 120
}};

float usableDpi(float reportedDpi) {
  if (!std::isfinite(reportedDpi) || reportedDpi < kLeastDpi || reportedDpi > kMostDpi) return kFallbackDpi;
  return reportedDpi;
}

float referencePixelsPerMillimetre(const ScreenMeasure& screen, const ControlSizing& sizing) {
  const float canvasScale = std::isfinite(screen.canvasScale) && screen.canvasScale > 0 ? screen.canvasScale : 1.0f;
  const glm::vec2 window = glm::max(screen.windowPixels, glm::vec2(1, 1));
  const glm::vec2 reference = window / canvasScale;  // the canvas, in reference pixels
  // The screen's own millimetres, in reference pixels.
  const float physical = usableDpi(screen.dpi) / kMillimetresPerInch / canvasScale;
  // No larger a share of the screen than in the design window.
  const float share =
      kDesignPixelsPerMillimetre * std::min(reference.x / kDesignReference.x, reference.y / kDesignReference.y);
  const float size = std::isfinite(sizing.controlSize) ? std::max(sizing.controlSize, 0.0f) : 1.0f;
  float scale = std::min(physical, share) * size;
  // Each side stops short of the middle the parking meter keeps.
  const float sideRoom = (reference.x - std::max(sizing.keepClearWidth, 0.0f)) * 0.5f;
  if (sideRoom > 0) scale = std::min(scale, sideRoom / kSideReach);
  // But never a target smaller than a fingertip.
  return std::max(scale, physical * kLeastTargetMillimetres / kSmallestDesign);
}

ControlPlace mirrored(const ControlPlace& place) {
  return {{1 - place.anchor.x, place.anchor.y}, {-place.fromCorner.x, place.fromCorner.y}, place.size};
}

// Which design place each control takes in the mirrored layout: its own
// mirrored, but the two steering buttons trade, so that steering left stays
// the left of the pair (its arrow points the way it steers).
std::size_t mirroredDesignOf(std::size_t control) {
  const auto left = static_cast<std::size_t>(DrivingControl::Left);
  const auto right = static_cast<std::size_t>(DrivingControl::Right);
  return control == left ? right : control == right ? left : control;
}

std::array<ControlPlace, kDrivingControlCount> drivingControlPlaces(float pixelsPerMillimetre, bool mirror) {
  std::array<ControlPlace, kDrivingControlCount> places{};
  for (std::size_t i = 0; i < places.size(); ++i) {
    const ControlPlace design =
        mirror ? mirrored(kDrivingControlPlaces[mirroredDesignOf(i)]) : kDrivingControlPlaces[i];
    places[i] = {design.anchor, design.fromCorner * pixelsPerMillimetre, design.size * pixelsPerMillimetre};
  }
  return places;
}

}  // namespace presentation
