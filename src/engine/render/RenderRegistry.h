#pragma once
// The drawable parts of one world that are active in the hierarchy, kept up
// to date by the parts themselves (they join when enabled and leave when
// disabled or destroyed), so the renderer walks short lists each frame
// instead of searching the world.
#include <cstddef>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class World;

class RenderRegistry {
 public:
  // The registry of that world (made on first use and kept for the run; a
  // world's parts all leave it when the world ends).
  static RenderRegistry& of(const World& world);

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  // The camera that draws the frame: the enabled one with the highest depth,
  // the first enabled among equals; nullptr with none.
  Camera* mainCamera() const;
  // The sun: the first enabled light; nullptr with none.
  Light* sun() const { return lights_.empty() ? nullptr : lights_.front(); }

  // Called by the parts when they are enabled, disabled or destroyed.
  // Cameras, lights and particle systems keep their order of enabling; mesh
  // renderers, which are many and unordered, leave by a swap with the last.
  void add(Camera& c);
  void remove(Camera& c);
  void add(Light& l);
  void remove(Light& l);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  void add(MeshRenderer& m);
  void remove(MeshRenderer& m);

 private:
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace engine
