/*
 * Gives buttons, toggles and sliders their behaviour: storing state, matching the graphics to it
 * and telling listeners. A button press runs its bindings, then its callbacks. Toggle and slider
 * setters store the value and end in settle(), which updates the graphics and notifies only when
 * the value differs from the last one announced. The describe() functions register private state
 * directly, so a value written through the registered field passes no setter and takes effect only
 * at the next settle().
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

namespace {

// Runs a copy of each callback (a callback may add others), logging what escapes one.
template <class F, class... Args>
void runCallbacks(const std::vector<F>& callbacks, const Component& owner, const char* what, Args... args) {
  // The count is taken before the loop, so a callback added during this run first runs at the next
  // one.
  const std::size_t n = callbacks.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Adding to the vector may reallocate it, which would destroy a callback called in place while
    // it still runs.
    F callback = callbacks[i];
    try {
      if (callback) callback(args...);
    } catch (const ProgrammerError&) {
      // Ends the run, so the remaining callbacks are skipped; other standard exceptions are logged
      // and the loop goes on.
      throw;
    } catch (const std::exception& e) {
      Log::error(owner.object().path() + ": a " + what + " callback failed: " + e.what());
    }
  }
}

}  // namespace

void Bindings::add(std::string_view call) { list_.push_back(Entry{OperationCall::parse(call), {}, false}); }

void Bindings::add(std::string_view call, Component& target) {
  OperationCall parsed = OperationCall::parse(call);
  // The class must be the target's, or the operation would run on the wrong kind of component.
  if (target.classInfo() != parsed.classInfo)
    throw ProgrammerError("binding '" + std::string(call) + "' is given a component of another class (" +
                          (target.classInfo() ? target.classInfo()->name() : std::string("unregistered")) + ")");
  // The flag records that a target was given, so run() can tell a target that has gone from a
  // binding that never had one.
  list_.push_back(Entry{std::move(parsed), target.refAs(&target), true});
}

void Bindings::run(World& world, const Component& owner) const {
  const std::size_t n = list_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = list_[i];
    if (!e.onTarget) {
      e.call.callFirstInstance(world);
    } else if (Component* target = e.target.get()) {
      e.call.callOn(*target);
    } else {
      Log::error(owner.object().path() + ": binding '" + e.call.text + "' targets a component that is gone");
    }
  }
}

// [button] ---------------------------------------------------------------------

void Button::press() {
  bindings_.run(world(), *this);
  runCallbacks(callbacks_, *this, "press");
}

// Disabling or deactivating a button in mid-press ends the hold at once, even while held_ stays
// set.
bool Button::held() const { return held_ && interactable && object().activeInHierarchy(); }

Color Button::tint(bool interactableInGroups) const {
  if (!interactable || !interactableInGroups) return disabledTint;
  return held() ? pressedTint : normalTint;
}

void Button::reportDetails(ComponentDetails& details) const {
  details.hasInteractable = true;
  details.interactable = interactable;
}

void Button::describe(ClassBuilder<Button>& c) {
  c.name("Button");
  // Bindings press a button as the interface calls it; the engine spells it press().
  c.operation("Press", &Button::press);
  CURBSIDE_FIELD(c, interactable);
}
CURBSIDE_REGISTER_CLASS(Button)

// [toggle] ---------------------------------------------------------------------

void Toggle::setIsOn(bool on) {
  isOn_ = on;
  settle();
}

void Toggle::setIsOnWithoutNotify(bool on) {
  // With both set alike, settle() updates the checkmark and returns before notifying.
  isOn_ = announced_ = on;
  settle();
}

void Toggle::settle() {
  if (Object* mark = checkmark.get(); mark && mark->activeSelf() != isOn_) mark->setActive(isOn_);
  if (announced_ == isOn_) return;
  // Recorded before anyone is told, so a listener that sets the same value again re-enters
  // settle() and stops there instead of recursing.
  announced_ = isOn_;
  bindings_.run(world(), *this);
  runCallbacks(callbacks_, *this, "value-changed", isOn_);
}

void Toggle::reportDetails(ComponentDetails& details) const {
  details.hasInteractable = true;
  details.interactable = interactable;
}

void Toggle::describe(ClassBuilder<Toggle>& c) {
  c.name("Toggle");
  // The state is private behind isOn(); registered under the accessor's name.
  c.field("isOn", &Toggle::isOn_);
  CURBSIDE_FIELD(c, interactable);
}
CURBSIDE_REGISTER_CLASS(Toggle)

// [slider] ---------------------------------------------------------------------

float Slider::sanitized(float v) const {
  // NaN fails every comparison, so std::clamp would let it through.
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, min_, max_);
  if (whole_) {
    // Rounding can leave a fractional range: in 0.5 to 3.5, 3.5 rounds to 4 and is brought back to
    // 3. The max keeps lo <= hi, which std::clamp requires.
    const float lo = std::ceil(min_), hi = std::max(lo, std::floor(max_));
    v = std::clamp(std::round(v), lo, hi);
  }
  return v;
}

void Slider::setRange(float minValue, float maxValue) {
  if (std::isnan(minValue) || std::isnan(maxValue)) throw ProgrammerError("a slider's range must be numbers");
  min_ = std::min(minValue, maxValue);
  max_ = std::max(minValue, maxValue);
  // Fits the old value to the new range, and notifies if that changes it: 8 becomes 5 in 0 to 5.
  setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
  whole_ = whole;
  setValue(value_);
}

void Slider::setValue(float v) {
  value_ = sanitized(v);
  settle();
}

// A range of zero width gives 0 rather than a division by zero.
float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::setNormalizedValue(float t) {
  if (std::isnan(t)) t = 0;
  setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::settle() {
  value_ = sanitized(value_);
  placeGraphics();
  if (value_ == announced_) return;
  announced_ = value_;
  runCallbacks(callbacks_, *this, "value-changed", value_);
}

// Only horizontal anchors move: at 2.5 in 0 to 10 the fill spans 0 to 0.25, and both handle
// anchors sit at 0.25.
void Slider::placeGraphics() {
  const float t = normalizedValue();
  if (Rect* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = t;
  }
  if (Rect* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::reportDetails(ComponentDetails& details) const {
  details.hasInteractable = true;
  details.interactable = interactable;
  details.hasFill = true;
  details.fill = normalizedValue();
}

void Slider::describe(ClassBuilder<Slider>& c) {
  c.name("Slider");
  // The value is private behind value(); registered under the accessor's name.
  c.field("value", &Slider::value_);
  CURBSIDE_FIELD(c, interactable);
}
CURBSIDE_REGISTER_CLASS(Slider)

}  // namespace engine::ui
