/*
 * Turns a captured frame into a PNG file and a sentence for the player. Each step that can fail
 * ends in one shared refusal, which logs the reason and returns it worded for the notice.
 */
#include "host/ScreenshotSaver.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/render/PngEncode.h"
#include "services/NewFile.h"

namespace host {
namespace {

std::string refused(const std::string& why) {
  engine::Log::error("screenshot not saved: " + why);
  return "Screenshot not saved: " + why;
}

}  // namespace

std::string saveScreenshot(const engine::render::Image& frame, const services::Environment& environment,
                           std::chrono::system_clock::time_point when) {
  std::string why;
  const auto folder = services::screenshotFolder(environment, why);
  if (!folder) return refused(why);
  std::error_code error;
  // An existing folder makes this return false without an error, so the error code is what tells
  // failure.
  std::filesystem::create_directories(*folder, error);
  if (error) return refused("cannot make the folder " + folder->string() + ": " + error.message());
  const std::vector<std::uint8_t> png = engine::render::encodePng(frame);
  if (png.empty())
    return refused("the frame of " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                   " pixels could not be made a PNG");
  const auto saved = services::writeNewFile(*folder, services::screenshotStem(when), ".png", png, why);
  if (!saved) return refused(why);
  engine::Log::info("screenshot saved: " + saved->string());
  return "Screenshot saved: " + saved->string();
}

void ScreenshotSaver::render(engine::World&) {
  if (!window_.takeCapture(frame_)) return;
  const std::string words = saveScreenshot(frame_, services::processEnvironment(), std::chrono::system_clock::now());
  // The notice is looked up after the save, so the file is written and logged even when no notice
  // is left to show it.
  if (scenes::ScreenshotNotice* notice = notice_.get()) notice->show(words);
}

}  // namespace host
