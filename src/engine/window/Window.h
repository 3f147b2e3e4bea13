#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (through epoxy),
// resizable and aware of high-density screens: the frame and the interface
// are drawn and laid out at the drawable's full size, measured again after
// every resize (see Viewport.h). F11 or Alt+Enter switches fullscreen, the
// same key again brings the window back as it was; the close button asks the
// game to quit. The screenshot's binding (F12 unless the player moved it)
// marks the frame to be read back, and losing the keyboard focus is said to
// the game, both in the InputState.
//
// WindowSystem puts it into the frame: in the input phase it turns the
// window's events into the InputState, in the render phase it draws the
// world (and the interface's draw list, when the world has one as a
// service) and presents.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/FrameSystem.h"
#include "engine/input/InputState.h"
#include "engine/input/Rumble.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#include "engine/window/Viewport.h"

namespace engine::window {

// Whether a display can be looked for at all: DISPLAY, WAYLAND_DISPLAY or
// SDL_VIDEODRIVER is set. Checked before SDL starts, so that a machine with
// none says so plainly.
bool displayConfigured();

class Gamepads;

struct WindowOptions {
  std::string title = "Curbside";
  int width = 1280, height = 720;  // window pixels
  bool vsync = true;               // asked for; the frame pacer copes when it is not there
  bool fullscreen = false;         // opens fullscreen; F11 brings it back to width x height
};

class Window {
 public:
  // Opens the window, its GL context and the renderer; nullptr with the
  // reason in `error`.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Starts the input frame and applies every waiting event.
  void pollEvents(InputState& input);
  // Shows the frame drawn since the last one.
  void present();
  void toggleFullscreen();

  bool closeRequested() const { return closeRequested_; }
  bool fullscreen() const { return fullscreen_; }
  // The sizes measured by the last pollEvents.
  const Viewport& viewport() const { return viewport_; }
  glm::vec2 windowSize() const;     // window pixels
  glm::ivec2 drawableSize() const;  // framebuffer pixels
  // Whether the driver accepted the request for vertical sync (it may still
  // not block: the pacer measures).
  bool vsyncAccepted() const { return vsyncAccepted_; }
  // Whether the back buffer still holds the last frame after a swap (a swap
  // that copies, as software GL's on X does), found by trying at the start.
  bool keepsLastFrame() const { return keepsLastFrame_; }
  render::Renderer& renderer() { return *renderer_; }
  // The frame drawn and not yet presented, read back from the drawable, rows
  // from the top.
  void readFrame(render::Image& out);
  // The connected gamepads' motors, for the world's Rumble service.
  Rumble& rumble();

 private:
  Window() = default;
  void measure(InputState& input);
  bool backBufferOutlivesSwaps();

  void* sdlWindow_ = nullptr;      // SDL_Window
  void* glContext_ = nullptr;      // SDL_GLContext
  void* accelerometer_ = nullptr;  // SDL_Sensor
  int accelerometerId_ = -1;
  std::unique_ptr<Gamepads> gamepads_;  // picked up and let go as they come and go
  std::unique_ptr<render::Renderer> renderer_;
  bool closeRequested_ = false;
  bool vsyncAccepted_ = false;
  bool keepsLastFrame_ = false;
  bool fullscreen_ = false;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;  // where the window was before fullscreen
  Viewport viewport_;
  // The display the window was last on (-2 before any) and its density,
  // asked again only when the window moves to another display.
  int dpiDisplay_ = -2;
  float dpi_ = 0;
};

class WindowSystem : public FrameSystem {
 public:
  WindowSystem(Window& window, InputState& input) : window_(window), input_(input) {}
  void input(World& world) override;
  void render(World& world) override;
  // The frame the screenshot key asked for, read back before it was shown:
  // true once, in the render phase of that frame (for a system of a later slot).
  bool takeCapture(render::Image& out);

 private:
  Window& window_;
  InputState& input_;
  render::Image capture_;
  bool captured_ = false;
};

}  // namespace engine::window
