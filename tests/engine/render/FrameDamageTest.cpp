// Where a frame changed: the whole of it when the view, the set of meshes or
// the interface's shape changes; otherwise the boxes of what moved (their
// shadows' reach too) and the interface triangles that changed.
#include <gtest/gtest.h>

#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FrameDamage.h"
#include "engine/ui/UiDrawList.h"

namespace {

using engine::render::FrameDamage;
using engine::render::MeshKey;
using engine::render::PixelRect;
using engine::render::ViewKey;

// Feeds FrameDamage made-up frames and checks which pixels it reports as changed. A frame is begin
// with the view and the sun, mesh for a slot, endMeshes, particles and interface; after that rect
// and shadowsChanged answer for it. The answers are relative to the frame before, so the tests
// usually draw two equal frames first and then change one thing. Later tests put motion and
// couldHold to the last drawn frame, before another begins, and one swaps the scene calls for
// beginHeld. DamageRegion, the small set of rectangles, is tested by itself.
constexpr int kDamageW = 400, kDamageH = 200;

// Looking down the +Z axis from 10 m back, the sun straight overhead.
ViewKey lookingAhead(float eyeX = 0) {
  ViewKey v;
  // The aspect ratio of 2 has to match kDamageW / kDamageH, or the pixel sums in the tests below
  // stop holding.
  const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f);
  v.viewProj = proj * glm::lookAt(glm::vec3(eyeX, 2, -10), glm::vec3(eyeX, 2, 0), glm::vec3(0, 1, 0));
  v.width = kDamageW;
  v.height = kDamageH;
  v.shadows = true;
  return v;
}

// Points up from the ground towards the sun, so a box's shadow falls straight down along -Y.
const glm::vec3 kOverhead{0, 1, 0};

// The model is a bare translation: a mesh's size reaches FrameDamage separately, as the half
// extents given to mesh(). Only the address in who matters, nothing is read through it here.
MeshKey meshAt(const void* who, glm::vec3 at, bool casts = true) {
  MeshKey k;
  k.who = who;
  k.model = glm::translate(glm::mat4(1.0f), at);
  k.casts = casts;
  k.receives = true;
  return k;
}

// The keys hold addresses of this object's own members, so a copied Scene would still carry the
// identities of the one it came from. Tests edit the keys between calls to frame(), which passes
// them on as they are.
struct Scene {
  FrameDamage damage;
  int ground = 0, box = 0;  // their addresses are the meshes' identities
  MeshKey groundKey = meshAt(&ground, {0, -0.5f, 0}, false);
  MeshKey boxKey = meshAt(&box, {0, 0.5f, 0});

  // One frame: the view, the two meshes, no particles, no interface.
  void frame(const ViewKey& view = lookingAhead(), const engine::UiDrawList* ui = nullptr) {
    damage.begin(view, kOverhead);
    // The centre is the model's translation column and the last argument is half the size. The
    // ground spans y from -1 to 0 and z from -20 to 20, past the eye at z = -10; the box stands on
    // it from 0 to 1.
    damage.mesh(0, groundKey, glm::vec3(groundKey.model[3]), {20, 0.5f, 20});
    damage.mesh(1, boxKey, glm::vec3(boxKey.model[3]), {0.5f, 0.5f, 0.5f});
    damage.endMeshes(2);
    damage.particles(false);
    damage.interface(ui, {kDamageW, kDamageH});
  }
};

// Corners are x0, y0, x1, y1 with the far edges exclusive, so the width is x1 - x0.
const PixelRect kWhole{0, 0, kDamageW, kDamageH};

TEST(FrameDamage, TheFirstFrameIsWholeAndAStillOneIsEmpty) {
  Scene s;
  s.frame();
  EXPECT_EQ(s.damage.rect(), kWhole);
  EXPECT_TRUE(s.damage.shadowsChanged());
  s.frame();
  EXPECT_TRUE(s.damage.rect().empty());
  EXPECT_FALSE(s.damage.shadowsChanged());
}

TEST(FrameDamage, DamageAskedForBetweenFramesHoldsForTheNextOneOnly) {
  Scene s;
  s.frame();
  s.frame();
  s.damage.damageNextFrame();  // a new budget, dropped textures
  s.frame();
  EXPECT_EQ(s.damage.rect(), kWhole);
  // No interface was passed to this frame, yet its region is whole too: the request covers both
  // answers.
  EXPECT_EQ(s.damage.interfaceRegion().bounds(), kWhole);
  EXPECT_FALSE(s.damage.shadowsChanged()) << "the shadow map does not depend on it";
  s.frame();
  EXPECT_TRUE(s.damage.rect().empty());
}

