/*
 * Works out which framebuffer pixels differ from the last drawn frame by comparing the view, the
 * meshes and the interface with kept copies. A frame runs begin(), mesh() per slot, endMeshes(),
 * particles() and interface(), then region(); begin() comes first because the later steps use the
 * view it stores. Moved boxes, swept shadows and changed interface triangles become rectangles in
 * two DamageRegions, one for the scene and one for the interface, which all_ and uiAll_ override
 * with the whole frame. beginHeld() takes the place of begin() when the scene stays as drawn.
 */
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"
#include "engine/ui/UiDrawList.h"

namespace engine::render {
namespace {

constexpr float kLongestShadow = 100.0f;  // m a shadow is swept at most
constexpr float kLowSun = 0.05f;          // below this height the shadows run off too far to sweep

bool sameVertex(const UiVertex& a, const UiVertex& b) {
  return a.position == b.position && a.uv == b.uv && a.color.r == b.color.r && a.color.g == b.color.g &&
         a.color.b == b.color.b && a.color.a == b.color.a;
}

// The whole pixels around [x0, x1] x [y0, y1], kept within a pixel of the
// w x h frame (far-off points would overflow an int).
PixelRect pixelsAround(float x0, float y0, float x1, float y1, float w, float h) {
  // Rounds outwards, so 10.2 to 12.7 covers pixels 10 up to 13. A box wholly off one side
  // collapses: x from -50 to -10 clamps to -1 at both ends, an empty rectangle that include()
  // drops.
  return {static_cast<int>(std::floor(std::clamp(x0, -1.0f, w + 1))),
          static_cast<int>(std::floor(std::clamp(y0, -1.0f, h + 1))),
          static_cast<int>(std::ceil(std::clamp(x1, -1.0f, w + 1))),
          static_cast<int>(std::ceil(std::clamp(y1, -1.0f, h + 1)))};
}

bool close(const glm::vec3& a, const glm::vec3& b, float tolerance) { return glm::length(a - b) <= tolerance; }

// `now` is `then` turned about the mesh's own Y axis: the same axis and
// place, the same radii, and round (a spun ellipse would change).
bool spinsAboutItsAxis(const glm::mat4& then, const glm::mat4& now) {
  const glm::vec3 x0{then[0]}, y0{then[1]}, z0{then[2]}, x1{now[0]}, z1{now[2]};
  // The tolerance grows with the mesh, so rounding in a large matrix does not pass for motion, and
  // it does not shrink below 1e-4 for small ones.
  const float radius = glm::length(x0), tolerance = 1e-4f * std::max({radius, glm::length(y0), 1.0f});
  return close(y0, glm::vec3(now[1]), tolerance) && close(glm::vec3(then[3]), glm::vec3(now[3]), tolerance) &&
         std::abs(glm::length(z0) - radius) <= tolerance && std::abs(glm::length(x1) - radius) <= tolerance &&
         std::abs(glm::length(z1) - radius) <= tolerance && std::abs(glm::dot(x1, y0)) <= tolerance * radius &&
         std::abs(glm::dot(z1, y0)) <= tolerance * radius;
}

}  // namespace

glm::vec3 boxHalfExtents(const glm::mat4& model) {
  // A corner of the unit mesh is plus or minus half of each column, so the farthest reach on an
  // axis adds the absolute values. A unit box turned 45 degrees about Y gets 0.5 * (0.707 + 0.707)
  // = 0.707 in x and z and keeps 0.5 in y.
  return 0.5f * (glm::abs(glm::vec3(model[0])) + glm::abs(glm::vec3(model[1])) + glm::abs(glm::vec3(model[2])));
}

void PixelRect::include(const PixelRect& r) {
  if (r.empty()) return;
  // An empty rectangle is replaced, not merged: the zeros of a default one would stretch the union
  // to the frame's corner.
  if (empty()) {
    *this = r;
    return;
  }
  x0 = std::min(x0, r.x0);
  y0 = std::min(y0, r.y0);
  x1 = std::max(x1, r.x1);
  y1 = std::max(y1, r.y1);
}

namespace {

// Rectangles this close are redrawn as one: two scissored draws cost more
// than the few pixels between them.
constexpr int kMergeGap = 16;

bool near(const PixelRect& a, const PixelRect& b) {
  // Both axes have to be within the gap. A rectangle ending at x = 100 is near one starting at
  // 116, but not one starting at 117.
  return a.x0 <= b.x1 + kMergeGap && b.x0 <= a.x1 + kMergeGap && a.y0 <= b.y1 + kMergeGap && b.y0 <= a.y1 + kMergeGap;
}

// Widened before multiplying. The empty test matters too, as two negative sides would multiply to
// a positive area.
long long areaOf(const PixelRect& r) { return r.empty() ? 0 : static_cast<long long>(r.width()) * r.height(); }

}  // namespace

void DamageRegion::include(const PixelRect& r) {
  if (r.empty()) return;
  PixelRect grown = r;
  // Whatever the new rectangle comes near joins it (which may bring it near
  // others: round again until none is).
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < count; ++i)
      if (near(rects[i], grown)) {
        grown.include(rects[i]);
        // The last rectangle fills the hole, so order is not kept. The scan then restarts because
        // `grown` is larger and may now reach rectangles already passed over; each merge lowers
        // `count`, so the loop ends.
        rects[i] = rects[--count];
        merged = true;
        break;
      }
  }
  if (count < kMost) {
    rects[count++] = grown;
    return;
  }
  // Full: into the rectangle that grows least by it.
  std::size_t best = 0;
  // Negative means no candidate yet; real growth is zero or more, since a union contains the
  // rectangle it started from.
  long long bestGrowth = -1;
  for (std::size_t i = 0; i < count; ++i) {
    PixelRect u = rects[i];
    u.include(grown);
    const long long growth = areaOf(u) - areaOf(rects[i]);
    if (bestGrowth < 0 || growth < bestGrowth) {
      bestGrowth = growth;
      best = i;
    }
  }
  PixelRect u = rects[best];
  u.include(grown);
  // Taking the chosen rectangle out first leaves a free slot, so the nested call has room to
  // append and does not come back to this branch. The call is needed because the union may now be
  // near one of the others.
  rects[best] = rects[--count];
  include(u);
}

