#pragma once
// An image element: a flat colour, or a sprite (a UiTexture) tinted by its
// colour, filling its Rect; optionally only partly filled, for timers and
// progress bars:
//  - Horizontal: a strip from the left (or right) edge, fillAmount of the width;
//  - Radial360: a pie from the top centre, clockwise (or not), fillAmount of
//    the full turn, built as triangles (the angle is taken in the rect's
//    0..1 square, so 45 degrees lands on the top right corner).
// fillAmount is always within 0..1: the setter (and a write by name) clamps,
// and NaN becomes 0.
//
// Sprites: loadPngTexture reads a PNG (a bad file logs an error naming it and
// gives nullptr), roundedPanelTexture and circleTexture draw one in code.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ClassInfo.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/FieldValue.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// A float held within 0..1 however it is written (NaN becomes 0).
class UnitInterval {
 public:
  UnitInterval(float v = 0) { set(v); }
  void set(float v) { value_ = v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }  // NaN fails both tests
  float get() const { return value_; }
  operator float() const { return value_; }

 private:
  float value_ = 0;
};
// Read and written by name as a plain float, clamped on the way in.
inline FieldValue toFieldValue(const UnitInterval& v) { return FieldValue(v.get()); }
inline bool fromFieldValue(const FieldValue& in, UnitInterval& out) {
  float f = 0;
  if (!engine::fromFieldValue(in, f)) return false;
  out.set(f);
  return true;
}

enum class FillMethod : std::uint8_t { None, Horizontal, Radial360 };
enum class FillOrigin : std::uint8_t { Left, Right };

class Image : public Component {
 public:
  Color color = Color::white();
  std::shared_ptr<const UiTexture> sprite;  // none: a flat colour
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;  // Horizontal
  bool clockwise = true;                     // Radial360
  // When set, a press on this image stops here instead of reaching elements
  // below it (a dialog's backdrop); it is not itself pressed.
  bool blocksPointer = false;

  float fillAmount() const { return fill_; }
  void setFillAmount(float amount) { fill_.set(amount); }

  void reportDetails(ComponentDetails& details) const override;
  static void describe(ClassBuilder<Image>& c);

 private:
  UnitInterval fill_{1.0f};
};

// Textures made in code or read from disk; each gets a fresh version.
std::shared_ptr<UiTexture> loadPngTexture(const std::string& path);
// White, alpha-only shapes (tint them with the image's colour), antialiased.
std::shared_ptr<UiTexture> roundedPanelTexture(int width, int height, float cornerRadius);
std::shared_ptr<UiTexture> circleTexture(int diameter);
// A version number no other texture has had (the renderer keys uploads on it).
std::uint32_t freshTextureVersion();

}  // namespace engine::ui
