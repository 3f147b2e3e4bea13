// A frame F12 read back, saved as the game saves it: a PNG of the frame in
// the pictures folder (made when missing), a second one of the same second
// beside it, and the player told where, or why not.
#include "host/ScreenshotSaver.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <map>

#include "support/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;

// An environment in which only XDG_PICTURES_DIR is set. The lambda holds its own copy of the
// folder, so the pointer it returns stays good as long as the lambda does, even when the argument
// was a temporary.
services::Environment picturesIn(const std::string& folder) {
  return [folder](const char* name) -> const char* {
    return std::string_view(name) == "XDG_PICTURES_DIR" ? folder.c_str() : nullptr;
  };
}

// A 3x2 frame: red on the top row, blue below.
engine::render::Image frame() {
  engine::render::Image image;
  image.width = 3;
  image.height = 2;
  // Rows go in from the top, four bytes a pixel: y = 0 gives 255, 0, 0, 255 and y = 1 gives 0, 0,
  // 255, 255, 24 bytes in all.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      image.rgba.insert(image.rgba.end(), {std::uint8_t(y ? 0 : 255), 0, std::uint8_t(y ? 255 : 0), 255});
  return image;
}

TEST(SaveScreenshot, TheFrameGoesToAFolderMadeForItUnderANameNotTaken) {
  testsupport::TempDir dir;
  const fs::path folder = dir.path() / "Pictures" / "new";
  // One time serves both saves, so the second is sure to meet the first one's name and must take
  // "-2".
  const auto when = std::chrono::system_clock::now();
  const std::string first = host::saveScreenshot(frame(), picturesIn(folder.string()), when);
  const fs::path expected = folder / (services::screenshotStem(when) + ".png");
  EXPECT_EQ(first, "Screenshot saved: " + expected.string());

  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels fixes the layout whatever the PNG holds, so a row is 3 * 4 = 12 bytes.
  stbi_uc* pixels = stbi_load(expected.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << "not a PNG";
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(pixels[0], 255) << "the top row is the frame's top row";
  // Byte 12 + 2 = 14 is the blue of the second row's first pixel; an image saved upside down would
  // fail here and above.
  EXPECT_EQ(pixels[3 * 4 + 2], 255);
  stbi_image_free(pixels);

  const std::string second = host::saveScreenshot(frame(), picturesIn(folder.string()), when);
  EXPECT_EQ(second, "Screenshot saved: " + (folder / (services::screenshotStem(when) + "-2.png")).string());
}

TEST(SaveScreenshot, WhyNotIsSaid) {
  testsupport::TempDir dir;
  // A plain file stands where a parent folder would be needed, so creating "shots" beneath it must
  // fail.
  testsupport::writeBytes(dir.path() / "file", "not a folder");
  const auto now = std::chrono::system_clock::now();
  const struct {
    const char* what;
    services::Environment environment;
    engine::render::Image image;
    const char* said;
  } cases[] = {
      {"a folder under a file", picturesIn((dir.path() / "file" / "shots").string()), frame(),
       "Screenshot not saved: cannot make the folder"},
      {"no folder at all", [](const char*) -> const char* { return nullptr; }, frame(),
       "Screenshot not saved: no folder for pictures"},
      {"an empty frame", picturesIn(dir.path().string()), engine::render::Image{},
       "Screenshot not saved: the frame of 0x0 pixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string said = host::saveScreenshot(c.image, c.environment, now);
    // rfind from position 0 matches only at the beginning, so a message may go on with details the
    // table does not spell out.
    EXPECT_EQ(said.rfind(c.said, 0), 0U) << said;
  }
}

}  // namespace
