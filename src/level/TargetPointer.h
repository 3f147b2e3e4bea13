#pragma once
// Where to go: a pointer on the edge of the screen, turned towards the
// player's current target whenever that target is out of the drawing
// camera's view. The target is the next checkpoint of the car's chain, and
// once the chain is done the level's parking bay or finish. While the target
// is in view, or there is none (the finish reached, no level set up), the
// pointer is hidden.
//
// The pointer is an element of the canvas (its Rect anchored at the canvas's
// top left, pivot at its centre, its tip up at rotation 0); it keeps
// `edgeMargin` from the sides and the bottom and `topMargin` from the top, out
// of the top band. The car and the level's goal are found once, after the
// level controller's start-up has placed them; each frame then only reads
// poses and does arithmetic.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class RenderRegistry;
}  // namespace engine

namespace level {

class PlayerCheckPoints;

// Where the pointer goes on a canvas of `canvasSize` reference pixels for a
// target at `clipXyW` (the x, y and w of the target in the camera's clip
// coordinates), or nothing while the target is inside the view. The pointer's
// centre keeps `edgeMargin` from the sides and the bottom, `topMargin` from the top.
struct PointerPlace {
  bool shown = false;
  glm::vec2 position{0, 0};  // reference pixels from the top left
  float rotation = 0;        // degrees clockwise from straight up
};
PointerPlace placePointer(const glm::vec3& clipXyW, glm::vec2 canvasSize, float edgeMargin, float topMargin);

class TargetPointer : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Rect> pointer;  // the element shown, placed and turned
  engine::Ref<engine::ui::Canvas> canvas;
  float edgeMargin = 80;  // reference pixels from the sides and the bottom to the pointer's centre
  float topMargin = 190;  // from the top: below the top band

  static void describe(engine::ClassBuilder<TargetPointer>& c);
  void onLateUpdate() override;

  // What it points at now: the object of the next checkpoint, the bay or the
  // finish; null when there is none.
  engine::Object* currentTarget();

 private:
  void findCarAndGoal();
  void show(bool shown);

  engine::Ref<PlayerCheckPoints> chain_;
  engine::ObjectRef goal_;
  bool searched_ = false;
  engine::RenderRegistry* registry_ = nullptr;
};

}  // namespace level
