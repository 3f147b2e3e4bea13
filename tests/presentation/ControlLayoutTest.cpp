// The driving controls' sizes in millimetres of the screen: the density the
// system reports or a fallback, the size kept in the design window, held to
// the screen's share and clear of the meter, never under a fingertip.
#include "presentation/ControlLayout.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Rect.h"

namespace {

using presentation::ControlPlace;
using presentation::DrivingControl;

TEST(ControlLayout, UsesTheReportedDensityOnlyWhenAScreenCouldHaveIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float reported, used;
  } cases[] = {{96, 96}, {440, 440}, {163, 163}, {0, 96}, {-96, 96}, {nan, 96}, {inf, 96}, {12, 96}, {100000, 96}};
  for (const Case& c : cases) EXPECT_EQ(presentation::usableDpi(c.reported), c.used) << "reported " << c.reported;
}

// The level's canvas, as it scales to a window.
float levelCanvasScale(glm::vec2 window) { return engine::ui::Canvas{}.scaleFor(window); }

// How large a pedal is on the glass, in millimetres.
float pedalMillimetres(glm::vec2 window, float dpi, float controlSize) {
  const float scale = levelCanvasScale(window);
  const float perMillimetre =
      presentation::referencePixelsPerMillimetre({window, dpi, scale},
                                                 {.controlSize = controlSize, .keepClearWidth = 608});
  const ControlPlace pedal =
      presentation::drivingControlPlaces(perMillimetre, false)[static_cast<std::size_t>(DrivingControl::Accelerate)];
  return pedal.size.x * scale / presentation::usableDpi(dpi) * presentation::kMillimetresPerInch;
}

TEST(ControlLayout, SizesThePedalsInMillimetresOfTheScreen) {
  struct Case {
    const char* what;
    glm::vec2 window;
    float dpi, controlSize, millimetres;
  } cases[] = {
      {"the default window, density unknown", {1280, 720}, 0, 1, 33.5f},
      {"the default window at 96 dpi", {1280, 720}, 96, 1, 33.5f},
      {"a density no screen has is the fallback", {1280, 720}, 9000, 1, 33.5f},
      {"a larger window on the same monitor: the same size", {1920, 1080}, 96, 1, 33.5f},
      {"a dense monitor: the same size", {3840, 2160}, 192, 1, 33.5f},
      {"the design window, smaller by the option", {1280, 720}, 96, 0.75f, 25.125f},
      {"a phone: held to today's share of its height", {2400, 1080}, 440, 1, 10.9636f},
      {"a phone, larger by the option", {2400, 1080}, 440, 1.5f, 16.4455f},
      {"a phone, smaller: never under a fingertip", {2400, 1080}, 440, 0.75f, 9},
      {"a tablet: today's share of its width", {2048, 1536}, 264, 1, 19.4909f},
      {"a tablet, larger: clear of the meter in the middle", {2048, 1536}, 264, 1.5f, 24.7767f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(pedalMillimetres(c.window, c.dpi, c.controlSize), c.millimetres, 0.01f) << c.what;
}

TEST(ControlLayout, TheDesignWindowKeepsTheControlsAsTheyWereBuilt) {
  // 1280 x 720 at the fallback density: the reference pixels the controls
  // have always had (the pedals 190 square, 60 in from the corner; the wheel
  // 340 across, 70 in and 50 up).
  const float perMillimetre =
      presentation::referencePixelsPerMillimetre({{1280, 720}, 0, levelCanvasScale({1280, 720})}, {});
  const auto places = presentation::drivingControlPlaces(perMillimetre, false);
  const ControlPlace& pedal = places[static_cast<std::size_t>(DrivingControl::Accelerate)];
  const ControlPlace& wheel = places[static_cast<std::size_t>(DrivingControl::Wheel)];
  EXPECT_NEAR(pedal.size.x, 190, 1);
  EXPECT_NEAR(pedal.fromCorner.x, -60, 1);
  EXPECT_NEAR(wheel.size.x, 340, 1);
  EXPECT_NEAR(wheel.fromCorner.x, 70, 1);
  EXPECT_NEAR(wheel.fromCorner.y, -50, 1);
}

TEST(ControlLayout, SpoiledSizingStillGivesTouchableControls) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const presentation::ScreenMeasure screen :
       {presentation::ScreenMeasure{{1280, 720}, nan, nan}, presentation::ScreenMeasure{{0, 0}, 96, 0}}) {
    const float perMillimetre = presentation::referencePixelsPerMillimetre(screen, {.controlSize = nan});
    EXPECT_TRUE(std::isfinite(perMillimetre));
    EXPECT_GT(perMillimetre, 0);
  }
}

}  // namespace
