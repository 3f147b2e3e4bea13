#pragma once
// The frame the window shows the moment it opens, before the game has built
// anything to draw: a plain background (shown alone first, then) with the
// game's name in the middle, in the interface's own font. Making the store, the scenes, their levels,
// sounds and textures takes a good part of a second on a slow machine; the
// player sees the game there at once, and the game's own frames take over
// when its first scene is loaded.
//
// It is drawn with what the game draws with anyway: a world of a camera
// whose sky is the background and one canvas with a Text, laid out by the
// interface system, drawn by the window's renderer. It costs one font size
// baked and two draws.
#include <string>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/World.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine::window {

class Window;

struct FirstFrameLook {
  Color background = Color::black();
  std::string title;
  Color titleColor = Color::white();
  float titleSize = 120;  // reference pixels (of 1920x1080), the bold face
};

class FirstFrame {
 public:
  explicit FirstFrame(const FirstFrameLook& look);
  FirstFrame(const FirstFrame&) = delete;
  FirstFrame& operator=(const FirstFrame&) = delete;

  // The interface's triangles (the title) for an interface of `size` window pixels.
  const UiDrawList& drawList(glm::vec2 size);
  // The world the frame is built in, for a renderer that draws it.
  World& world() { return world_; }

 private:
  World world_;
  ui::UiSystem ui_;
};

// Draws the frame in the window at its current size and shows it now.
void showFirstFrame(Window& window, const FirstFrameLook& look);

}  // namespace engine::window
