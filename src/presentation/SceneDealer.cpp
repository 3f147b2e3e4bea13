/*
 * Wires a button to a coroutine that loads a scene in the background, rewrites a text with the
 * progress each frame and holds the ready scene back until sceneloaded is set. ActuallyLoadScene
 * only raises that flag; the coroutine does the rest.
 */
#include "presentation/SceneDealer.h"

#include <cstdio>
#include <memory>

#include "engine/Log.h"
#include "engine/World.h"

namespace presentation {

std::string generalNumber(float value) {
  // The longest results, such as -1.234567e-38, take 13 characters, so 32 are ample.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

void SceneDealer::describe(engine::ClassBuilder<SceneDealer>& c) {
  c.name("SceneDealer");
  CURBSIDE_FIELD(c, m_Text);
  CURBSIDE_FIELD(c, m_Button);
  CURBSIDE_FIELD(c, sceneloaded);
  CURBSIDE_OPERATION(c, LoadButton);
  CURBSIDE_OPERATION(c, ActuallyLoadScene);
}
CURBSIDE_REGISTER_CLASS(SceneDealer)

void SceneDealer::onStart() {
  if (!m_Button) {
    engine::Log::error("SceneDealer on '" + object().path() + "' has no button to start the load");
    return;
  }
  // The callback holds a reference instead of a bare this, so a press after this object is gone
  // does nothing.
  m_Button->onPress([self = refAs(this)] {
    if (SceneDealer* dealer = self.get()) dealer->LoadButton();
  });
}

void SceneDealer::LoadButton() { startRoutine(LoadScene()); }

// Nothing here lowers the flag again, so a load that reaches 0.9 later finds its condition already
// met.
void SceneDealer::ActuallyLoadScene() { sceneloaded = true; }

void SceneDealer::show(std::string text) {
  if (m_Text) m_Text->text = std::move(text);
}

engine::Routine SceneDealer::LoadScene() {
  co_await engine::NextFrame{};
  const std::shared_ptr<engine::SceneLoad> load = world().loadSceneInBackground(kSceneName, false);
  engine::Log::info("Pro :" + generalNumber(load->progress()));
  for (;;) {
    // A load that failed (its error is logged) or lost to another one never
    // finishes: the loader stops with it rather than wait on nothing.
    if (load->isDone() || load->failed()) co_return;
    show("Loading progress: " + generalNumber(load->progress() * 100) + "%");
    // Progress 0.5 shows as 50%; from 0.9 the prompt replaces the percentage within the same step.
    if (load->progress() >= 0.9f) {
      show("Press the space bar to continue");
      co_await engine::Until{[this] { return sceneloaded; }};
      load->allowActivation(true);
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace presentation
