#pragma once
// The level scene's panel transitions: one operation per panel, each starting
// that panel's routine on this animator with a direction token ("in"/"out").
// The waits differ by panel; the play panel's out wait is short once the
// level has been paused.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/ui/PanelMotion.h"
#include "presentation/PanelTransition.h"

namespace presentation {

class UIAnimatorGame : public engine::Behaviour {
 public:
  inline static engine::InstanceSlot<UIAnimatorGame> Instance;
  static void describe(engine::ClassBuilder<UIAnimatorGame>& c);

  engine::Ref<engine::ui::PanelMotion> playPanel, pausePanel, failPanel, completePanel, infoPanel, controlPanel,
      ratePanel;

  void PlayPanelAnimator(const std::string& direction);
  void PausePanelAnimator(const std::string& direction);
  void FailPanelAnimator(const std::string& direction);
  void CompletePanelAnimator(const std::string& direction);
  void RatePanelAnimator(const std::string& direction);
  void InfoPanelAnimator(const std::string& direction);
  void ControlPanelAnimator(const std::string& direction);

  engine::Routine PlayPanelAnimatorRoutine(std::string direction);
  // Spelt so on purpose: the game knows the pause panel's routine by this name.
  engine::Routine PasuePanelAnimatorRoutine(std::string direction);
  engine::Routine FailPanelAnimatorRoutine(std::string direction);
  engine::Routine CompletePanelAnimatorRoutine(std::string direction);
  engine::Routine RatePanelAnimatorRoutine(std::string direction);
  engine::Routine InfoPanelAnimatorRoutine(std::string direction);
  engine::Routine ControlPanelAnimatorRoutine(std::string direction);

  // Started by the level's tutorial step on its own object: after 1 s of game
  // time, the play panel comes in (through this animator).
  engine::Routine FirstAnimator();

  void onCreate() override;
};

}  // namespace presentation
