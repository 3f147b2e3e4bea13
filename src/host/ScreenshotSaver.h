#pragma once
// The screenshot key in the window (F12 unless rebound): the frame it was
// pressed in, read back by the window before it was shown, is saved as a PNG
// in the pictures folder
// (services/ScreenshotFolder.h) under a name never taken before
// (services/NewFile.h), and the notice says where, or why it could not be.
#include <chrono>
#include <string>

#include "engine/FrameSystem.h"
#include "engine/render/Offscreen.h"
#include "engine/window/Window.h"
#include "scenes/ScreenshotNotice.h"
#include "services/ScreenshotFolder.h"

namespace host {

// Saves `frame` as the screenshot of `when`, making the folder if it is
// missing; the words for the player: "Screenshot saved: <path>" or
// "Screenshot not saved: <why>". Both are logged as well.
std::string saveScreenshot(const engine::render::Image& frame, const services::Environment& environment,
                           std::chrono::system_clock::time_point when);

// The window game's system in the screenshot slot, after the window has read
// the frame back in the same render phase.
class ScreenshotSaver final : public engine::FrameSystem {
 public:
  ScreenshotSaver(engine::window::WindowSystem& window, scenes::ScreenshotNotice& notice)
      : window_(window), notice_(notice.refAs(&notice)) {}
  void render(engine::World& world) override;

 private:
  engine::window::WindowSystem& window_;
  engine::Ref<scenes::ScreenshotNotice> notice_;
  engine::render::Image frame_;
};

}  // namespace host