TEST(FrameDamage, MeshChangesDamageTheirBoxesOrTheWholeFrame) {
  struct Case {
    const char* change;
    void (*apply)(Scene& s);
    bool whole, shadows;
    ViewKey view = lookingAhead();  // the changed frame's
  };
  // Only the light's matrix differs from the usual view, so this case can be told apart from a
  // camera move, which leaves shadowsChanged false.
  ViewKey sunBoxMoved = lookingAhead();
  sunBoxMoved.lightViewProj = glm::translate(glm::mat4(1.0f), {0.1f, 0, 0});
  const Case cases[] = {
      {"the box slides",
       [](Scene& s) {
         // The box is 10 m in front of the eye, so its old and new places both project to bounded
         // rectangles. It casts, so the shadow map has to follow.
         s.boxKey.model = glm::translate(glm::mat4(1.0f), {1, 0.5f, 0});
       },
       false, true},
      {"the box is repainted",
       [](Scene& s) {
         // Colour never reaches the shadow map, so a repaint damages pixels only.
         s.boxKey.colour = {1, 0, 0, 1};
       },
       false, false},
      {"the box stops casting", [](Scene& s) { s.boxKey.casts = false; }, false, true},
      // The ground reaches behind the eye: where it lands on screen is anywhere.
      {"the ground is repainted",
       [](Scene& s) {
         s.groundKey.colour = {0, 1, 0, 1};
       },
       true, false},
      {"another mesh takes the box's slot", [](Scene& s) { s.boxKey.who = &s.ground + 100; }, true, true},
      // The camera alone leaves the shadow map as it was; the sun's box does not.
      {"the view moves", [](Scene&) {}, true, false, lookingAhead(0.5f)},
      {"the sun's box moves", [](Scene&) {}, true, true, sunBoxMoved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Scene s;
    // The first frame is always whole. A second, equal one clears that, so what is read after the
    // change comes from the change alone.
    s.frame();
    s.frame();
    c.apply(s);
    s.frame(c.view);
    const PixelRect r = s.damage.rect();
    if (c.whole) {
      EXPECT_EQ(r, kWhole);
    } else {
      EXPECT_FALSE(r.empty());
      EXPECT_NE(r, kWhole);
    }
    EXPECT_EQ(s.damage.shadowsChanged(), c.shadows);
  }
}

TEST(FrameDamage, AMovedBoxDamagesWhereItWasWhereItIsAndWhereItsShadowFalls) {
  Scene s;
  s.frame();
  s.frame();
  // The box rises 2 m: its shadow stays on the ground under it, so the damage
  // reaches down to the ground below the box's old and new places.
  s.boxKey.model = glm::translate(glm::mat4(1.0f), {0, 2.5f, 0});
  s.frame();
  const PixelRect r = s.damage.rect(0);
  const glm::vec4 groundUnder = lookingAhead().viewProj * glm::vec4(0, -1, 0, 1);
  // From clip space to rows counted from the bottom. The point is 3 m below the eye and 10 m away:
  // -0.3 / tan(30°) is about -0.52, which lands at row 48 of 200. The box's top, 1 m above the
  // eye, lands near row 117.
  const float groundY = (groundUnder.y / groundUnder.w * 0.5f + 0.5f) * kDamageH;
  const glm::vec4 top = lookingAhead().viewProj * glm::vec4(0, 3, 0, 1);
  const float topY = (top.y / top.w * 0.5f + 0.5f) * kDamageH;
  EXPECT_LE(static_cast<float>(r.y0), groundY + 1);
  EXPECT_GE(static_cast<float>(r.y1), topY - 1);
  EXPECT_LT(r.width(), kDamageW / 2) << "only the box's column of the frame";
}

TEST(FrameDamage, AMeshBehindTheEyeThatMovesDamagesTheWholeFrame) {
  Scene s;
  // The eye is at z = -10, so the whole box, from -12.5 to -11.5, lies behind it. Its corners have
  // no usable place on screen to bound the damage with, hence the whole frame.
  s.boxKey = meshAt(&s.box, {0, 0.5f, -12});
  s.frame();
  s.frame();
  s.boxKey.model = glm::translate(glm::mat4(1.0f), {0.2f, 0.5f, -12});
  s.frame();
  EXPECT_EQ(s.damage.rect(), kWhole);
}

TEST(FrameDamage, ParticlesDamageTheWholeFrameWhileTheyFlyAndOnceAfter) {
  Scene s;
  s.frame();
  // Spelled out because Scene::frame always reports no particles. The second pass still has the
  // last particles' pixels to clear; by the third there is nothing left to change.
  for (const bool any : {true, false, false}) {
    s.damage.begin(lookingAhead(), kOverhead);
    s.damage.mesh(0, s.groundKey, glm::vec3(s.groundKey.model[3]), {20, 0.5f, 20});
    s.damage.mesh(1, s.boxKey, glm::vec3(s.boxKey.model[3]), {0.5f, 0.5f, 0.5f});
    s.damage.endMeshes(2);
    s.damage.particles(any);
    s.damage.interface(nullptr, {kDamageW, kDamageH});
    s.damage.rect();
  }
  EXPECT_TRUE(s.damage.rect().empty()) << "two frames after the last particle";
  s.damage.begin(lookingAhead(), kOverhead);
  s.damage.endMeshes(2);
  s.damage.particles(true);
  EXPECT_EQ(s.damage.rect(), kWhole);
}

void addTexturedQuad(engine::UiDrawList& list, glm::vec2 a, glm::vec2 b, std::uint32_t texture) {
  // Taken before the vertices are added: indices count from the start of the shared list, so a
  // second quad's begin at 4.
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  for (const glm::vec2 p : {a, glm::vec2{b.x, a.y}, b, glm::vec2{a.x, b.y}})
    list.vertices.push_back({p, {0, 0}, engine::Color::white()});
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  // Two triangles sharing the diagonal from a to b, so corners 0 and 2 belong to both.
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
  list.batches.push_back({texture, first, 6});
}

TEST(FrameDamage, InterfaceChangesDamageTheirTrianglesOrTheWholeFrame) {
  engine::UiTexture picture;
  engine::UiDrawList ui;
  ui.textures = {nullptr, &picture};
  addTexturedQuad(ui, {10, 10}, {50, 30}, 0);      // top left, in interface units (y down)
  addTexturedQuad(ui, {300, 150}, {380, 190}, 1);  // bottom right, textured

  Scene s;
  s.frame(lookingAhead(), &ui);
  s.frame(lookingAhead(), &ui);
  ASSERT_TRUE(s.damage.rect().empty());

  // The first quad slides right: its old and new places, in framebuffer rows (y up).
  for (int v = 0; v < 4; ++v) ui.vertices[v].position.x += 20;
  s.frame(lookingAhead(), &ui);
  // Columns join 10 to 50 with 30 to 70. Rows 10 to 30 from the top become 170 to 190 from the
  // bottom, and rect(0) adds no padding.
  EXPECT_EQ(s.damage.rect(0), (PixelRect{10, kDamageH - 30, 70, kDamageH - 10}));
  EXPECT_FALSE(s.damage.shadowsChanged());

  // The picture is repainted: the quad drawn with it.
  ++picture.version;
  s.frame(lookingAhead(), &ui);
  // No vertex moved, so the version alone marks the quad. The first quad's earlier slide is
  // absent, as it was settled by the frame before.
  EXPECT_EQ(s.damage.rect(0), (PixelRect{300, kDamageH - 190, 380, kDamageH - 150}));

  // A quad more: the list's shape changed.
  addTexturedQuad(ui, {100, 100}, {110, 110}, 0);
  s.frame(lookingAhead(), &ui);
  EXPECT_EQ(s.damage.rect(), kWhole);
}

TEST(FrameDamage, TheRectangleIsPaddedAndKeptInsideTheFrame) {
  engine::UiDrawList ui;
  ui.textures = {nullptr};
  addTexturedQuad(ui, {0, 0}, {10, 10}, 0);
  Scene s;
  s.frame(lookingAhead(), &ui);
  s.frame(lookingAhead(), &ui);
  // Vertex 0 is in both triangles, so recolouring this one corner damages the full quad.
  ui.vertices[0].color = engine::Color::black();
  s.frame(lookingAhead(), &ui);
  // The quad covers columns 0 to 10 and rows 190 to 200. Padding by 2 gives -2 to 12 and 188 to
  // 202, which the frame's edges cut to 0 to 12 and 188 to 200.
  EXPECT_EQ(s.damage.rect(2), (PixelRect{0, kDamageH - 12, 12, kDamageH}));
}

}  // namespace

