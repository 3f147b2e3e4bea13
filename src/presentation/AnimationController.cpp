/*
 * Turns each menu camera move into a named animator state. The four public operations pass a Move
 * to play, which looks up the state name, fetches the animator and starts the state. Creation
 * publishes the instance and clears the view parameters; the moves themselves never touch those
 * parameters.
 */
#include "presentation/AnimationController.h"

#include <array>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"

namespace presentation {

void AnimationController::describe(engine::ClassBuilder<AnimationController>& c) {
  c.name("AnimationController");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_FIELD(c, garageAnimator);
  CURBSIDE_OPERATION(c, GoToGarage);
  CURBSIDE_OPERATION(c, BackToMain);
  CURBSIDE_OPERATION(c, GoToLevels);
  CURBSIDE_OPERATION(c, BackToGarage);
}
CURBSIDE_REGISTER_CLASS(AnimationController)

namespace {
// The animator's parameters the scene gives it, all cleared at creation.
const std::array<std::string, 4> kParameters{"main", "grg", "level", "lvlgrg"};
// The state of each move, in the order of Move. Made once: a press does not
// build a name.
const std::array<std::string, 4> kMoveStates{"MainToGarage", "GarageToMain", "GarageToLevels", "LevelsToGarage"};
}  // namespace

// Resolves the reference on each call and may return null, so callers must test the result. The
// caller's text goes into the log line to say which action was dropped.
engine::Animator* AnimationController::animator(const char* why) {
  engine::Animator* a = garageAnimator.get();
  if (!a)
    engine::Log::error("AnimationController on '" + object().name() + "': garageAnimator is not set, so " + why +
                       " does nothing; the scene must give it the camera rig's animator");
  return a;
}

void AnimationController::onCreate() {
  Instance = refAs(this);
  engine::Animator* a = animator("clearing the view parameters");
  if (!a) return;
  for (const std::string& parameter : kParameters) a->setBool(parameter, false);
}

void AnimationController::play(Move move) {
  // The enum value is the array index, so both orders must match: GarageToLevels is 2 and picks
  // the third name.
  const std::string& state = kMoveStates[static_cast<std::size_t>(move)];
  engine::Animator* a = animator(state.c_str());
  if (!a) return;
  a->speed = kMoveSpeed;
  a->play(state);
}

// None of the four moves checks which view is showing, so the caller must pick one that starts
// from the current view.
void AnimationController::GoToGarage() { play(Move::MainToGarage); }
void AnimationController::BackToMain() { play(Move::GarageToMain); }
void AnimationController::GoToLevels() { play(Move::GarageToLevels); }
void AnimationController::BackToGarage() { play(Move::LevelsToGarage); }

}  // namespace presentation
