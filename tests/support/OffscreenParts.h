/*
 * Builds small scenes and checks the colours that come out of them. A test fills the fixture's
 * world through the add functions, and optionally a draw list with quads, then shot() renders both
 * and copies the pixels into an Image. at() projects a world point through a camera to find its
 * pixel in that image, so the camera must still stand as it did for the shot. near() then compares
 * the pixel with expected channels, and show() gives it as text.
 */
#pragma once
// What the offscreen drawing tests build with: a camera, meshes, a sun and
// interface quads, and a fixture that draws the world and reads it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/UiDrawList.h"
#include "support/WorldFixture.h"

namespace offscreen_parts {

using engine::Color;
using engine::Vec3;
using engine::render::Image;

using engine::Color;
using engine::Vec3;
using engine::render::Image;

constexpr int kW = 320, kH = 180;

// Clamps before scaling, so 1.2 gives 255 and -0.1 gives 0; halves round up, so 0.5 (127.5) gives
// 128.
inline int byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

inline std::string show(const Image::Pixel& p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// Each channel is judged alone and the limit is inclusive: with tolerance 3, 128 matches 125 but
// not 124.
inline bool near(const Image::Pixel& p, int r, int g, int b, int tolerance = 3) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// Scene parts the tests build with.
inline engine::Camera& addCamera(engine::World& w, Vec3 at, Vec3 euler, Color sky = Color::black()) {
  engine::Object& o = w.createObject("Camera");
  o.transform().setLocalPosition(at);
  o.transform().setLocalEuler(euler);
  auto& c = o.addComponent<engine::Camera>();
  c.skyColor = sky;
  c.fog.enabled = false;
  return c;
}

// With a parent, the position and scale are relative to it.
inline engine::MeshRenderer& addMesh(engine::World& w, const char* name, engine::MeshShape shape, Vec3 at, Vec3 scale,
                                     Color color, engine::Object* parent = nullptr) {
  engine::Object& o = w.createObject(name, parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(scale);
  return o.addComponent<engine::MeshRenderer>(shape, engine::Material::make(color));
}

inline engine::Light& addSun(engine::World& w, Vec3 euler, float intensity, float ambient) {
  engine::Object& o = w.createObject("Sun");
  o.transform().setLocalEuler(euler);
  auto& l = o.addComponent<engine::Light>();
  l.color = Color::white();
  l.intensity = intensity;
  l.ambient = Color{ambient, ambient, ambient, 1};
  return l;
}

inline void addQuad(engine::UiDrawList& list, glm::vec2 a, glm::vec2 b, Color color, std::uint32_t texture = 0) {
  // Indices count from the start of the whole list, so a second quad has base 4 and adds 4, 5, 6,
  // 4, 6, 7, in a batch starting at index 6.
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  list.vertices.push_back({{a.x, a.y}, {0, 0}, color});
  list.vertices.push_back({{b.x, a.y}, {1, 0}, color});
  list.vertices.push_back({{b.x, b.y}, {1, 1}, color});
  list.vertices.push_back({{a.x, b.y}, {0, 1}, color});
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
  list.batches.push_back({texture, first, 6});
}

class Offscreen : public testing_support::WorldFixture {
 protected:
  engine::render::OffscreenRenderer& offscreen() {
    std::string error;
    engine::render::OffscreenRenderer* r = engine::render::OffscreenRenderer::shared(error);
    // Throwing ends the test with the renderer's own message instead of dereferencing null.
    if (!r) throw std::runtime_error(error);
    return *r;
  }
  Image shot(const engine::UiDrawList* ui = nullptr, int w = kW, int h = kH) {
    std::string error;
    if (!offscreen().render(world, ui, w, h, error)) throw std::runtime_error(error);
    Image image;
    offscreen().readPixels(image);
    return image;
  }
  Image::Pixel at(const Image& image, const engine::Camera& camera, Vec3 point) {
    // Projects with the image's own size, so shots of other sizes work too.
    const Vec3 p = camera.worldToScreen(point, {image.width, image.height});
    // The casts drop the fraction: 160.7 reads column 160. The point must project inside the
    // image, as nothing here checks it.
    return image.at(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  engine::UiTexture whiteTexture_;
};

}  // namespace offscreen_parts