namespace {

bool covers(const engine::render::DamageRegion& region, const PixelRect& r) {
  // One rectangle must hold all of r. Two that cover it only between them do not count.
  for (std::size_t i = 0; i < region.count; ++i) {
    const PixelRect& c = region.rects[i];
    if (c.x0 <= r.x0 && c.y0 <= r.y0 && c.x1 >= r.x1 && c.y1 >= r.y1) return true;
  }
  return false;
}

TEST(DamageRegion, FarChangesStayApartNearOnesMergeAndAFifthJoinsTheClosest) {
  engine::render::DamageRegion region;
  const PixelRect wheel{40, 40, 240, 240}, counter{1100, 650, 1240, 700};
  region.include(wheel);
  region.include(counter);
  EXPECT_EQ(region.count, 2u) << "a wheel at the bottom left and a counter at the top right";
  EXPECT_EQ(region.area(), 200 * 200 + 140 * 50);

  region.include(PixelRect{245, 100, 260, 120});  // just beside the wheel
  EXPECT_EQ(region.count, 2u);
  // The gap is 5 pixels, from 240 to 245, so the two become their common bounds instead of taking
  // another slot.
  EXPECT_TRUE(covers(region, PixelRect{40, 40, 260, 240}));

  const PixelRect corners[] = {{600, 0, 620, 20}, {0, 600, 20, 620}, {600, 600, 620, 620}};
  for (const PixelRect& r : corners) region.include(r);
  // Two were held and three far corners follow, five in all. The count must end at the limit, and
  // whatever was merged must still be covered.
  EXPECT_EQ(region.count, engine::render::DamageRegion::kMost);
  for (const PixelRect& r : {wheel, counter, corners[0], corners[1], corners[2]})
    EXPECT_TRUE(covers(region, r)) << r.x0 << "," << r.y0;
  // Once merged, none overlaps another: each pixel is redrawn once.
  for (std::size_t i = 0; i < region.count; ++i)
    for (std::size_t j = i + 1; j < region.count; ++j) {
      const PixelRect &a = region.rects[i], &b = region.rects[j];
      // Apart on one axis is enough, and touching edges are allowed because the far edge is
      // exclusive.
      EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0);
    }
}

}  // namespace

