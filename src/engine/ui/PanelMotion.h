#pragma once
// A panel's way in and out: slides from an edge, scales, or fades, moving the
// panel's Rect (offset, scale) or its OpacityGroup (alpha), and so everything
// on the panel with it.
//
// Poses: "rest" is where the layout puts the panel (offset 0, scale 1, alpha
// 1). The in animation runs from its start pose to rest; the out animation
// from rest to its end pose, where the panel then stays. Start and end poses:
//  - Slide: off-screen past the given edge, by the canvas's width or height;
//  - Scale: at `scale` (0 by default);
//  - Fade: at alpha 0 (an OpacityGroup is added to the panel if it has none);
//  - None: rest (no motion).
// Time is unscaled: panels move while the game is paused at time scale 0.0001.
//
// Activation: each time the panel becomes active it waits at the in start
// pose until playIn() (or showAtRest()), so it never flashes at rest first;
// with playInOnEnable it starts the in animation at once. playIn() or
// showAtRest() called while the panel is inactive (a scene's build runs
// before the enable steps) takes effect at its next activation instead. Deactivation ends
// whatever is left of an animation: it is not resumed on the next activation,
// and its finished event does not run. The finished event runs once when an
// animation reaches its end while the panel is active.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"

namespace engine::ui {

class Canvas;
class OpacityGroup;
class Rect;

enum class Easing : std::uint8_t { Linear, EaseInCubic, EaseOutCubic, EaseInOutCubic, EaseOutBack };
float ease(Easing easing, float t);  // t in 0..1 -> 0 at 0, 1 at 1

enum class MotionKind : std::uint8_t { None, Slide, Scale, Fade };
enum class Edge : std::uint8_t { Left, Right, Top, Bottom };

struct Motion {
  MotionKind kind = MotionKind::None;
  Edge edge = Edge::Left;  // Slide
  float scale = 0;         // Scale: the size away from rest
  Easing easing = Easing::EaseOutCubic;
  float duration = 0.3f;  // seconds; 0 jumps
};

class PanelMotion : public Behaviour {
 public:
  enum class State : std::uint8_t { WaitingIn, PlayingIn, AtRest, PlayingOut, Out };
  enum class Direction : std::uint8_t { In, Out };

  Motion in;
  Motion out;
  bool playInOnEnable = false;
  // Counted by the panel transition each time it brings the panel in, so that
  // an earlier "out" still waiting knows it has been overtaken.
  std::uint32_t inTransitions = 0;

  void playIn();
  void playOut();
  void showAtRest();
  bool isPlaying() const { return state_ == State::PlayingIn || state_ == State::PlayingOut; }
  State state() const { return state_; }
  // Runs once each time an animation reaches its end.
  PanelMotion& onFinished(std::function<void(Direction)> callback) {
    finished_.push_back(std::move(callback));
    return *this;
  }

  void onEnable() override;
  void onDisable() override;
  void onLateUpdate() override;

  // Operations by name for bindings: PanelMotion.PlayIn on a given panel.
  void PlayIn() { playIn(); }
  void PlayOut() { playOut(); }
  void ShowAtRest() { showAtRest(); }
  static void describe(ClassBuilder<PanelMotion>& c);

 private:
  struct Pose {
    float offsetX = 0, offsetY = 0, scale = 1, alpha = 1;
  };
  Pose awayPose(const Motion& m) const;
  void apply(const Pose& pose);
  void finish(Direction d);
  Rect* rect() const;
  void findCanvas();

  enum class Pending : std::uint8_t { None, In, Rest };
  Ref<Canvas> canvas_;
  bool active_ = false;              // between its enable and disable steps
  Pending pending_ = Pending::None;  // asked for while inactive: done at the next activation
  State state_ = State::WaitingIn;
  float elapsed_ = 0;
  std::vector<std::function<void(Direction)>> finished_;
};

}  // namespace engine::ui