void DamageRegion::include(const DamageRegion& other) {
  for (std::size_t i = 0; i < other.count; ++i) include(other.rects[i]);
}

PixelRect DamageRegion::bounds() const {
  PixelRect b;
  for (std::size_t i = 0; i < count; ++i) b.include(rects[i]);
  return b;
}

int DamageRegion::area() const {
  long long a = 0;
  for (std::size_t i = 0; i < count; ++i) a += areaOf(rects[i]);
  return static_cast<int>(a);
}

void FrameDamage::begin(const ViewKey& view, const glm::vec3& toSun) {
  // These comparisons have to come before view_ is overwritten below, or nothing would ever seem
  // to change.
  viewChanged_ = !haveView_ || !(view == view_);
  // The map sees the casters from the sun, whatever the camera does.
  lightChanged_ = !haveView_ || view.lightViewProj != view_.lightViewProj || view.toSun != view_.toSun ||
                  view.shadows != view_.shadows;
  all_ = viewChanged_ || forced_;
  resized_ = !haveView_ || view.width != view_.width || view.height != view_.height;
  view_ = view;
  haveView_ = true;
  toSun_ = toSun;
  castersChanged_ = false;
  damage_ = DamageRegion{};
  uiDamage_ = DamageRegion{};
  uiAll_ = forced_;
  // Cleared only after both all_ and uiAll_ have taken it, so one request redraws one frame, scene
  // and interface alike.
  forced_ = false;
  // A value above any real height, which endMeshes() reads as no receiver seen.
  lowestThisFrame_ = 1e30f;
}

bool FrameDamage::couldHold(const ViewKey& view) const {
  if (!haveView_ || forced_ || hadParticles_) return false;
  ViewKey moved = view;
  // With the two matrices copied from the drawn view, the comparison covers just the other fields:
  // size, colours, sun direction and shadow settings still have to match.
  moved.viewProj = view_.viewProj;
  moved.lightViewProj = view_.lightViewProj;
  return moved == view_;
}

