#pragma once
// What a mesh looks like: its main colour. Renderers share materials through
// std::shared_ptr; MeshRenderer::material() gives a renderer its own copy the
// first time it is asked for, so one object's change leaves the others alone.
#include <memory>
#include <string>

#include "engine/Color.h"

namespace engine {

struct Material {
  std::string name;
  Color color = Color::white();

  static std::shared_ptr<Material> make(Color color, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->name = std::move(name);
    return m;
  }
};

}  // namespace engine
