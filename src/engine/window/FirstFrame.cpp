#include "engine/window/FirstFrame.h"

#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/window/Viewport.h"
#include "engine/window/Window.h"

namespace engine::window {

FirstFrame::FirstFrame(const FirstFrameLook& look) {
  // A camera with nothing to see: the frame is cleared to its sky.
  auto& camera = world_.createObject("Camera").addComponent<Camera>();
  camera.skyColor = look.background;
  camera.fog.enabled = false;
  Object& canvas = world_.createObject("FirstFrame");
  canvas.addComponent<ui::Rect>();
  canvas.addComponent<ui::Canvas>();
  Object& title = world_.createObject("Title", &canvas);
  title.addComponent<ui::Rect>().stretch();
  auto& text = title.addComponent<ui::Text>();
  text.text = look.title;
  text.fontSize = look.titleSize;
  text.color = look.titleColor;
  text.align = ui::HorizontalAlign::Center;
  text.verticalAlign = ui::VerticalAlign::Middle;
  text.setBold(true);
}

const UiDrawList& FirstFrame::drawList(glm::vec2 size) {
  ui_.setWindowSize(size);
  ui_.build(world_);
  return ui_.drawList();
}

void showFirstFrame(Window& window, const FirstFrameLook& look) {
  FirstFrame frame(look);
  // Measured here: the window's own sizes come with its first events, which
  // are the game's to read.
  const Viewport v = viewportFor(window.drawableSize(), window.windowSize());
  // Into the back buffer itself where it keeps its frame, as the game's frames
  // are drawn: a frame buffer of the renderer's own, made for these two
  // frames alone, would be the largest thing in memory at the start.
  const render::RenderTarget target{v.framebuffer.x, v.framebuffer.y, v.interfaceSize, 0, window.keepsLastFrame()};
  // The background alone first: a clear costs nothing, while the first text
  // drawn makes the driver build its interface shader (tens of milliseconds
  // on a software renderer). The title follows in the next frame.
  window.renderer().render(frame.world(), nullptr, target);
  window.present();
  window.renderer().render(frame.world(), &frame.drawList(v.interfaceSize), target);
  window.present();
  // Its textures die with it: the renderer must not keep them by their addresses.
  window.renderer().forgetUiTextures();
}

}  // namespace engine::window
