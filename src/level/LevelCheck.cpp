#include "level/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/ClassInfo.h"
#include "engine/render/Mesh.h"

namespace level {
namespace {

using engine::Vec3;
using glm::vec2;

// The loader's rule, checked again for levels made in code.
constexpr float kRouteStartReach = 3.0f;
// Neighbouring ground boxes meet at a seam; a point on it is on the ground.
constexpr float kSeam = 0.01f;
// A corner this little over a bay's line is rounding, not a fault.
constexpr float kBayTolerance = 0.005f;
// Outline corners nearer than this are one.
constexpr float kSameCorner = 1e-4f;
// An obstacle whose top is this little above the road is under the wheels.
constexpr float kFlush = 0.02f;

float cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
vec2 plane(const Vec3& p) { return {p.x, p.z}; }
vec2 plane(const Waypoint& p) { return {p.x, p.z}; }

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}
std::string point(vec2 p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }
std::string entry(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }
std::string specialBox(const Special& s, std::size_t index, std::size_t box) {
  return entry("special", index) + " '" + s.name + "' " + entry("boxes", box);
}

// Andrew's monotone chain: the convex hull, counter-clockwise, no repeated corner.
Outline convexHull(std::vector<vec2> points) {
  std::sort(points.begin(), points.end(), [](vec2 a, vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  Outline hull(points.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross(hull[k - 1] - hull[k - 2], points[i - 1] - hull[k - 2]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  // Corners a rounding apart (a round mesh's seam) would make an edge of no length and no direction.
  Outline out;
  for (vec2 p : hull)
    if (out.empty() || glm::length(p - out.back()) > kSameCorner) out.push_back(p);
  if (out.size() > 1 && glm::length(out.front() - out.back()) <= kSameCorner) out.pop_back();
  return out;
}

// The corners of a shape in the world: local points in the unit box [-0.5, 0.5] scaled, turned and placed.
std::vector<Vec3> placed(const std::vector<Vec3>& unit, const Vec3& position, const Vec3& size, const Vec3& rotation) {
  const engine::Quat q = engine::quatFromEuler(rotation);
  std::vector<Vec3> out;
  out.reserve(unit.size());
  for (const Vec3& p : unit) out.push_back(position + q * (p * size));
  return out;
}

const std::vector<Vec3>& unitBoxCorners() {
  static const std::vector<Vec3> corners = [] {
    std::vector<Vec3> c;
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) c.emplace_back(x, y, z);
    return c;
  }();
  return corners;
}

Outline outlineOfPoints(const std::vector<Vec3>& points) {
  std::vector<vec2> flat;
  flat.reserve(points.size());
  for (const Vec3& p : points) flat.push_back(plane(p));
  return convexHull(std::move(flat));
}

struct Span {
  float bottom = 0, top = 0;
};
Span heightSpan(const std::vector<Vec3>& points) {
  Span s{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  for (const Vec3& p : points) {
    s.bottom = std::min(s.bottom, p.y);
    s.top = std::max(s.top, p.y);
  }
  return s;
}

std::vector<Vec3> cornersOf(const Box& b) { return placed(unitBoxCorners(), b.position, b.size, b.rotation); }
std::vector<Vec3> cornersOf(const Obstacle& o) {
  if (o.shape == engine::MeshShape::Box) return placed(unitBoxCorners(), o.position, o.size, o.rotation);
  // The mesh the collider is made of, so the outline is the shape as it is felt.
  const engine::MeshData mesh = engine::buildMesh(o.shape);
  std::vector<Vec3> unit;
  unit.reserve(mesh.vertices.size());
  for (const auto& v : mesh.vertices) unit.push_back(v.position);
  return placed(unit, o.position, o.size, o.rotation);
}

float pointSegmentDistance(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

bool segmentsCross(vec2 a, vec2 b, vec2 c, vec2 d) {
  const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
  const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

float segmentSegmentDistance(vec2 a, vec2 b, vec2 c, vec2 d) {
  if (segmentsCross(a, b, c, d)) return 0;
  return std::min({pointSegmentDistance(a, c, d), pointSegmentDistance(b, c, d), pointSegmentDistance(c, a, b),
                   pointSegmentDistance(d, a, b)});
}

bool strictlyInside(const Outline& o, vec2 p) {
  if (o.size() < 3) return false;
  for (std::size_t i = 0; i < o.size(); ++i)
    if (cross(o[(i + 1) % o.size()] - o[i], p - o[i]) < 0) return false;
  return true;
}

float boundaryDistance(const Outline& o, vec2 p) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < o.size(); ++i)
    best = std::min(best, pointSegmentDistance(p, o[i], o[(i + 1) % o.size()]));
  return best;
}

// How far the point lies outside the outline; 0 inside or on it.
float outsideBy(const Outline& o, vec2 p) { return strictlyInside(o, p) ? 0.0f : boundaryDistance(o, p); }

float segmentOutlineDistance(vec2 a, vec2 b, const Outline& o) {
  if (strictlyInside(o, a) || strictlyInside(o, b)) return 0;
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < o.size(); ++i)
    best = std::min(best, segmentSegmentDistance(a, b, o[i], o[(i + 1) % o.size()]));
  return best;
}

// Cyrus-Beck: the share of the way from a to b where it first comes inside the outline.
std::optional<float> entryAlong(vec2 a, vec2 b, const Outline& o) {
  if (o.size() < 3) return std::nullopt;
  float enter = 0, leave = 1;
  const vec2 d = b - a;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const vec2 edge = o[(i + 1) % o.size()] - o[i];
    const float num = cross(edge, a - o[i]);  // >= 0: a is on the inner side of this edge
    const float den = cross(edge, d);
    if (den == 0) {
      if (num < 0) return std::nullopt;  // parallel and outside
      continue;
    }
    const float t = -num / den;
    if (den > 0)
      enter = std::max(enter, t);  // moving inwards across this edge
    else
      leave = std::min(leave, t);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

// The share of the way from a to b that lies within `margin` of the outline
// (its edges pushed out by it): [enter, leave], or nothing where the line
// misses it. Like entryAlong, but for where the line leaves as well.
std::optional<std::pair<float, float>> spanWithin(vec2 a, vec2 b, const Outline& o, float margin) {
  if (o.size() < 3) return std::nullopt;
  float enter = 0, leave = 1;
  const vec2 d = b - a;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const vec2 edge = o[(i + 1) % o.size()] - o[i];
    const float num = cross(edge, a - o[i]) + margin * glm::length(edge);  // >= 0: a is within the pushed-out edge
    const float den = cross(edge, d);
    if (den == 0) {
      if (num < 0) return std::nullopt;
      continue;
    }
    const float t = -num / den;
    if (den > 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return std::nullopt;
  }
  return std::make_pair(enter, leave);
}

// Metres along the route where its line first comes inside the outline.
std::optional<float> firstEntry(const std::vector<Waypoint>& route, const Outline& o) {
  float along = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const vec2 a = plane(route[i - 1]), b = plane(route[i]);
    if (const std::optional<float> t = entryAlong(a, b, o)) return along + *t * glm::length(b - a);
    along += glm::length(b - a);
  }
  return std::nullopt;
}

// Separating axes: true when the two convex outlines share more than an edge.
bool overlaps(const Outline& p, const Outline& q) {
  const auto separated = [](const Outline& from, const Outline& other) {
    for (std::size_t i = 0; i < from.size(); ++i) {
      const vec2 edge = from[(i + 1) % from.size()] - from[i];
      if (glm::dot(edge, edge) == 0) continue;
      float most = std::numeric_limits<float>::lowest();
      for (vec2 v : other) most = std::max(most, cross(edge, v - from[i]));
      if (most <= 1e-6f) return true;  // every corner of `other` is outside (or on) this edge
    }
    return false;
  };
  return !separated(p, q) && !separated(q, p);
}

// The car's rectangle standing at `centre`, its length along `forward`.
Outline carOutline(vec2 centre, vec2 forward, const CarSize& car) {
  const vec2 f = glm::normalize(forward) * (car.length * 0.5f);
  const vec2 r = vec2(f.y, -f.x) * (car.width / car.length);
  return convexHull({centre + f + r, centre + f - r, centre - f + r, centre - f - r});
}

struct Solid {
  std::string what;
  Outline outline;
  Span height;
};
// What the car must keep off while the level is played.
std::vector<Solid> solidsOf(const LevelFile& file) {
  std::vector<Solid> out;
  for (std::size_t i = 0; i < file.obstacles.size(); ++i) {
    const std::vector<Vec3> corners = cornersOf(file.obstacles[i]);
    out.push_back({entry("obstacles", i), outlineOfPoints(corners), heightSpan(corners)});
  }
  for (std::size_t i = 0; i < file.barriers.size(); ++i) {
    const std::vector<Vec3> corners = cornersOf(barrierBox(file.barriers[i]));
    out.push_back({entry("barriers", i), outlineOfPoints(corners), heightSpan(corners)});
  }
  // Felt scenery is as solid as an obstacle, shaped as drawn.
  for (std::size_t i = 0; i < file.scenery.size(); ++i) {
    const Prop& p = file.scenery[i];
    if (!p.felt) continue;
    const std::vector<Vec3> corners = cornersOf(Obstacle{p.shape, p.position, p.size, p.rotation, p.colour, ""});
    out.push_back({entry("scenery", i), outlineOfPoints(corners), heightSpan(corners)});
  }
  for (std::size_t i = 0; i < file.special.size(); ++i) {
    const Special& s = file.special[i];
    if (s.collider != SpecialCollider::Solid || hiddenWhilePlayed(file, i)) continue;
    for (std::size_t b = 0; b < s.boxes.size(); ++b) {
      const std::vector<Vec3> corners = cornersOf(s.boxes[b]);
      out.push_back({specialBox(s, i, b), outlineOfPoints(corners), heightSpan(corners)});
    }
  }
  return out;
}

class Checker {
 public:
  Checker(const LevelFile& file, const CarSize& car) : file_(file), car_(car) {
    for (const Box& b : file.ground) ground_.push_back(outlineOf(b));
  }

  std::vector<std::string> run() {
    checkStart();
    if (file_.route.size() < 2) {
      add("route", "needs at least two waypoints; nothing along it is checked");
    } else {
      checkRouteStart();
      checkGround();
      checkCheckpointsAndEnd();
    }
    checkTags();
    return std::move(problems_);
  }

 private:
  void add(const std::string& where, const std::string& what) {
    problems_.push_back(levelFileName(file_.level) + ": " + where + ": " + what);
  }

  std::string carName() const { return "the biggest car (" + number(car_.width) + " x " + number(car_.length) + " m)"; }

  bool onGround(vec2 p) const {
    for (const Outline& g : ground_)
      if (outsideBy(g, p) <= kSeam) return true;
    return false;
  }

  void checkStart() {
    const vec2 at = plane(file_.start.position);
    if (!onGround(at)) add("start", point(at) + " is over no ground box");
    const engine::Quat q = engine::quatFromEuler(file_.start.rotation);
    const vec2 forward = plane(q * Vec3(0, 0, 1));
    if (glm::length(forward) < 1e-3f) return;  // a car stood on its nose: the loader's business
    const Outline car = carOutline(at, forward, car_);
    const float road = file_.start.position.y;
    for (const Solid& s : solidsOf(file_)) {
      const bool atCarHeight = s.height.top > road + kFlush && s.height.bottom < road + car_.height;
      if (atCarHeight && overlaps(car, s.outline)) add("start", carName() + " placed here overlaps " + s.what);
    }
  }

  void checkRouteStart() {
    const float gap = glm::length(plane(file_.route.front()) - plane(file_.start.position));
    if (!(gap <= kRouteStartReach))
      add("route[0]",
          "begins " + number(gap) + " m from the start; it must begin within " + number(kRouteStartReach) + " m of it");
  }

  void checkGround() {
    const std::vector<Waypoint>& route = file_.route;
    for (std::size_t i = 0; i < route.size(); ++i)
      if (!onGround(plane(route[i]))) add(entry("route", i), point(plane(route[i])) + " is over no ground box");
    for (std::size_t i = 1; i < route.size(); ++i) {
      const vec2 a = plane(route[i - 1]), b = plane(route[i]);
      if (!onGround(a) || !onGround(b)) continue;  // said of the waypoint already
      if (const std::optional<float> gap = firstGap(a, b))
        add(entry("route", i - 1) + " to " + entry("route", i), "leaves the ground at " + point(a + (b - a) * *gap));
    }
  }

  // Where along the leg from a to b (a share of the way) it first runs over
  // no ground box, or nothing when the ground covers it all. The pieces each
  // box covers are joined rather than the leg walked step by step, so a leg
  // of any length costs the same, and a gap narrower than any step is found.
  std::optional<float> firstGap(vec2 a, vec2 b) {
    covered_.clear();
    for (const Outline& g : ground_)
      if (const auto span = spanWithin(a, b, g, kSeam)) covered_.push_back(*span);
    std::sort(covered_.begin(), covered_.end());
    float reached = 0;
    for (const auto& [enter, leave] : covered_) {
      if (enter > reached) break;
      reached = std::max(reached, leave);
    }
    if (reached >= 1) return std::nullopt;
    return reached;
  }

  void checkCheckpointsAndEnd() {
    const std::vector<Waypoint>& route = file_.route;
    std::optional<float> last;  // metres along the route where the last checkpoint so far is entered
    std::size_t lastIndex = 0;
    for (std::size_t i = 0; i < file_.checkpoints.size(); ++i) {
      const Checkpoint& cp = file_.checkpoints[i];
      const std::optional<float> at = firstEntry(route, outlineOf(Box{cp.position, cp.size, Vec3(0), {}}));
      if (!at) {
        add(entry("checkpoints", i), "the route does not pass through it");
        continue;
      }
      if (last && *at <= *last)
        add(entry("checkpoints", i), "the route reaches it " + number(*at) + " m along, before " +
                                         entry("checkpoints", lastIndex) + " (" + number(*last) + " m along)");
      if (!last || *at > *last) {
        last = at;
        lastIndex = i;
      }
    }
    if (file_.kind == LevelKind::Parking && file_.zone) checkBay(*file_.zone);
    if (file_.kind == LevelKind::Finish && file_.finish) {
      const std::optional<float> at =
          firstEntry(route, outlineOf(Box{file_.finish->position, file_.finish->size, file_.finish->rotation, {}}));
      if (!at)
        add("finish", "the route never crosses it");
      else if (last && *at < *last)
        add("finish", "the route crosses it " + number(*at) + " m along, before " + entry("checkpoints", lastIndex) +
                          " (" + number(*last) + " m along); the level ends there");
    }
  }

  void checkBay(const Volume& zone) {
    const Outline bay = outlineOf(Box{zone.position, zone.size, zone.rotation, {}});
    const vec2 end = plane(file_.route.back());
    if (outsideBy(bay, end) > 0) {
      add("zone", "the route ends at " + point(end) + ", outside the bay");
      return;
    }
    const vec2 lastLeg = end - plane(file_.route[file_.route.size() - 2]);
    if (glm::length(lastLeg) < 1e-3f) return;
    float over = 0;
    for (vec2 corner : carOutline(end, lastLeg, car_)) over = std::max(over, outsideBy(bay, corner));
    if (over > kBayTolerance)
      add("zone", carName() + " at rest at the route's end, along its last leg, reaches " + number(over) +
                      " m outside the bay");
  }

  void checkTags() {
    for (std::size_t i = 0; i < file_.obstacles.size(); ++i) {
      const std::string& tag = file_.obstacles[i].tag;
      if (!tag.empty() && tag != kObstacleTag)
        add(entry("obstacles", i), "tag '" + tag + "' is read by no rule: '" + kObstacleTag +
                                       "' (exactly) costs the attempt, no tag lets the car touch it");
    }
    for (std::size_t i = 0; i < file_.special.size(); ++i) checkSpecialTag(i);
    if (file_.level == kLevelWithHiddenObjects && file_.special.size() < kHiddenSpecials)
      add("special", "level " + std::to_string(kLevelWithHiddenObjects) + "'s start-up hides its first " +
                         std::to_string(kHiddenSpecials) + " special objects, but it has " +
                         std::to_string(file_.special.size()));
  }

  void checkSpecialTag(std::size_t i) {
    const Special& s = file_.special[i];
    const std::string where = entry("special", i) + " '" + s.name + "'";
    if (s.tag.empty()) return;
    if (s.tag == kObstacleTag) {
      if (s.collider != SpecialCollider::Solid)
        add(where, "tag '" + s.tag + "' costs the attempt only on a solid object; this one is never hit");
    } else if (s.tag == kFinishTag) {
      if (s.collider != SpecialCollider::Trigger)
        add(where, "tag '" + s.tag + "' ends the level only on a trigger; this one is never entered");
      else if (file_.kind == LevelKind::Parking)
        add(where, "tag '" + s.tag + "' ends a parking level as soon as the car enters it");
    } else if (s.tag == kCheckpointTag) {
      add(where, "tag '" + s.tag + "' makes it a checkpoint outside the chain: entering it moves the chain on");
    } else {
      add(where, "tag '" + s.tag + "' is read by no rule (the rules read '" + kObstacleTag + "', '" + kFinishTag +
                     "' and '" + kCheckpointTag + "')");
    }
  }

  const LevelFile& file_;
  CarSize car_;
  std::vector<Outline> ground_;
  std::vector<std::pair<float, float>> covered_;  // scratch for firstGap
  std::vector<std::string> problems_;
};

}  // namespace

Outline outlineOf(const Box& box) { return outlineOfPoints(cornersOf(box)); }
Outline outlineOf(const Obstacle& obstacle) { return outlineOfPoints(cornersOf(obstacle)); }

std::vector<std::string> checkLevel(const LevelFile& file, const CarSize& biggestCar) {
  if (!(biggestCar.width > 0 && biggestCar.length > 0 && biggestCar.height > 0))
    throw engine::ProgrammerError("checkLevel: the car to check with must measure above 0 each way, not " +
                                  number(biggestCar.width) + " x " + number(biggestCar.length) + " x " +
                                  number(biggestCar.height) + " m");
  return Checker(file, biggestCar).run();
}

float routeLength(const std::vector<Waypoint>& route) {
  float total = 0;
  for (std::size_t i = 1; i < route.size(); ++i) total += glm::length(plane(route[i]) - plane(route[i - 1]));
  return total;
}

int routeReversals(const std::vector<Waypoint>& route) {
  // A waypoint's direction is how the car drives towards it, so the first one's
  // says nothing. The car stands at the start facing forwards: a route that
  // backs away from it changes direction once there.
  int changes = 0;
  Drive now = Drive::Forward;
  for (std::size_t i = 1; i < route.size(); ++i) {
    if (route[i].drive != now) ++changes;
    now = route[i].drive;
  }
  return changes;
}

std::optional<Clearance> tightestClearance(const LevelFile& file, float halfWidth) {
  if (file.route.empty()) return std::nullopt;
  std::optional<Clearance> best;
  for (const Solid& s : solidsOf(file)) {
    float d = outsideBy(s.outline, plane(file.route[0]));
    for (std::size_t i = 1; i < file.route.size(); ++i)
      d = std::min(d, segmentOutlineDistance(plane(file.route[i - 1]), plane(file.route[i]), s.outline));
    if (!best || d - halfWidth < best->metres) best = Clearance{d - halfWidth, s.what};
  }
  return best;
}

}  // namespace level
