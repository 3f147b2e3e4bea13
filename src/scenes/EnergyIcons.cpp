/*
 * Builds a row of rounded icons, each switched off at once, and returns them from left to right.
 */
#include "scenes/EnergyIcons.h"

#include <string>

#include "scenes/InterfaceKit.h"

namespace scenes {

namespace {
namespace kit = interface_kit;
constexpr glm::vec2 kCell{22, 40};  // reference pixels
constexpr float kGap = 6;
constexpr float kRadius = 5;
const engine::Color kCharged = kit::palette::gold;
}  // namespace

std::vector<engine::ObjectRef> buildEnergyIcons(engine::Object& parent) {
  // A cell and its gap take 22 + 6 = 28, and the last cell needs no gap: 12 * 28 - 6 = 330, just
  // where the cell starting at 308 ends.
  engine::Object& row =
      kit::element(parent, "EnergyIcons", {0, 0.5f}, {0, 0}, {kEnergyIconCount * (kCell.x + kGap) - kGap, kCell.y});
  std::vector<engine::ObjectRef> icons;
  icons.reserve(kEnergyIconCount);
  for (int i = 0; i < kEnergyIconCount; ++i) {
    engine::Object& icon = kit::element(row, "Energy" + std::to_string(i), {0, 0.5f},
                                        {static_cast<float>(i) * (kCell.x + kGap), 0}, kCell);
    kit::roundedImage(icon, kCell, kRadius, kCharged);
    icon.setActive(false);
    icons.push_back(icon.ref());
  }
  return icons;
}

}  // namespace scenes
