/*
 * Steps the level's camera through the car views and keeps the choice in the preference store.
 * Start-up passes the stored choice to show(), while a key or pad press goes through the button,
 * and CycleView() stores the next view before showing it. show() sets view_, the camera and the
 * label together.
 */
#include "presentation/CameraViews.h"

#include <string>

#include "core/PlayerOptions.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/input/InputState.h"

namespace presentation {

int nextCameraView(int view) {
  // With three views, 2 gives (2 + 1) % 3 = 0, and an outside value such as 7 counts as 0 and
  // gives 1.
  if (view < 0 || view >= engine::vehicle::kCarViewCount) view = 0;
  return (view + 1) % engine::vehicle::kCarViewCount;
}

engine::vehicle::CarView carViewOf(int choice) {
  if (choice < 0 || choice >= engine::vehicle::kCarViewCount) return engine::vehicle::CarView::Chase;
  return static_cast<engine::vehicle::CarView>(choice);
}

void CameraViews::describe(engine::ClassBuilder<CameraViews>& c) {
  c.name("CameraViews");
  CURBSIDE_OPERATION(c, CycleView);
  CURBSIDE_FIELD(c, viewCamera);
  CURBSIDE_FIELD(c, viewButton);
  CURBSIDE_FIELD(c, viewLabel);
}
CURBSIDE_REGISTER_CLASS(CameraViews)

void CameraViews::onStart() {
  input_ = world().findService<engine::InputState>();
  show(core::readChoice(world().service<platform::PreferenceStore>(), core::options::CameraView));
}

void CameraViews::onUpdate() {
  // input_ is null when the world has no input service; key and pad presses are then ignored.
  if (!input_ || !input_->actionPressed(engine::Action::CameraView)) return;
  engine::ui::Button* button = viewButton.get();
  if (button && button->interactable && button->object().activeInHierarchy()) button->press();
}

void CameraViews::CycleView() {
  const int next = nextCameraView(view_);
  core::writeChoice(world().service<platform::PreferenceStore>(), core::options::CameraView, next);
  show(next);
}

void CameraViews::show(int view) {
  // Held to the views before it is kept, so view_ is a valid index for the cast and the next step.
  view_ = static_cast<int>(carViewOf(view));
  if (engine::vehicle::CarViewCamera* camera = viewCamera.get()) camera->setView(carViewOf(view_));
  if (engine::ui::Text* label = viewLabel.get()) {
    const core::OptionInfo* option = core::findOption(core::options::CameraView.name);
    if (option && static_cast<std::size_t>(view_) < option->choices.size())
      label->text = std::string(option->choices[static_cast<std::size_t>(view_)]);
  }
}

}  // namespace presentation
