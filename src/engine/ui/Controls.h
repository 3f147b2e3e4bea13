#pragma once
// The interface's controls: Button, Toggle and Slider. Each sits on an
// element with a Rect and is driven by the UiSystem's input phase.
//
// Pointers (the mouse, or each touch) work independently: a pointer that goes
// down on a control belongs to it until it goes up. A press goes to the
// topmost interactable control under the pointer (see UiSystem.h).
//  - Button: pressed once, when the pointer that went down on it goes up
//    inside it; held() while such a pointer is down and inside (two buttons
//    can be held by two fingers at once: the driving pedals). Tints the Image
//    on its object: normal, pressed while held, disabled when not interactable.
//  - Toggle: flips isOn on release inside; shows its checkmark object while on.
//  - Slider: follows the pointer that went down on it along its rect's width,
//    left = min, right = max; moves its fill and handle rects.
// Bindings ("Class.Operation(argument)") are parsed when added, so a wrong
// name throws engine::ProgrammerError while the scene is built. A binding
// runs on the class's first live instance, or on the component it was given.
// Value-changed events run once per actual change: setting the same value
// again, or a clamped value that does not move, calls nothing. A value
// written by name (the simulator, a scene file) is clamped and announced in
// the next input phase.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/OperationCall.h"
#include "engine/Ref.h"

namespace engine::ui {

class Rect;

// Operation calls bound to a control, with the component each runs on (none: the first instance).
class Bindings {
 public:
  void add(std::string_view call);
  void add(std::string_view call, Component& target);
  // Runs every binding in order; `owner` names the control in error lines.
  void run(World& world, const Component& owner) const;
  std::size_t size() const { return list_.size(); }

 private:
  struct Entry {
    OperationCall call;
    ComponentRef target;
    bool onTarget = false;
  };
  std::vector<Entry> list_;
};

class Button : public Component {
 public:
  bool interactable = true;
  Color normalTint = Color::white();
  Color pressedTint = Color{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint = Color{0.78f, 0.78f, 0.78f, 0.5f};

  Button& addBinding(std::string_view call) {
    bindings_.add(call);
    return *this;
  }
  Button& addBinding(std::string_view call, Component& target) {
    bindings_.add(call, target);
    return *this;
  }
  Button& onPress(std::function<void()> callback) {
    callbacks_.push_back(std::move(callback));
    return *this;
  }
  const Bindings& bindings() const { return bindings_; }

  // Runs the bindings, then the callbacks: what a release inside does.
  void press();
  // A pointer that went down on it is down and inside it now.
  bool held() const;
  // The tint for the current state (interactable through its groups too).
  Color tint(bool interactableInGroups) const;

  void reportDetails(ComponentDetails& details) const override;
  static void describe(ClassBuilder<Button>& c);

 private:
  friend class UiSystem;
  Bindings bindings_;
  std::vector<std::function<void()>> callbacks_;
  bool held_ = false;
};

class Toggle : public Component {
 public:
  bool interactable = true;
  ObjectRef checkmark;  // shown while on

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);  // a change runs the bindings and callbacks at once
  // Shows `on` without announcing it: a scene showing a stored choice.
  void setIsOnWithoutNotify(bool on);
  Toggle& addBinding(std::string_view call) {
    bindings_.add(call);
    return *this;
  }
  Toggle& addBinding(std::string_view call, Component& target) {
    bindings_.add(call, target);
    return *this;
  }
  Toggle& onValueChanged(std::function<void(bool)> callback) {
    callbacks_.push_back(std::move(callback));
    return *this;
  }

  void reportDetails(ComponentDetails& details) const override;
  static void describe(ClassBuilder<Toggle>& c);

 private:
  friend class UiSystem;
  void settle();  // announces a change written by name; shows or hides the checkmark
  bool isOn_ = false;
  bool announced_ = false;
  Bindings bindings_;
  std::vector<std::function<void(bool)>> callbacks_;
};

class Slider : public Component {
 public:
  bool interactable = true;
  Ref<Rect> fillRect;    // its right edge follows the value
  Ref<Rect> handleRect;  // its anchor follows the value

  // Sets the range (max below min is swapped) and clamps the value into it.
  void setRange(float minValue, float maxValue);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setWholeNumbers(bool whole);
  bool wholeNumbers() const { return whole_; }

  float value() const { return value_; }
  // Clamped to the range (NaN gives the minimum), rounded with whole numbers.
  void setValue(float v);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  Slider& onValueChanged(std::function<void(float)> callback) {
    callbacks_.push_back(std::move(callback));
    return *this;
  }

  void reportDetails(ComponentDetails& details) const override;
  static void describe(ClassBuilder<Slider>& c);

 private:
  friend class UiSystem;
  float sanitized(float v) const;
  void settle();         // announces a value written by name
  void placeGraphics();  // moves the fill and handle rects
  float min_ = 0, max_ = 1;
  bool whole_ = false;
  float value_ = 0;
  float announced_ = 0;
  std::vector<std::function<void(float)>> callbacks_;
};

}  // namespace engine::ui
