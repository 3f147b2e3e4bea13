#pragma once
// How many colliders and renderers an object and everything under it carry:
// what the level builder's tests count to see what is felt and what is seen.
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace testing_support {

inline int collidersIn(const engine::Object& o) {
  int n = static_cast<int>(o.getComponents<engine::physics::Collider>().size());
  for (const engine::Object* c : o.children()) n += collidersIn(*c);
  return n;
}

inline int renderersIn(const engine::Object& o) {
  int n = static_cast<int>(o.getComponents<engine::MeshRenderer>().size());
  for (const engine::Object* c : o.children()) n += renderersIn(*c);
  return n;
}

}  // namespace testing_support
