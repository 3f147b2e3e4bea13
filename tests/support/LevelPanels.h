#pragma once
// The level animator's seven panels for tests: each a stretched, inactive
// object under the canvas with an opacity group and a slide motion.
#include "engine/World.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "presentation/UIAnimatorGame.h"

namespace testing_support {

inline engine::Ref<engine::ui::PanelMotion> makePanel(engine::World& w, engine::Object& canvas, const char* name) {
  engine::Object& o = w.createObject(name, &canvas);
  o.addComponent<engine::ui::Rect>().stretch();
  o.addComponent<engine::ui::OpacityGroup>();
  auto& m = o.addComponent<engine::ui::PanelMotion>();
  m.in = {engine::ui::MotionKind::Slide, engine::ui::Edge::Bottom, 0, engine::ui::Easing::EaseOutCubic, 0.5f};
  m.out = m.in;
  o.setActive(false);
  return m.refAs(&m);
}

inline void addLevelPanels(engine::World& w, engine::Object& canvas, presentation::UIAnimatorGame& animator) {
  animator.playPanel = makePanel(w, canvas, "PlayPanel");
  animator.pausePanel = makePanel(w, canvas, "PausePanel");
  animator.failPanel = makePanel(w, canvas, "FailPanel");
  animator.completePanel = makePanel(w, canvas, "CompletePanel");
  animator.infoPanel = makePanel(w, canvas, "InfoPanel");
  animator.controlPanel = makePanel(w, canvas, "ControlPanel");
  animator.ratePanel = makePanel(w, canvas, "RatePanel");
}

}  // namespace testing_support
