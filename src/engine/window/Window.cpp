#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/internal/window/Gamepads.h"
#include "engine/internal/window/InputMapping.h"
#include "engine/ui/UiDrawList.h"

namespace engine::window {
namespace {

SDL_Window* sdl(void* w) { return static_cast<SDL_Window*>(w); }

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Mesa's software rasteriser starts a thread per core; each one more than
// the frame needs is CPU spent waking and sharing out tiles for nothing (15
// cost a fifth more than 4). With a slow motion drawn at a lower rate and the
// lit pass branch-free, two draw a level as fast as four did, for an eighth
// less CPU a frame in the menu and a fifth less in a level (measured on a
// busy machine, where fewer threads also wait less for a core). A GPU's
// driver does not read it; a player's own setting is kept.
constexpr const char* kSoftwareRasterThreads = "2";

}  // namespace

bool displayConfigured() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER"); }

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  // NOLINTNEXTLINE(concurrency-mt-unsafe): before any thread, and before the driver reads it
  if (!envSet("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", kSoftwareRasterThreads, 1);
  // Touches come as fingers; the mouse copies SDL would make of them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Only the drivers of a real display: with none answering, SDL would fall
  // back to one that draws nowhere, and the game would run unseen.
  if (!envSet("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, envSet("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const char* display = std::getenv(envSet("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
    error = std::string("cannot open a window") + (display && *display ? std::string(" on display ") + display : "") +
            ": " + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // Pads and tilt are extras: the game runs without them.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::warning(std::string("window: no game controller support: ") + SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
    Log::warning(std::string("window: no sensor support: ") + SDL_GetError());

  std::unique_ptr<Window> w(new Window());
  w->gamepads_ = std::make_unique<Gamepads>();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const int width = std::clamp(options.width, 64, 16384), height = std::clamp(options.height, 64, 16384);
  w->sdlWindow_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->sdlWindow_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->glContext_ = SDL_GL_CreateContext(sdl(w->sdlWindow_));
  if (!w->glContext_) {
    error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // -1 where the driver has no vertical sync (a virtual display): the pacer sleeps instead.
  w->vsyncAccepted_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);

  w->renderer_ = std::make_unique<render::Renderer>();
  std::string why;
  if (!w->renderer_->init(why)) {
    error = "cannot draw in the window: " + why;
    w->renderer_.reset();
    return nullptr;
  }
  Log::info("window: " + render::Renderer::describeContext() +
            (w->vsyncAccepted_ ? ", vertical sync asked for" : ", no vertical sync"));
  w->renderer_->setBudget(render::budgetFor(render::Renderer::describeContext()));
  w->keepsLastFrame_ = w->renderer_->budget().redrawOnlyChanges && w->backBufferOutlivesSwaps();
  Log::info("window: drawing with " + render::describeBudget(w->renderer_->budget()) +
            (w->keepsLastFrame_ ? ", into the back buffer, which keeps its frame over a swap" : ""));

  if (options.fullscreen) w->toggleFullscreen();

  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* s = SDL_SensorOpen(i)) {
      w->accelerometer_ = s;
      w->accelerometerId_ = SDL_SensorGetInstanceID(s);
      break;
    }
  }
  return w;
}

Window::~Window() {
  renderer_.reset();  // its GL objects go while the context is current
  gamepads_.reset();
  if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (sdlWindow_) SDL_DestroyWindow(sdl(sdlWindow_));
  SDL_Quit();
}

Rumble& Window::rumble() { return *gamepads_; }

void Window::pollEvents(InputState& input) {
  input.beginFrame();
  measure(input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (togglesFullscreen(e)) {
      toggleFullscreen();
      measure(input);
    }
    switch (e.type) {
      case SDL_QUIT: closeRequested_ = true; break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED: gamepads_->handle(e); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(input);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.focusLost = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) measure(input);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        break;
      default: break;
    }
    applyEvent(e, input, input.windowSize, accelerometerId_, viewport_.pointerScale);
  }
  measure(input);  // a resize may have been applied without its event yet
  if (closeRequested_) input.quitRequested = true;
}

void Window::measure(InputState& input) {
  viewport_ = viewportFor(drawableSize(), windowSize());
  input.windowSize = viewport_.interfaceSize;
  if (const int display = SDL_GetWindowDisplayIndex(sdl(sdlWindow_)); display != dpiDisplay_) {
    dpiDisplay_ = display;
    float diagonal = 0;  // what the system knows of the screen's density; 0 where it does not say
    dpi_ = display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 ? diagonal : 0;
  }
  input.dpi = dpi_;
}

void Window::present() { SDL_GL_SwapWindow(sdl(sdlWindow_)); }

// Two frames of all but black, each cleared, swapped and read back: a back
// buffer that is handed over at a swap (a flip between buffers) reads back
// something else at least once; one that is copied out keeps both.
bool Window::backBufferOutlivesSwaps() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  bool kept = true;
  for (const int red : {3, 9}) {
    glClearColor(static_cast<float>(red) / 255.0f, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(sdl(sdlWindow_));
    std::uint8_t pixel[4] = {0, 0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    kept = kept && pixel[0] == red && pixel[1] == 0 && pixel[2] == 0;
  }
  return kept;
}

void Window::toggleFullscreen() {
  SDL_Window* w = sdl(sdlWindow_);
  if (!fullscreen_) {
    SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
    // Where no window manager answers the fullscreen request (a bare X
    // server) SDL still takes the display's size while the window keeps its
    // own, and the frame would hang off the screen: cover the display by hand
    // first, which a window manager then makes proper fullscreen.
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(w);
    if (index >= 0 && SDL_GetDisplayBounds(index, &display) == 0) {
      SDL_SetWindowBordered(w, SDL_FALSE);
      SDL_SetWindowPosition(w, display.x, display.y);
      SDL_SetWindowSize(w, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      Log::warning(std::string("window: no fullscreen mode (") + SDL_GetError() +
                   "); the window covers the display instead");
    fullscreen_ = true;
  } else {
    if (SDL_SetWindowFullscreen(w, 0) != 0)
      Log::warning(std::string("window: cannot leave fullscreen: ") + SDL_GetError());
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowSize(w, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
    fullscreen_ = false;
  }
}

glm::vec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl(sdlWindow_), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl(sdlWindow_), &w, &h);
  return {w, h};
}

void Window::readFrame(render::Image& out) {
  const glm::ivec2 size = drawableSize();
  out.width = size.x;
  out.height = size.y;
  const std::size_t row = static_cast<std::size_t>(std::max(size.x, 0)) * 4;
  out.rgba.resize(row * static_cast<std::size_t>(std::max(size.y, 0)));
  if (out.rgba.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL's rows run from the bottom.
  const auto at = [&out](std::size_t offset) { return out.rgba.begin() + static_cast<std::ptrdiff_t>(offset); };
  for (std::size_t top = 0, bottom = out.rgba.size() - row; top < bottom; top += row, bottom -= row)
    std::swap_ranges(at(top), at(top + row), at(bottom));
  // The picture is opaque, whatever the alpha the frame left.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
}

void WindowSystem::input(World&) { window_.pollEvents(input_); }

bool WindowSystem::takeCapture(render::Image& out) {
  if (!captured_) return false;
  captured_ = false;
  out = std::move(capture_);
  return true;
}

void WindowSystem::render(World& world) {
  // The sizes this frame's interface was laid out for, so that the picture and the interface agree.
  const Viewport& v = window_.viewport();
  window_.renderer().render(world, world.findService<const UiDrawList>(),
                            render::RenderTarget{v.framebuffer.x, v.framebuffer.y, v.interfaceSize, 0,
                                                 window_.keepsLastFrame()});
  if (input_.screenshotPressed) {
    window_.readFrame(capture_);
    captured_ = true;
  }
  window_.present();
}

}  // namespace engine::window
