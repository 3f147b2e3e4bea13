/*
 * Ties a renderer's life to the registry that frames are drawn from: onEnable lists it in its
 * world's registry, onDisable and the destructor take it off. The material pointer is replaced but
 * never left empty, so drawing can read a colour without a null check.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.name("MeshRenderer");
  CURBSIDE_FIELD(c, castShadows);
  CURBSIDE_FIELD(c, receiveShadows);
}
CURBSIDE_REGISTER_CLASS(MeshRenderer)

MeshRenderer::MeshRenderer() : shared_(Material::make(Color::white())), owned_(true) {}

MeshRenderer::MeshRenderer(MeshShape s, std::shared_ptr<Material> material) : shape(s) {
  if (material) {
    shared_ = std::move(material);
  } else {
    shared_ = Material::make(Color::white());
    owned_ = true;
  }
}

MeshRenderer::~MeshRenderer() {
  // A second removal does nothing: the registry skips a renderer whose slot says it is not listed.
  if (registry_) registry_->remove(*this);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = material ? std::move(material) : Material::make(Color::white());
  owned_ = false;
}

Material& MeshRenderer::material() {
  if (!owned_) {
    shared_ = std::make_shared<Material>(*shared_);
    owned_ = true;
  }
  return *shared_;
}

void MeshRenderer::onEnable() {
  registry_ = &RenderRegistry::of(world());
  registry_->add(*this);
}

void MeshRenderer::onDisable() {
  if (registry_) registry_->remove(*this);
}

}  // namespace engine