float FrameDamage::motion(std::size_t index, const MeshKey& key, const glm::mat4& viewProj) const {
  constexpr float kFar = std::numeric_limits<float>::infinity();
  if (index >= meshes_.size()) return kFar;
  const MeshKey& drawn = meshes_[index];
  if (drawn.who != key.who || drawn.colour != key.colour || drawn.shape != key.shape || drawn.casts != key.casts ||
      drawn.receives != key.receives)
    return kFar;
  // Equal matrices on both sides mean no corner moved, which spares the eight projections.
  if (drawn.model == key.model && view_.viewProj == viewProj) return 0;
  // A round mesh that only spins about its own axis (a turntable's disc)
  // looks as it did: for it only the view's motion counts.
  const bool round =
      key.shape == static_cast<int>(MeshShape::Cylinder) || key.shape == static_cast<int>(MeshShape::Cone);
  // Putting the new matrix in place of the drawn one cancels the spin: a disc turned 30 degrees
  // under a still camera gives equal `then` and `now`, hence a motion of 0.
  const glm::mat4& drawnModel = round && spinsAboutItsAxis(drawn.model, key.model) ? key.model : drawn.model;
  const glm::mat4 then = view_.viewProj * drawnModel, now = viewProj * key.model;
  const float w = static_cast<float>(view_.width), h = static_cast<float>(view_.height);
  const auto onScreen = [&](glm::vec2 p) { return p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h; };
  float most = 0;
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f};
    const glm::vec4 a = then * corner, b = now * corner;
    const bool aInFront = a.w > 1e-4f, bInFront = b.w > 1e-4f;
    // A corner behind the eye has no usable projection, so it gets a place far off the frame; the
    // flags, not this value, decide what follows.
    const glm::vec2 pa =
        aInFront ? glm::vec2{(a.x / a.w * 0.5f + 0.5f) * w, (a.y / a.w * 0.5f + 0.5f) * h} : glm::vec2{-1e9f, -1e9f};
    const glm::vec2 pb =
        bInFront ? glm::vec2{(b.x / b.w * 0.5f + 0.5f) * w, (b.y / b.w * 0.5f + 0.5f) * h} : glm::vec2{-1e9f, -1e9f};
    const bool seen = (aInFront && onScreen(pa)) || (bInFront && onScreen(pb));
    if (!seen) continue;
    // Seen in one frame and behind the eye in the other: no pixel distance describes that, so the
    // caller gets infinity.
    if (!aInFront || !bInFront) return kFar;
    most = std::max(most, glm::length(pb - pa));
  }
  return most;
}

void FrameDamage::beginHeld() {
  // view_ and meshes_ are left alone on purpose: they must go on describing the picture as drawn,
  // or motion() and the next begin() would compare with a view that was not rendered.
  all_ = forced_;
  forced_ = false;
  viewChanged_ = lightChanged_ = resized_ = castersChanged_ = false;
  damage_ = DamageRegion{};
  uiDamage_ = DamageRegion{};
  uiAll_ = all_;
}

void FrameDamage::damageAll() { all_ = uiAll_ = true; }

void FrameDamage::damageNextFrame() { forced_ = true; }

void FrameDamage::mesh(std::size_t index, const MeshKey& key, const glm::vec3& centre, const glm::vec3& half) {
  // A slot made here holds a default key with a null `who`, so a mesh with a real one takes the
  // whole-frame branch below.
  if (index >= meshes_.size()) meshes_.resize(index + 1);
  MeshKey& last = meshes_[index];
  // Has to precede the early return, as receivers that did not change still count towards the
  // lowest surface.
  if (key.receives) lowestThisFrame_ = std::min(lowestThisFrame_, centre.y - half.y);
  if (last == key) return;
  if (last.who != key.who) {
    // Another mesh in this slot: one joined or left the list.
    all_ = true;
  } else if (!all_) {
    // The box it was drawn in, from the matrix it was drawn with.
    const glm::vec3 oldCentre = boxCentre(last.model), oldHalf = boxHalfExtents(last.model);
    // The old box uncovers what was behind the mesh and the new one shows it in place, so both are
    // damaged.
    damageBox(oldCentre, oldHalf);
    damageBox(centre, half);
    if (last.casts) damageShadowOf(oldCentre, oldHalf);
    if (key.casts) damageShadowOf(centre, half);
  }
  // A new colour leaves the shadow map as it was; a new place or shape does not.
  const bool shapeChanged = last.model != key.model || last.shape != key.shape || last.who != key.who;
  // Testing both keys catches a mesh that has just stopped casting: its old shadow must leave the
  // map too.
  if ((last.casts || key.casts) && (shapeChanged || last.casts != key.casts)) castersChanged_ = true;
  last = key;
}

