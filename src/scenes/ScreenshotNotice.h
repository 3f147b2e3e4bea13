#pragma once
// The line that says where F12's screenshot went, or why there is none, for
// a few seconds, in every scene: on a canvas of its own, kept across scene
// loads and drawn above the scenes' canvases (and their paused time: it
// counts unscaled seconds).
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace scenes {

inline constexpr float kScreenshotNoticeSeconds = 2.5f;

class ScreenshotNotice : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<ScreenshotNotice>& c);

  engine::ObjectRef band;              // the line's strip: inactive between notices
  engine::Ref<engine::ui::Text> line;  // on the band

  // Shows `words` for kScreenshotNoticeSeconds from now (a newer one replaces it).
  void show(std::string words);
  void onUpdate() override;

 private:
  float left_ = 0;  // unscaled seconds still to show
};

// Makes the kept "ScreenshotNotice" canvas with its line, for the windowed game.
ScreenshotNotice& buildScreenshotNotice(engine::World& world);

}  // namespace scenes
