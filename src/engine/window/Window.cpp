#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/InputMapping.h"

namespace engine::window {
namespace {

SDL_Window* sdl(void* w) { return static_cast<SDL_Window*>(w); }

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool displayConfigured() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER"); }

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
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
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) Log::warning(std::string("window: no sensor support: ") + SDL_GetError());

  std::unique_ptr<Window> w(new Window());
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
  Log::info("window: " + render::Renderer::describeContext() + (w->vsyncAccepted_ ? ", vertical sync asked for" : ", no vertical sync"));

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
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (sdlWindow_) SDL_DestroyWindow(sdl(sdlWindow_));
  SDL_Quit();
}

void Window::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
    controllers_.push_back(c);
    Log::info(std::string("window: game controller connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
  }
}

void Window::closeController(int instanceId) {
  SDL_GameController* c = SDL_GameControllerFromInstanceID(instanceId);
  if (!c) return;
  std::erase(controllers_, static_cast<void*>(c));
  SDL_GameControllerClose(c);
}

void Window::pollEvents(InputState& input) {
  input.beginFrame();
  input.windowSize = windowSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: closeRequested_ = true; break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) toggleFullscreen();
        break;
      case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: closeController(e.cdevice.which); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(input);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) input.windowSize = windowSize();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        break;
      default: break;
    }
    applyEvent(e, input, input.windowSize, accelerometerId_);
  }
  if (closeRequested_) input.quitRequested = true;
}

void Window::present() { SDL_GL_SwapWindow(sdl(sdlWindow_)); }

void Window::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (SDL_SetWindowFullscreen(sdl(sdlWindow_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
    fullscreen_ = !fullscreen_;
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

void WindowSystem::input(World&) { window_.pollEvents(input_); }

void WindowSystem::render(World& world) {
  const glm::ivec2 drawable = window_.drawableSize();
  window_.renderer().render(world, world.findService<const UiDrawList>(),
                            render::RenderTarget{drawable.x, drawable.y, window_.windowSize(), 0});
  window_.present();
}

}  // namespace engine::window