void FrameDamage::endMeshes(std::size_t count) {
  if (count != meshes_.size()) {
    all_ = true;
    castersChanged_ = true;
    meshes_.resize(count);
  }
  // Stored only once all meshes are in, so the shadow sweeps made during mesh() use the previous
  // frame's value. With no receiver listed, the earlier height stays.
  if (lowestThisFrame_ < 1e29f) lowestReceiver_ = lowestThisFrame_;
}

void FrameDamage::particles(bool any) {
  // The frame after the last particles is redrawn as well, to wipe them off the picture.
  if (any || hadParticles_) all_ = true;
  hadParticles_ = any;
}

void FrameDamage::damagePoints(const glm::vec3* points, std::size_t count) {
  if (all_) return;
  const float w = static_cast<float>(view_.width), h = static_cast<float>(view_.height);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec4 clip = view_.viewProj * glm::vec4(points[i], 1.0f);
    // Dividing by a zero or negative w would give a meaningless or mirrored position. With every
    // point in front, the rectangle around the projected corners also covers everything between
    // them.
    if (clip.w <= 1e-4f) {
      // Behind the eye: its box can reach anywhere on screen.
      all_ = true;
      return;
    }
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * w, y = (clip.y / clip.w * 0.5f + 0.5f) * h;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  damage_.include(pixelsAround(x0, y0, x1, y1, w, h));
}

void FrameDamage::damageBox(const glm::vec3& centre, const glm::vec3& half) {
  std::array<glm::vec3, 8> corners;
  for (std::size_t i = 0; i < 8; ++i)
    corners[i] = centre + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
  damagePoints(corners.data(), corners.size());
}

void FrameDamage::damageShadowOf(const glm::vec3& centre, const glm::vec3& half) {
  if (!view_.shadows || all_) return;
  // The sweep below divides by the sun's height, so a sun near or under the horizon damages the
  // whole frame instead.
  if (toSun_.y < kLowSun) {
    all_ = true;
    return;
  }
  // The box and where each corner's shadow lands on the lowest receiver.
  std::array<glm::vec3, 16> points;
  for (std::size_t i = 0; i < 8; ++i) {
    const glm::vec3 c =
        centre + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    // Distance along the sun's ray, not height: a corner 3 m above the lowest receiver with
    // toSun_.y = 0.5 travels 6 m. Corners below the receiver clamp to 0 and stay where they are.
    const float drop = std::clamp((c.y - lowestReceiver_) / toSun_.y, 0.0f, kLongestShadow);
    points[i] = c;
    points[i + 8] = c - toSun_ * drop;
  }
  damagePoints(points.data(), points.size());
}

void FrameDamage::damageUi(const UiVertex* vertices, const std::uint32_t* triangle, glm::vec2 toPixels) {
  const float h = static_cast<float>(view_.height);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int k = 0; k < 3; ++k) {
    const glm::vec2 p = vertices[triangle[k]].position;
    // Interface y runs down and framebuffer y up: at 2 pixels a unit in a frame 720 high, y = 10
    // lands on 720 - 20 = 700.
    const float x = p.x * toPixels.x, y = h - p.y * toPixels.y;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  uiDamage_.include(pixelsAround(x0, y0, x1, y1, static_cast<float>(view_.width), h));
}

