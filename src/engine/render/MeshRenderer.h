#pragma once
// Draws one procedural mesh at its object, sized by the object's scale, in
// its material's colour. Compound models are objects with child objects that
// each carry a MeshRenderer.
//
// Materials are shared: sharedMaterial() is the one this renderer draws with
// and may share with others. material() (and setColor) give this renderer a
// private copy the first time they are used, so changing one object's colour
// leaves every other object that shared the material as it was.
#include <cstddef>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderRegistry;

class MeshRenderer : public Behaviour {
 public:
  MeshShape shape = MeshShape::Box;
  bool castShadows = true;
  bool receiveShadows = true;

  MeshRenderer();
  explicit MeshRenderer(MeshShape s, std::shared_ptr<Material> material = nullptr);
  ~MeshRenderer() override;

  static void describe(ClassBuilder<MeshRenderer>& c);

  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  // A null material draws in white.
  void setSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: copied from the shared one on first use.
  Material& material();
  bool ownsMaterial() const { return owned_; }

  Color color() const { return shared_ ? shared_->color : Color::white(); }
  void setColor(Color c) { material().color = c; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::shared_ptr<Material> shared_;
  bool owned_ = false;
  RenderRegistry* registry_ = nullptr;
  std::size_t registrySlot_ = kNotListed;
};

}  // namespace engine
