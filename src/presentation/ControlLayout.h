#pragma once
// Where the level's on-screen driving controls sit and how big they are, in
// millimetres of the screen rather than in pixels, so a thumb finds them the
// same size on a phone, a tablet and a monitor.
//
// The sizes (kDrivingControlPlaces) are the ones the controls have always had
// in the game's default window, 1280 x 720 at 96 dpi: a pedal or steering
// button 33.5 mm square, more than three thumb pads (about 10 mm each) across,
// so it is found without looking away from the car; the wheel 60 mm across,
// a rim a thumb can drag round; the tilt's "Set neutral" 60 x 21 mm, where the
// wheel would be. They are held:
//  - to at most the share of the screen they have in that window: a phone's
//    screen is only some 60 mm tall, and the car must still show;
//  - clear of the middle of the bottom edge, where the parking meter shows;
//  - to at least 9 mm for the smallest target, the least a fingertip hits
//    reliably, whatever the control size option says.
// The control size option (0.75 to 1.5) scales them within those bounds. The
// mirrored layout, for left hands, puts every control at its mirror image
// about the screen's vertical centre line, but for the steering buttons,
// which trade places after it so that steering left is still the left one.
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

namespace presentation {

// The density used when the system gives none, or one no screen has.
inline constexpr float kFallbackDpi = 96;
inline constexpr float kLeastDpi = 50, kMostDpi = 1200;
inline constexpr float kMillimetresPerInch = 25.4f;
// The smallest control a fingertip hits reliably.
inline constexpr float kLeastTargetMillimetres = 9;

// The reported density if it is one a screen can have, else kFallbackDpi.
float usableDpi(float reportedDpi);

// TiltNeutral is the level's "Set neutral" button, where the steering sits
// in the other modes.
enum class DrivingControl : std::uint8_t { Left, Right, Wheel, Brake, Accelerate, TiltNeutral };
inline constexpr std::size_t kDrivingControlCount = 6;

// One control's place: `anchor` is the corner of the controls' box it is
// laid out from (0,1 bottom left; 1,1 bottom right), `fromCorner` the offset
// of the control's own matching corner from it (x right, y down) and `size`
// its width and height.
struct ControlPlace {
  glm::vec2 anchor{0, 1};
  glm::vec2 fromCorner{0, 0};
  glm::vec2 size{0, 0};
};

// The design, in millimetres, for the right-handed layout; in enum order.
extern const std::array<ControlPlace, kDrivingControlCount> kDrivingControlPlaces;

// What the screen is: the window in pixels, its density, and the canvas's
// scale (window pixels per reference pixel, ui::Canvas::scaleFor).
struct ScreenMeasure {
  glm::vec2 windowPixels{1280, 720};
  float dpi = 0;  // as reported: 0 unknown
  float canvasScale = 1;
};

struct ControlSizing {
  float controlSize = 1;     // the player's option, 0.75 .. 1.5
  float keepClearWidth = 0;  // reference pixels at the bottom centre the controls leave free
};

// Reference pixels per design millimetre: the design at the screen's own
// millimetres, times the control size, within the bounds above.
float referencePixelsPerMillimetre(const ScreenMeasure& screen, const ControlSizing& sizing);

// `place` at its mirror image about the vertical centre line.
ControlPlace mirrored(const ControlPlace& place);

// Every control's place in reference pixels, mirrored for left hands (the
// steering buttons in their own order).
std::array<ControlPlace, kDrivingControlCount> drivingControlPlaces(float pixelsPerMillimetre, bool mirror);

}  // namespace presentation
