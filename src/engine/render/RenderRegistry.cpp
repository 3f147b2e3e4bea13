#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

template <class T>
void addOnce(std::vector<T*>& list, T* part) {
  if (std::find(list.begin(), list.end(), part) == list.end()) list.push_back(part);
}

template <class T>
void removeKeepingOrder(std::vector<T*>& list, T* part) {
  std::erase(list, part);
}

}  // namespace

RenderRegistry& RenderRegistry::of(const World& world) {
  // One registry per world address. A world's parts leave its registry as
  // they are destroyed, so a later world at the same address finds it empty.
  // Kept for the whole run on purpose: parts may outlive static destruction.
  static auto* registries = new std::vector<std::pair<const World*, std::unique_ptr<RenderRegistry>>>();
  for (auto& [w, r] : *registries)
    if (w == &world) return *r;
  registries->emplace_back(&world, std::make_unique<RenderRegistry>());
  return *registries->back().second;
}

Camera* RenderRegistry::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (!best || c->depth > best->depth) best = c;
  return best;
}

void RenderRegistry::add(Camera& c) { addOnce(cameras_, &c); }
void RenderRegistry::remove(Camera& c) { removeKeepingOrder(cameras_, &c); }
void RenderRegistry::add(Light& l) { addOnce(lights_, &l); }
void RenderRegistry::remove(Light& l) { removeKeepingOrder(lights_, &l); }
void RenderRegistry::add(ParticleSystem& p) { addOnce(particles_, &p); }
void RenderRegistry::remove(ParticleSystem& p) { removeKeepingOrder(particles_, &p); }

void RenderRegistry::add(MeshRenderer& m) {
  if (m.registrySlot_ != MeshRenderer::kNotListed) return;
  m.registrySlot_ = meshes_.size();
  meshes_.push_back(&m);
}

void RenderRegistry::remove(MeshRenderer& m) {
  const std::size_t slot = m.registrySlot_;
  if (slot == MeshRenderer::kNotListed || slot >= meshes_.size() || meshes_[slot] != &m) return;
  MeshRenderer* last = meshes_.back();
  meshes_[slot] = last;
  last->registrySlot_ = slot;
  meshes_.pop_back();
  m.registrySlot_ = MeshRenderer::kNotListed;
}

}  // namespace engine
