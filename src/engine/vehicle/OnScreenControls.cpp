/*
 * Builds the touch driving controls as interface objects and turns their state into one drive
 * input a frame. The static builder makes the object tree once and stores references to the parts
 * that are read or switched later. Each update first shows the group that fits the steering flags,
 * then finds a car, then moves the wheel, and last reads steering and throttle, so a finger's
 * movement reaches the car in the same frame. The wheel's own angle is the state these steps
 * share: dragging and springing back write it, steering reads it, and the angle drawn may differ
 * from it.
 */
#include "engine/vehicle/OnScreenControls.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"

namespace engine::vehicle {
namespace {

Object& element(Object& parent, const char* name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
  Object& o = parent.world().createObject(name, &parent);
  o.addComponent<ui::Rect>().anchorAt(anchor, at, size);
  return o;
}

ui::Button& pedal(Object& parent, const char* name, const char* label, glm::vec2 anchor, glm::vec2 at, Color color) {
  // Made on the first call and shared by all the buttons; only the image's colour tells them
  // apart.
  static const auto round = ui::roundedPanelTexture(128, 128, 28);
  Object& o = element(parent, name, anchor, at, {190, 190});
  auto& image = o.addComponent<ui::Image>();
  image.sprite = round;
  image.color = color;
  auto& button = o.addComponent<ui::Button>();
  Object& text = o.world().createObject("Label", &o);
  text.addComponent<ui::Rect>().stretch();
  auto& t = text.addComponent<ui::Text>();
  t.text = label;
  t.fontSize = 44;
  t.align = ui::HorizontalAlign::Center;
  t.verticalAlign = ui::VerticalAlign::Middle;
  return button;
}

// The angle of a window point around a centre, degrees clockwise from up.
float angleAround(glm::vec2 centre, glm::vec2 p) { return glm::degrees(std::atan2(p.x - centre.x, -(p.y - centre.y))); }

// Takes the short way across the seam at straight down: from 179 to -179 degrees is a difference
// of -358, which becomes +2.
float wrap180(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

}  // namespace

void OnScreenControls::describe(ClassBuilder<OnScreenControls>& c) {
  c.name("OnScreenControls");
  CURBSIDE_FIELD(c, wheelGroup);
  CURBSIDE_FIELD(c, buttonGroup);
}
CURBSIDE_REGISTER_CLASS(OnScreenControls)

OnScreenControls& OnScreenControls::build(Object& parent) {
  World& w = parent.world();
  Object& root = w.createObject("DrivingControls", &parent);
  root.addComponent<ui::Rect>().stretch();
  auto& c = root.addComponent<OnScreenControls>();
  const Color grey = Color::bytes(40, 48, 60, 200);
  auto ref = [](ui::Button& b) { return b.refAs(&b); };

  Object& buttons = w.createObject("SteeringButtons", &root);
  buttons.addComponent<ui::Rect>().stretch();
  // Offsets run from the anchored corner, negative y upwards. The first button spans 60 to 250, so
  // the next, at 290, leaves a gap of 40; the pedals mirror this on the right.
  c.left = ref(pedal(buttons, "Left", "<", {0, 1}, {60, -60}, grey));
  c.right = ref(pedal(buttons, "Right", ">", {0, 1}, {290, -60}, grey));
  c.buttonGroup = buttons.ref();

  Object& wheelGroup = w.createObject("SteeringWheel", &root);
  wheelGroup.addComponent<ui::Rect>().stretch();
  // Laid out by its lower left corner, turned about its middle.
  Object& wheel = element(wheelGroup, "Wheel", {0, 1}, {70, -50}, {340, 340});
  wheel.getComponent<ui::Rect>()->pivotInPlace({0.5f, 0.5f});
  auto& rim = wheel.addComponent<ui::Image>();
  rim.sprite = ui::circleTexture(256);
  rim.color = Color::bytes(30, 34, 40, 220);
  // The rim is a plain disc, so its turning shows only through the spoke and the mark, which are
  // its children and rotate with it.
  Object& spoke = element(wheel, "Spoke", {0.5f, 0.5f}, {0, 0}, {300, 44});
  spoke.addComponent<ui::Image>().color = Color::bytes(200, 205, 215, 230);
  Object& mark = element(wheel, "Top", {0.5f, 0}, {0, 10}, {30, 50});
  mark.addComponent<ui::Image>().color = Color::bytes(230, 120, 30);
  c.wheel = wheel.getComponent<ui::Rect>()->refAs(wheel.getComponent<ui::Rect>());
  c.wheelGroup = wheelGroup.ref();

  c.brake = ref(pedal(root, "Brake", "R", {1, 1}, {-290, -60}, Color::bytes(170, 50, 45, 210)));
  c.accelerate = ref(pedal(root, "Accelerate", "GO", {1, 1}, {-60, -60}, Color::bytes(50, 140, 70, 210)));
  return c;
}

float OnScreenControls::steer() const {
  // Reads the finger's angle, not the one drawn, so the car's own steering is never fed back to it
  // as input. With a lock of 240, a turn of 120 gives 0.5. The lock must be above zero.
  if (VehicleController::useSteeringWheel.get()) return std::clamp(wheelAngle_ / wheelLockDegrees, -1.0f, 1.0f);
  if (VehicleController::useAccelerometer.get()) return 0;
  const bool l = left && left->held(), r = right && right->held();
  // Both buttons held cancel out to straight ahead; a missing button counts as not held.
  return (r ? 1.0f : 0.0f) - (l ? 1.0f : 0.0f);
}

float OnScreenControls::throttle() const {
  const bool go = accelerate && accelerate->held(), back = brake && brake->held();
  return (go ? 1.0f : 0.0f) - (back ? 1.0f : 0.0f);
}

// The wheel on the screen shows the steering, whoever steers: the player's
// finger while it holds the wheel; otherwise the car's front wheels (turned
// by the keyboard, a gamepad or a driver in code) or the wheel springing
// back, whichever is turned more.
float OnScreenControls::shownDegrees(const VehicleController* car) const {
  // The last test also keeps the division below from dividing by zero.
  if (wheelPointer_ >= 0 || !car || car->tuning.maxSteerDegrees <= 0) return wheelAngle_;
  const float frontWheels =
      std::clamp(car->steeringDegrees() / car->tuning.maxSteerDegrees, -1.0f, 1.0f) * wheelLockDegrees;
  // Compared by size, whatever the side: front wheels at 17.5 of 35 degrees stand for 120 on the
  // wheel, but one still springing back through 150 shows 150.
  return std::fabs(frontWheels) > std::fabs(wheelAngle_) ? frontWheels : wheelAngle_;
}

void OnScreenControls::turnWheel(const VehicleController* car) {
  ui::Rect* rect = wheel.get();
  const auto* input = world().findService<InputState>();
  if (!rect || !input) return;
  glm::vec2 corners[4];
  rect->worldCorners(corners);
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  const Pointer* held = nullptr;
  for (const Pointer& p : input->pointers) {
    // Once taken, the wheel stays with that pointer by its id, even when the finger slides off it;
    // other touches are ignored until it lifts.
    if (p.id == wheelPointer_ && p.down) held = &p;
    // A wheel hidden with its group (the player drives by keys) takes no touch.
    if (wheelPointer_ < 0 && p.pressed && rect->groupsInteractable() && rect->containsWindowPoint(p.position)) {
      wheelPointer_ = p.id;
      // Starting from the finger's own angle makes the first step zero, so the wheel does not jump
      // to where it was touched.
      lastPointerAngle_ = angleAround(centre, p.position);
      held = &p;
    }
  }
  if (held) {
    const float a = angleAround(centre, held->position);
    // Adding up small steps lets the wheel pass 180 degrees, which a single angle could not tell.
    // Movement beyond the lock is dropped, so turning back acts at once.
    wheelAngle_ = std::clamp(wheelAngle_ + wrap180(a - lastPointerAngle_), -wheelLockDegrees, wheelLockDegrees);
    lastPointerAngle_ = a;
  } else {
    wheelPointer_ = -1;  // let go: the wheel springs back to the centre
    const float back = wheelReturnRate * world().time().unscaledDeltaTime;
    // The last step lands exactly on zero; a full step there would overshoot and swing from side
    // to side. From a lock of 240 at 540 a second, the return takes about 0.44 s.
    wheelAngle_ = std::fabs(wheelAngle_) <= back ? 0.0f : wheelAngle_ - std::copysign(back, wheelAngle_);
  }
  rect->rotation = shownDegrees(car);
}

void OnScreenControls::onUpdate() {
  const bool useWheel = VehicleController::useSteeringWheel.get();
  const bool useButtons = !useWheel && !VehicleController::useAccelerometer.get();
  if (Object* g = wheelGroup.get(); g && g->activeSelf() != useWheel) g->setActive(useWheel);
  if (Object* g = buttonGroup.get(); g && g->activeSelf() != useButtons) g->setActive(useButtons);
  // The car is looked up again only when the one held is gone or put away.
  VehicleController* car = car_.get();
  if (!car || !car->object().activeInHierarchy()) {
    car = VehicleController::findActive(world());
    car_ = car ? car->refAs(car) : Ref<VehicleController>();
  }
  // Must come before the input is read below. It runs without a car too, so the wheel still turns
  // and springs back.
  if (useWheel) turnWheel(car);
  if (car) car->setOnScreenInput(DriveInput{throttle(), steer(), 0, false});
}

}  // namespace engine::vehicle
