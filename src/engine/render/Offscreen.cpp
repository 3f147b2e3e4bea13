/*
 * Makes one EGL context without a window, draws worlds into a framebuffer of the asked size and
 * hands the pixels back as an Image or a PNG file. shared() builds the context and its Renderer;
 * render() then sizes the target, draws and asks GL for errors. The GL calls act on the context
 * made current in makeCurrent(), so they belong on the thread that first called shared().
 * readPixels() copies the target at its present size, so a render() has to come first.
 */
#include "engine/render/Offscreen.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <system_error>

#include "engine/Log.h"

namespace engine::render {

struct OffscreenRenderer::Context {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
};

namespace {

std::string eglFailure(const char* step) {
  // "0x" and at most eight hex digits, with the terminator, fit in 16 bytes.
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string("offscreen rendering is not available: ") + step + " failed (EGL error " + code + ")";
}

// Matches whole names in a space-separated list: a hit counts only with a space or an end of the
// list on both sides, so a longer name that merely starts with `name` is passed over. A null list
// holds nothing.
bool extensionListed(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

}  // namespace

OffscreenRenderer* OffscreenRenderer::shared(std::string& error) {
  // Made once and kept for the run on purpose: the context outlives every
  // world, and tearing GL down during static destruction is not safe.
  static OffscreenRenderer* instance = nullptr;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto* made = new OffscreenRenderer();
    if (made->makeCurrent(failure)) {
      instance = made;
    } else {
      // The destructor copes with a half-made renderer: it tears down GL only if a context was
      // created.
      delete made;
    }
  }
  if (!instance) error = failure;
  return instance;
}

bool OffscreenRenderer::makeCurrent(std::string& error) {
  // Mesa's surfaceless platform needs no display server and no window.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensionListed(clientExtensions, "EGL_MESA_platform_surfaceless") ||
      !extensionListed(clientExtensions, "EGL_EXT_platform_base")) {
    error =
        "offscreen rendering is not available: this EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    return false;
  }
  context_ = std::make_unique<Context>();
  context_->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (context_->display == EGL_NO_DISPLAY) {
    error = eglFailure("eglGetPlatformDisplayEXT");
    return false;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(context_->display, &major, &minor)) {
    error = eglFailure("eglInitialize");
    return false;
  }
  // EGL starts out bound to OpenGL ES, and eglCreateContext makes a context for the bound API, so
  // this must come first.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = eglFailure("eglBindAPI(OpenGL)");
    return false;
  }
  const EGLint attributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // No config is given because no EGL surface is ever drawn to; the framebuffer object fixes the
  // pixel formats.
  context_->context = eglCreateContext(context_->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context_->context == EGL_NO_CONTEXT) {
    error = eglFailure("eglCreateContext (OpenGL 3.3 core)");
    return false;
  }
  if (!eglMakeCurrent(context_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context_->context)) {
    error = eglFailure("eglMakeCurrent without a surface");
    return false;
  }
  // Both the description and the Renderer's setup call GL, so they wait until the context is
  // current.
  description_ = Renderer::describeContext();
  renderer_ = std::make_unique<Renderer>();
  std::string why;
  if (!renderer_->init(why)) {
    error = "offscreen rendering is not available: " + why;
    renderer_.reset();
    return false;
  }
  return true;
}

OffscreenRenderer::~OffscreenRenderer() {
  if (context_ && context_->context != EGL_NO_CONTEXT) {
    // The Renderer's destructor deletes GL objects, so it has to run while the context is still
    // current; left to member destruction, it would run after the context is gone.
    renderer_.reset();
    eglMakeCurrent(context_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(context_->display, context_->context);
  }
}

bool OffscreenRenderer::ensureTarget(int width, int height, std::string& error) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
    error = "the image size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
            std::to_string(kMaxImageSide) + " pixels a side";
    return false;
  }
  // Frames of an unchanged size reuse the storage; another size keeps the three GL names and gives
  // the renderbuffers new storage.
  if (fbo_ && width == width_ && height == height_) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
            " is incomplete (status " + std::to_string(status) + ")";
    // Accepted sizes are at least 1, so zeros match none of them and the next call sets the target
    // up again.
    width_ = height_ = 0;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool OffscreenRenderer::render(World& world, const UiDrawList* ui, int width, int height, std::string& error) {
  if (!ensureTarget(width, height, error)) return false;
  // The interface size equals the pixel size here, so one interface unit covers one pixel.
  renderer_->render(
      world, ui,
      RenderTarget{width, height, {static_cast<float>(width), static_cast<float>(height)}, fbo_, keepsLastFrame_});
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "drawing the offscreen frame failed with GL error " + std::to_string(e);
    return false;
  }
  return true;
}

void OffscreenRenderer::readPixels(Image& out) {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  readBuffer_.resize(row * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Rows must lie exactly `row` bytes apart, as the flip below counts on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.data());
  // GL's rows run from the bottom.
  out.width = width_;
  out.height = height_;
  out.rgba.resize(readBuffer_.size());
  // Turns the rows over: with a height of 3, rows 0, 1 and 2 of the image come from rows 2, 1 and
  // 0 of the buffer.
  for (int y = 0; y < height_; ++y)
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                readBuffer_.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row);
}

void OffscreenRenderer::finish() { glFinish(); }

bool writeScreenshot(World& world, const UiDrawList* ui, const std::filesystem::path& png, int width, int height,
                     std::string& error) {
  OffscreenRenderer* offscreen = OffscreenRenderer::shared(error);
  if (!offscreen) return false;
  offscreen->renderer().forgetUiTextures();
  if (!offscreen->render(world, ui, width, height, error)) return false;
  // A bare file name has no parent, and a folder that already exists is not an error.
  if (png.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
    if (ec) {
      error = "cannot make the folder " + png.parent_path().string() + " for the screenshot: " + ec.message();
      return false;
    }
  }
  // Read GL's bottom-up rows and let the writer flip them.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Unlike readPixels(), nothing is bound here: glReadPixels takes the framebuffer that render()
  // left bound, so no call that binds another may come between.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(png.c_str(), width, height, 4, pixels.data(), width * 4);
  // The flip flag is global to the image writer; left on, it would turn encodePng's pictures,
  // whose rows already run from the top, upside down.
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    error = "cannot write the screenshot to " + png.string();
    return false;
  }
  return true;
}

}  // namespace engine::render