namespace holding {

using engine::render::MeshKey;

// What motion answers when the drawn picture cannot stand in for the new one. As both least and
// most, it lets only infinity pass.
constexpr float kFar = std::numeric_limits<float>::infinity();

// How far the picture moved, measured at the corners of what is on screen.
TEST(FrameDamage, MotionIsHowFarAMeshsCornersMovedOnScreenSinceItWasDrawn) {
  // The disc is equally wide in x and z and the oval is not. Only the disc's spin may count as no
  // motion.
  const glm::mat4 disc = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), {2, 0.2f, 2});
  const glm::mat4 oval = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), {3, 0.2f, 1});
  // Enough to move a box's corners well over the 5 pixels asked for: the near one at (1, -1) goes
  // to about (0.60, -1.28), from 19 to 12 pixels off the centre.
  const glm::mat4 spin = glm::rotate(glm::mat4(1.0f), glm::radians(20.0f), {0, 1, 0});
  struct Case {
    const char* change;
    int shape;  // engine::MeshShape
    glm::mat4 drawn, now;
    ViewKey view;
    // Bounds rather than exact values, since near corners move further: 0.05 m is 0.87 pixels at
    // 10 m and 0.96 at 9 m.
    float least, most;  // pixels
  };
  const int box = 0, cylinder = 1;
  const glm::mat4 behind = glm::translate(glm::mat4(1.0f), {0, 0.5f, -12});
  const Case cases[] = {
      {"nothing moved", box, disc, disc, lookingAhead(), 0, 0},
      // 5 cm at 10 m, 60 degrees over 200 rows: a focal length of 173 px.
      {"the box slid 5 cm", box, disc, glm::translate(glm::mat4(1.0f), {0.05f, 0, 0}) * disc, lookingAhead(), 0.6f,
       1.2f},
      {"the eye slid 5 cm", box, disc, disc, lookingAhead(0.05f), 0.6f, 1.2f},
      {"a disc spun about its axis", cylinder, disc, disc * spin, lookingAhead(), 0, 0},
      {"a box spun as the disc did", box, disc, disc * spin, lookingAhead(), 5, 100},
      {"an oval disc spun", cylinder, oval, oval * spin, lookingAhead(), 5, 100},
      {"a box behind the eye both times", box, behind, glm::translate(glm::mat4(1.0f), {1, 0, 0}) * behind,
       lookingAhead(), 0, 0},
      {"a box came from behind the eye", box, behind, disc, lookingAhead(), kFar, kFar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    FrameDamage damage;
    int who = 0;
    MeshKey drawn{&who, c.drawn, {1, 1, 1, 1}, c.shape, true, true};
    damage.begin(lookingAhead(), kOverhead);
    damage.mesh(0, drawn, glm::vec3(c.drawn[3]), {3, 1, 3});
    damage.endMeshes(1);
    // Everything but the model is copied, because any other difference would make the answer
    // infinite.
    MeshKey now = drawn;
    now.model = c.now;
    const float moved = damage.motion(0, now, c.view.viewProj);
    EXPECT_GE(moved, c.least);
    EXPECT_LE(moved, c.most);
  }
}

