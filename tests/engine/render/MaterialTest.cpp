// Shared materials: objects share one until one of them changes its colour.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "support/WorldFixture.h"

namespace {

using engine::Color;
using engine::MeshRenderer;

// Checks when renderers share a material and when one gets its own. Several are built on one
// material; setColor and material() give the calling renderer a private copy, while an edit
// through sharedMaterial reaches the others too. setSharedMaterial ends the private state. The
// world built by the fixture owns the renderers, and the tests keep plain pointers to them.
class SharedMaterial : public testing_support::WorldFixture {};

TEST_F(SharedMaterial, ChangingOneRendererLeavesTheOthersSharing) {
  const auto paint = engine::Material::make(Color::bytes(200, 40, 40), "Paint");
  std::vector<MeshRenderer*> renderers;
  build([&](engine::World& w) {
    for (int i = 0; i < 3; ++i)
      renderers.push_back(
          &w.createObject("Car" + std::to_string(i)).addComponent<MeshRenderer>(engine::MeshShape::Box, paint));
  });

  renderers[1]->setColor(Color::bytes(20, 200, 20));

  EXPECT_EQ(renderers[1]->color(), Color::bytes(20, 200, 20));
  EXPECT_NE(renderers[1]->sharedMaterial(), paint);
  EXPECT_TRUE(renderers[1]->ownsMaterial());
  // The neighbours on both sides of the changed renderer still point to the very same material,
  // not to an equal one.
  for (int i : {0, 2}) {
    EXPECT_EQ(renderers[i]->sharedMaterial(), paint);
    EXPECT_EQ(renderers[i]->color(), Color::bytes(200, 40, 40));
  }
  EXPECT_EQ(paint->color, Color::bytes(200, 40, 40));
  EXPECT_EQ(renderers[1]->sharedMaterial()->name, "Paint");  // a copy, not a blank
}

TEST_F(SharedMaterial, APrivateCopyIsMadeOnceAndThenEdited) {
  const auto paint = engine::Material::make(Color::white());
  MeshRenderer* r = nullptr;
  build(
      [&](engine::World& w) { r = &w.createObject("Box").addComponent<MeshRenderer>(engine::MeshShape::Box, paint); });
  engine::Material& first = r->material();
  first.color = Color::black();
  // The same address shows that the second call returns the existing copy. Another copy would
  // leave the reference above editing a material no longer drawn.
  EXPECT_EQ(&r->material(), &first);
  EXPECT_EQ(r->color(), Color::black());
  EXPECT_EQ(paint->color, Color::white());
}

TEST_F(SharedMaterial, EditingTheSharedMaterialChangesEverySharer) {
  const auto paint = engine::Material::make(Color::white());
  MeshRenderer *a = nullptr, *b = nullptr;
  build([&](engine::World& w) {
    a = &w.createObject("A").addComponent<MeshRenderer>(engine::MeshShape::Box, paint);
    b = &w.createObject("B").addComponent<MeshRenderer>(engine::MeshShape::Cone, paint);
  });
  a->sharedMaterial()->color = Color::bytes(1, 2, 3);
  EXPECT_EQ(b->color(), Color::bytes(1, 2, 3));
  // Taking a shared material back drops the private copy.
  a->setColor(Color::black());
  // The black went to the private copy, so paint still holds 1, 2, 3 for the renderer to return
  // to.
  a->setSharedMaterial(paint);
  EXPECT_FALSE(a->ownsMaterial());
  EXPECT_EQ(a->color(), Color::bytes(1, 2, 3));
}

}  // namespace