void FrameDamage::interface(const UiDrawList* ui, glm::vec2 uiSize) {
  uiBatchesNow_.clear();
  if (ui)
    for (const UiBatch& b : ui->batches) {
      // An index past the texture list gives a null texture and version 0, so the batch can still
      // be compared. The version reveals new contents behind an unchanged pointer.
      const UiTexture* t = b.texture < ui->textures.size() ? ui->textures[b.texture] : nullptr;
      uiBatchesNow_.push_back({b.firstIndex, b.indexCount, t, t ? t->version : 0});
    }
  // Empty lists stand in for a null interface, so one that disappears differs in shape from the
  // last and is redrawn away.
  static const std::vector<UiVertex> kNoVertices;
  static const std::vector<std::uint32_t> kNoIndices;
  const std::vector<UiVertex>& vertices = ui ? ui->vertices : kNoVertices;
  const std::vector<std::uint32_t>& indices = ui ? ui->indices : kNoIndices;

  // A list of another shape (a panel came or went, a text grew): a redraw.
  const bool sameShape =
      vertices.size() == uiVertices_.size() && indices == uiIndices_ && uiBatchesNow_.size() == uiBatches_.size();
  if (!sameShape || resized_) {
    uiAll_ = true;  // a new frame size lays the interface out anew too
  } else if (uiSize.x > 0 && uiSize.y > 0) {
    const glm::vec2 toPixels{static_cast<float>(view_.width) / uiSize.x, static_cast<float>(view_.height) / uiSize.y};
    // Reads as many old vertices as there are new ones, which holds because sameShape has already
    // matched the sizes.
    const bool verticesSame = std::equal(vertices.begin(), vertices.end(), uiVertices_.begin(), sameVertex);
    for (std::size_t b = 0; b < uiBatchesNow_.size(); ++b) {
      const UiBatchKey& now = uiBatchesNow_[b];
      const bool textureChanged = !(now == uiBatches_[b]);
      if (verticesSame && !textureChanged) continue;
      // Widened before the addition so that a large firstIndex and indexCount cannot wrap round in
      // 32 bits; the end is then held to the index list.
      const std::size_t end = std::min<std::size_t>(indices.size(), std::size_t{now.firstIndex} + now.indexCount);
      for (std::size_t i = now.firstIndex; i + 3 <= end; i += 3) {
        const std::uint32_t* tri = &indices[i];
        // One bound serves both vertex lists, as their sizes are equal here.
        if (tri[0] >= vertices.size() || tri[1] >= vertices.size() || tri[2] >= vertices.size()) continue;
        const bool moved = !sameVertex(vertices[tri[0]], uiVertices_[tri[0]]) ||
                           !sameVertex(vertices[tri[1]], uiVertices_[tri[1]]) ||
                           !sameVertex(vertices[tri[2]], uiVertices_[tri[2]]);
        if (!moved && !textureChanged) continue;
        damageUi(vertices.data(), tri, toPixels);
        // The same indices address last frame's vertices, so this damages the place the triangle
        // left.
        damageUi(uiVertices_.data(), tri, toPixels);
      }
    }
  }
  // Runs on every path, redraw or not, since the next frame compares with this one. The copies
  // reuse their capacity, and the swap keeps both batch buffers for reuse.
  uiVertices_.assign(vertices.begin(), vertices.end());
  uiIndices_.assign(indices.begin(), indices.end());
  uiBatches_.swap(uiBatchesNow_);
}

DamageRegion FrameDamage::region(int pad) const {
  // Scene and interface are joined before padding, so rectangles from the two can merge; either
  // flag alone makes the whole frame the answer.
  DamageRegion both = damage_;
  both.include(uiDamage_);
  return padded(both, all_ || uiAll_, pad);
}

DamageRegion FrameDamage::interfaceRegion(int pad) const { return padded(uiDamage_, uiAll_, pad); }

DamageRegion FrameDamage::padded(const DamageRegion& damage, bool all, int pad) const {
  const PixelRect whole{0, 0, view_.width, view_.height};
  DamageRegion out;
  if (all) {
    out.include(whole);
    return out;
  }
  for (std::size_t i = 0; i < damage.count; ++i) {
    const PixelRect& d = damage.rects[i];
    // Goes through include() again because padding can bring rectangles together: two that are 18
    // pixels apart are 14 apart after a pad of 2, and become one.
    out.include(PixelRect{std::max(d.x0 - pad, 0), std::max(d.y0 - pad, 0), std::min(d.x1 + pad, whole.x1),
                          std::min(d.y1 + pad, whole.y1)});
  }
  return out;
}

}  // namespace engine::render
