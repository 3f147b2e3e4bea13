/*
 * Moves the level's panels in and out. Each operation takes a direction and starts a routine that
 * hands panelTransition the panel, the direction and two waits, the first for coming in and the
 * second for going out. The waits are fixed per panel except the play panel's out wait, which
 * depends on the stored Pause preference. onCreate publishes the animator as Instance, which
 * FirstAnimator needs because it may run on another object.
 */
#include "presentation/UIAnimatorGame.h"

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/World.h"

namespace presentation {
namespace {

constexpr double kQuick = 0.0001;       // ends within the next frame at time scale 1; 1 s of real time when paused
// By the rate given for kQuick, 0.0002 lasts 2 s of real time while paused, as long as the usual
// 2.0 out wait at time scale 1.
constexpr double kAfterPause = 0.0002;  // the play panel's out wait once the level has been paused

}  // namespace

void UIAnimatorGame::describe(engine::ClassBuilder<UIAnimatorGame>& c) {
  c.name("UIAnimatorGame");
  CURBSIDE_CLASS_WIDE_FIELD(c, Instance);
  CURBSIDE_OPERATION(c, PlayPanelAnimator);
  CURBSIDE_OPERATION(c, PausePanelAnimator);
  CURBSIDE_OPERATION(c, FailPanelAnimator);
  CURBSIDE_OPERATION(c, CompletePanelAnimator);
  CURBSIDE_OPERATION(c, RatePanelAnimator);
  CURBSIDE_OPERATION(c, InfoPanelAnimator);
  CURBSIDE_OPERATION(c, ControlPanelAnimator);
  CURBSIDE_FIELD(c, playPanel);
  CURBSIDE_FIELD(c, pausePanel);
  CURBSIDE_FIELD(c, failPanel);
  CURBSIDE_FIELD(c, completePanel);
  CURBSIDE_FIELD(c, infoPanel);
  CURBSIDE_FIELD(c, controlPanel);
  CURBSIDE_FIELD(c, ratePanel);
}
CURBSIDE_REGISTER_CLASS(UIAnimatorGame)

void UIAnimatorGame::onCreate() { Instance = refAs(this); }

// The routines take the direction by value, since a routine can outlive this call and the caller's
// string with it.
void UIAnimatorGame::PlayPanelAnimator(const std::string& d) { startRoutine(PlayPanelAnimatorRoutine(d)); }
void UIAnimatorGame::PausePanelAnimator(const std::string& d) { startRoutine(PasuePanelAnimatorRoutine(d)); }
void UIAnimatorGame::FailPanelAnimator(const std::string& d) { startRoutine(FailPanelAnimatorRoutine(d)); }
void UIAnimatorGame::CompletePanelAnimator(const std::string& d) { startRoutine(CompletePanelAnimatorRoutine(d)); }
void UIAnimatorGame::RatePanelAnimator(const std::string& d) { startRoutine(RatePanelAnimatorRoutine(d)); }
void UIAnimatorGame::InfoPanelAnimator(const std::string& d) { startRoutine(InfoPanelAnimatorRoutine(d)); }
void UIAnimatorGame::ControlPanelAnimator(const std::string& d) { startRoutine(ControlPanelAnimatorRoutine(d)); }

engine::Routine UIAnimatorGame::PlayPanelAnimatorRoutine(std::string d) {
  // The out wait is read when the out step runs: short once the level was paused.
  double outWait = 2.0;
  // Only "out" reads the preference: with Pause at 0 the wait stays 2.0, with any other value it
  // becomes 0.0002.
  if (d == kOut && core::Prefs(world().service<platform::PreferenceStore>()).get(core::keys::Pause) != 0)
    outWait = kAfterPause;
  return panelTransition(playPanel, std::move(d), {1.0, outWait});
}
engine::Routine UIAnimatorGame::PasuePanelAnimatorRoutine(std::string d) {
  // At the paused rate an in wait of 1.0 would last 10000 s of real time, so this panel uses
  // kQuick.
  return panelTransition(pausePanel, std::move(d), {kQuick, 2.0});
}
engine::Routine UIAnimatorGame::FailPanelAnimatorRoutine(std::string d) {
  return panelTransition(failPanel, std::move(d), {kQuick, 2.0});
}
engine::Routine UIAnimatorGame::CompletePanelAnimatorRoutine(std::string d) {
  return panelTransition(completePanel, std::move(d), {1.0, 2.0});
}
engine::Routine UIAnimatorGame::RatePanelAnimatorRoutine(std::string d) {
  return panelTransition(ratePanel, std::move(d), {1.0, 2.0});
}
engine::Routine UIAnimatorGame::InfoPanelAnimatorRoutine(std::string d) {
  return panelTransition(infoPanel, std::move(d), {1.0, 2.0});
}
engine::Routine UIAnimatorGame::ControlPanelAnimatorRoutine(std::string d) {
  return panelTransition(controlPanel, std::move(d), {kQuick, 2.0});
}

engine::Routine UIAnimatorGame::FirstAnimator() {
  co_await engine::Seconds{1.0};
  // Instance is looked up after the wait, so an animator that is gone by then is skipped. The
  // transition is started on the animator, not on the object that ran the wait.
  if (UIAnimatorGame* animator = Instance.get()) animator->startRoutine(animator->PlayPanelAnimatorRoutine(kIn));
}

}  // namespace presentation
