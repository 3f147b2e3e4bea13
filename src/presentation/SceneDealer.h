#pragma once
// A button-started loader: a click builds the scene "Game" in the background
// and shows its progress as a percentage; once the scene is ready it asks the
// player to continue, and ActuallyLoadScene lets it take over. Each click
// starts its own load; the first to take over wins (engine/SceneLoad.h).
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"

namespace presentation {

class SceneDealer : public engine::Behaviour {
 public:
  static constexpr const char* kSceneName = "Game";

  engine::Ref<engine::ui::Text> m_Text;
  engine::Ref<engine::ui::Button> m_Button;
  bool sceneloaded = false;

  static void describe(engine::ClassBuilder<SceneDealer>& c);
  void onStart() override;

  void LoadButton();
  void ActuallyLoadScene();
  engine::Routine LoadScene();

 private:
  void show(std::string text);
};

// A float as the game's texts print it: seven significant digits at most,
// without trailing zeros or a trailing point ("45", "45.5", "33.33333").
std::string generalNumber(float value);

}  // namespace presentation