TEST(FrameDamage, MoreThanAPlaceChangedCannotBeHeld) {
  struct Case {
    const char* change;
    void (*apply)(MeshKey& key);
  };
  const Case cases[] = {
      {"repainted",
       [](MeshKey& k) {
         k.colour = {1, 0, 0, 1};
       }},
      {"another shape", [](MeshKey& k) { k.shape = 2; }},
      {"stops casting", [](MeshKey& k) { k.casts = false; }},
      {"another mesh in its slot", [](MeshKey& k) { k.who = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Scene s;
    s.frame();
    // The model and the view stay as drawn, so without the edit there would be no motion at all.
    MeshKey now = s.boxKey;
    c.apply(now);
    EXPECT_EQ(s.damage.motion(1, now, lookingAhead().viewProj), kFar);
  }
}

TEST(FrameDamage, OnlyAViewThatMovedCouldBeHeld) {
  struct Case {
    const char* change;
    bool (*check)(Scene& s);
    bool holds;
  };
  const Case cases[] = {
      {"the eye moved", [](Scene& s) { return s.damage.couldHold(lookingAhead(1)); }, true},
      {"the sun's box moved",
       [](Scene& s) {
         ViewKey v = lookingAhead();
         v.lightViewProj = glm::translate(glm::mat4(1.0f), {1, 0, 0});
         return s.damage.couldHold(v);
       },
       true},
      {"the sky changed",
       [](Scene& s) {
         ViewKey v = lookingAhead();
         v.sky = {1, 0, 0, 1};
         return s.damage.couldHold(v);
       },
       false},
      {"the frame's size changed",
       [](Scene& s) {
         ViewKey v = lookingAhead();
         v.width = kDamageW / 2;
         return s.damage.couldHold(v);
       },
       false},
      {"a redraw was asked for",
       [](Scene& s) {
         // The same eye move holds in the first case, so the request alone turns the answer to
         // false.
         s.damage.damageNextFrame();
         return s.damage.couldHold(lookingAhead(1));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Scene s;
    s.frame();
    EXPECT_EQ(c.check(s), c.holds);
  }
  FrameDamage fresh;
  EXPECT_FALSE(fresh.couldHold(lookingAhead())) << "nothing drawn yet";
}

// A held frame damages only the interface's changes and leaves the drawn
// state for the next frame to compare with: the frame after the hold redraws
// where things are against where they were drawn, not where they were held.
TEST(FrameDamage, AHeldFrameDamagesTheInterfaceAloneAndKeepsWhatWasDrawn) {
  engine::UiDrawList ui;
  ui.textures = {nullptr};
  // Each call makes four vertices, six indices and one batch. Keeping those counts matters: a list
  // of another shape would damage the whole frame instead of the quad's two places.
  const auto quad = [&](float x) {
    ui.vertices = {{{x, 10}, {0, 0}, engine::Color::white()},
                   {{x + 20, 10}, {1, 0}, engine::Color::white()},
                   {{x + 20, 30}, {1, 1}, engine::Color::white()},
                   {{x, 30}, {0, 1}, engine::Color::white()}};
    ui.indices = {0, 1, 2, 0, 2, 3};
    ui.batches = {{0, 0, 6}};
  };
  quad(10);
  Scene s;
  s.frame(lookingAhead(), &ui);
  s.frame(lookingAhead(), &ui);
  quad(300);
  // Stands in for begin, the meshes and the particles; only the interface is passed in a held
  // frame.
  s.damage.beginHeld();
  s.damage.interface(&ui, {kDamageW, kDamageH});
  const PixelRect held = s.damage.rect();
  EXPECT_FALSE(held.empty());
  EXPECT_LT(held.width(), kDamageW) << "the quad's old and new places, not the scene";
  EXPECT_FALSE(s.damage.shadowsChanged());
  s.boxKey.model = glm::translate(glm::mat4(1.0f), {1, 0.5f, 0});
  s.frame(lookingAhead(), &ui);
  EXPECT_FALSE(s.damage.rect().empty()) << "the box moved since it was drawn";
  // Interface changes leave this false, so it ties the damage to the box's move since it was last
  // drawn.
  EXPECT_TRUE(s.damage.shadowsChanged());
}

}  // namespace holding
