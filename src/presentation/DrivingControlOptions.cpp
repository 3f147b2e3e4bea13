/*
 * Fits the level's driving controls to the screen and the player's options. Start-up reads the
 * options from the store and places the controls; onUpdate places them again when the window or
 * density differs from the one last placed for. The first placing records each control's built
 * size, and later ones scale from that record, not from the current look, so repeated placings
 * don't compound.
 */
#include "presentation/DrivingControlOptions.h"

#include "core/PlayerOptions.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Text.h"
#include "presentation/TiltOptions.h"

namespace presentation {
namespace {

namespace ui = engine::ui;
using engine::vehicle::OnScreenControls;

// Null when the button is unset or has no Rect; the measuring and placing loops skip such a
// control.
ui::Rect* rectOf(const engine::Ref<ui::Button>& button) {
  return button ? button->object().getComponent<ui::Rect>() : nullptr;
}

// The control's rect, in DrivingControl order.
ui::Rect* controlRect(OnScreenControls& c, ui::Rect* tiltNeutral, DrivingControl which) {
  switch (which) {
    case DrivingControl::Left: return rectOf(c.left);
    case DrivingControl::Right: return rectOf(c.right);
    case DrivingControl::Wheel: return c.wheel.get();
    case DrivingControl::Brake: return rectOf(c.brake);
    case DrivingControl::Accelerate: return rectOf(c.accelerate);
    case DrivingControl::TiltNeutral: return tiltNeutral;
  }
  return nullptr;
}

ui::Text* labelOf(ui::Rect& rect) {
  engine::Object* label = rect.object().findChild("Label");
  return label ? label->getComponent<ui::Text>() : nullptr;
}

}  // namespace

void DrivingControlOptions::describe(engine::ClassBuilder<DrivingControlOptions>& c) {
  c.name("DrivingControlOptions");
  CURBSIDE_OPERATION(c, PlaceControls);
  CURBSIDE_FIELD(c, controlSize);
  CURBSIDE_FIELD(c, mirroredLayout);
  CURBSIDE_FIELD(c, keepClearWidth);
}
CURBSIDE_REGISTER_CLASS(DrivingControlOptions)

void DrivingControlOptions::onStart() {
  if (auto* store = world().findService<platform::PreferenceStore>()) {
    controlSize = core::readSlider(*store, core::options::ControlSize);
    mirroredLayout = core::readToggle(*store, core::options::MirroredControls);
    applyTiltOptions(*store);
  }
  // Comes after the options are read, since the placing uses controlSize and mirroredLayout;
  // without a store the fields' present values are used.
  PlaceControls();
}

void DrivingControlOptions::onUpdate() {
  const auto* input = world().findService<engine::InputState>();
  if (input && (input->windowSize != placedFor_ || input->dpi != placedDpi_)) PlaceControls();
}

void DrivingControlOptions::PlaceControls() {
  OnScreenControls* c = controls.get();
  // Returning before placedFor_ is updated leaves it at -1, -1, so onUpdate keeps trying while the
  // controls are unset.
  if (!c) return;
  const auto* input = world().findService<engine::InputState>();
  const engine::InputState fallback;
  const engine::InputState& in = input ? *input : fallback;
  placedFor_ = in.windowSize;
  placedDpi_ = in.dpi;

  // The controls are drawn at the size they were built: the placing scales
  // from that, so a second placing starts from the same look.
  if (!measured_) {
    // Done once, before anything is resized. A control missing now keeps a built size of 0 and is
    // skipped by later placings too.
    for (std::size_t i = 0; i < kDrivingControlCount; ++i)
      if (ui::Rect* rect = controlRect(*c, tiltNeutral.get(), static_cast<DrivingControl>(i))) {
        built_[i].size = rect->size;
        if (const ui::Text* label = labelOf(*rect)) built_[i].labelSize = label->fontSize;
      }
    measured_ = true;
  }

  const float canvasScale = canvas ? canvas->scaleFor(in.windowSize) : 1.0f;
  const float perMillimetre =
      referencePixelsPerMillimetre({in.windowSize, in.dpi, canvasScale}, {controlSize, keepClearWidth});
  const auto places = drivingControlPlaces(perMillimetre, mirroredLayout);
  for (std::size_t i = 0; i < kDrivingControlCount; ++i) {
    const auto which = static_cast<DrivingControl>(i);
    ui::Rect* rect = controlRect(*c, tiltNeutral.get(), which);
    const Built& was = built_[i];
    // Also guards the divisions by was.size.y below.
    if (!rect || was.size.x <= 0 || was.size.y <= 0) continue;
    const ControlPlace& place = places[i];
    if (which == DrivingControl::Wheel || which == DrivingControl::TiltNeutral) {
      // The wheel turns about its middle, and its spoke and mark are laid
      // out inside it (as a labelled button's face and label are): it keeps
      // its size and is scaled about its centre.
      rect->anchorMin = rect->anchorMax = place.anchor;
      rect->pivot = {0.5f, 0.5f};
      rect->size = was.size;
      // Moves from the anchored corner to the centre, where the pivot now is. For the wheel at one
      // pixel per millimetre, anchor (0, 1) gives (12.3, -8.8) + (0.5, -0.5) * 60 = (42.3, -38.8).
      rect->anchoredPosition = place.fromCorner + (glm::vec2(0.5f, 0.5f) - place.anchor) * place.size;
      // One factor from the heights serves both axes, so the proportions hold: a 340 x 120 button
      // placed 60 high is scaled by 0.5 and shows 170 wide.
      rect->scale = glm::vec2(place.size.y / was.size.y);
      continue;
    }
    rect->anchorAt(place.anchor, place.fromCorner, place.size);
    // The text grows with the button's height: size 30 on a button built 100 high becomes 45 at
    // 150.
    if (ui::Text* label = labelOf(*rect); label && was.labelSize > 0)
      label->fontSize = was.labelSize * place.size.y / was.size.y;
  }
}

}  // namespace presentation
