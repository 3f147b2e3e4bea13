#include "level/LevelFile.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace level {
namespace {

using Json = nlohmann::json;
using engine::Color;
using engine::MeshShape;
using engine::Vec3;

// Thrown inside the parser with the message for the whole file.
struct Bad {
  std::string why;
};

// The largest distance between the route's first waypoint and the start.
constexpr float kRouteStartReach = 3.0f;

std::string at(const std::string& where) { return where.empty() ? std::string() : where + ": "; }
std::string entry(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

void needObject(const Json& o, const std::string& where) {
  if (!o.is_object()) throw Bad{(where.empty() ? std::string("the file") : where) + " must be an object {...}"};
}

// Refuses fields the schema does not know, so that a misspelt one is not
// silently left at its default.
void allowOnly(const Json& o, const std::string& where, std::initializer_list<const char*> known) {
  for (const auto& item : o.items()) {
    bool found = false;
    for (const char* k : known) found = found || item.key() == k;
    if (found) continue;
    std::string list;
    for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    throw Bad{at(where) + "unknown field '" + item.key() + "' (the fields here are " + list + ")"};
  }
}

const Json& need(const Json& o, const std::string& where, const char* field) {
  if (!o.contains(field)) throw Bad{at(where) + "'" + field + "' is missing"};
  return o.at(field);
}

bool finiteFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

float number(const Json& o, const std::string& where, const char* field) {
  float f = 0;
  if (!finiteFloat(need(o, where, field), f)) throw Bad{at(where) + "'" + field + "' must be a finite number"};
  return f;
}

std::string text(const Json& o, const std::string& where, const char* field) {
  const Json& v = need(o, where, field);
  if (!v.is_string() || v.get<std::string>().empty()) throw Bad{at(where) + "'" + field + "' must be a non-empty string"};
  return v.get<std::string>();
}

enum class Range { Any, Positive };

Vec3 vec3(const Json& o, const std::string& where, const char* field, Range range = Range::Any) {
  const Json& v = need(o, where, field);
  const std::string rule = range == Range::Positive ? " with each above 0" : " of finite numbers";
  if (!v.is_array() || v.size() != 3) throw Bad{at(where) + "'" + field + "' must be [x, y, z]" + rule};
  Vec3 out{0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    float f = 0;
    if (!finiteFloat(v[static_cast<std::size_t>(i)], f) || (range == Range::Positive && !(f > 0)))
      throw Bad{at(where) + "'" + field + "' must be [x, y, z]" + rule};
    out[i] = f;
  }
  return out;
}

Vec3 optionalVec3(const Json& o, const std::string& where, const char* field, Vec3 fallback) {
  return o.contains(field) ? vec3(o, where, field) : fallback;
}

Color colour(const Json& o, const std::string& where, Color fallback) {
  if (!o.contains("colour")) return fallback;
  const Json& v = o.at("colour");
  const std::string s = v.is_string() ? v.get<std::string>() : v.dump();
  if (!v.is_string() || s.size() != 7 || s[0] != '#' ||
      s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw Bad{at(where) + "'colour' is " + (v.is_string() ? "\"" + s + "\"" : s) + ", not a colour like \"#e8c547\""};
  const auto channel = [&](int i) { return std::stoi(s.substr(static_cast<std::size_t>(1 + 2 * i), 2), nullptr, 16); };
  return Color::bytes(channel(0), channel(1), channel(2));
}

MeshShape shape(const Json& o, const std::string& where, bool required) {
  if (!o.contains("shape")) {
    if (required) throw Bad{at(where) + "'shape' is missing"};
    return MeshShape::Box;
  }
  const Json& v = o.at("shape");
  const std::string s = v.is_string() ? v.get<std::string>() : v.dump();
  if (s == "box") return MeshShape::Box;
  if (s == "cylinder") return MeshShape::Cylinder;
  if (s == "cone") return MeshShape::Cone;
  throw Bad{at(where) + "'shape' is " + (v.is_string() ? "\"" + s + "\"" : s) + ", not one of box, cylinder, cone"};
}

const Json& list(const Json& doc, const std::string& where, const char* field, bool required) {
  static const Json empty = Json::array();
  if (!doc.contains(field)) {
    if (required) throw Bad{at(where) + "'" + field + "' is missing"};
    return empty;
  }
  const Json& v = doc.at(field);
  if (!v.is_array()) throw Bad{at(where) + "'" + field + "' must be a list [...]"};
  return v;
}

Box box(const Json& o, const std::string& where, Color fallback) {
  needObject(o, where);
  allowOnly(o, where, {"position", "size", "rotation", "colour"});
  Box b;
  b.position = vec3(o, where, "position");
  b.size = vec3(o, where, "size", Range::Positive);
  b.rotation = optionalVec3(o, where, "rotation", Vec3(0));
  b.colour = colour(o, where, fallback);
  return b;
}

std::vector<Box> boxes(const Json& doc, const std::string& where, const char* field, Color fallback) {
  std::vector<Box> out;
  const Json& l = list(doc, where, field, false);
  const std::string prefix = where.empty() ? std::string(field) : where + "." + field;
  for (std::size_t i = 0; i < l.size(); ++i) out.push_back(box(l[i], entry(prefix, i), fallback));
  return out;
}

Obstacle obstacle(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"shape", "position", "size", "rotation", "colour", "tag"});
  Obstacle b;
  b.shape = shape(o, where, false);
  b.position = vec3(o, where, "position");
  b.size = vec3(o, where, "size", Range::Positive);
  b.rotation = optionalVec3(o, where, "rotation", Vec3(0));
  b.colour = colour(o, where, b.colour);
  if (o.contains("tag")) {
    if (!o.at("tag").is_string()) throw Bad{at(where) + "'tag' must be a string"};
    b.tag = o.at("tag").get<std::string>();
  }
  return b;
}

Volume volume(const Json& doc, const char* field) {
  const Json& o = doc.at(field);
  needObject(o, field);
  allowOnly(o, field, {"position", "rotation", "size"});
  Volume v;
  v.position = vec3(o, field, "position");
  v.rotation = optionalVec3(o, field, "rotation", Vec3(0));
  v.size = vec3(o, field, "size", Range::Positive);
  return v;
}

Special special(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"name", "tag", "collider", "boxes"});
  Special s;
  s.name = text(o, where, "name");
  const std::string named = where + " (" + s.name + ")";
  if (o.contains("tag")) {
    if (!o.at("tag").is_string()) throw Bad{at(named) + "'tag' must be a string"};
    s.tag = o.at("tag").get<std::string>();
  }
  if (o.contains("collider")) {
    const Json& v = o.at("collider");
    const std::string c = v.is_string() ? v.get<std::string>() : v.dump();
    if (c == "solid") s.collider = SpecialCollider::Solid;
    else if (c == "trigger") s.collider = SpecialCollider::Trigger;
    else if (c == "none") s.collider = SpecialCollider::None;
    else throw Bad{at(named) + "'collider' is " + (v.is_string() ? "\"" + c + "\"" : c) + ", not one of solid, trigger, none"};
  }
  s.boxes = boxes(o, where, "boxes", Color::white());
  if (s.boxes.empty()) throw Bad{at(named) + "'boxes' must list at least one box"};
  return s;
}

bool flag(const Json& o, const std::string& where, const char* field) {
  const Json& v = need(o, where, field);
  if (!v.is_boolean()) throw Bad{at(where) + "'" + field + "' is " + v.dump() + ", not true or false"};
  return v.get<bool>();
}

Prop prop(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"name", "shape", "position", "size", "rotation", "colour", "spin", "felt"});
  Prop p;
  if (o.contains("name")) p.name = text(o, where, "name");
  p.shape = shape(o, where, true);
  p.position = vec3(o, where, "position");
  p.size = vec3(o, where, "size", Range::Positive);
  p.rotation = optionalVec3(o, where, "rotation", Vec3(0));
  p.colour = colour(o, where, p.colour);
  if (o.contains("spin")) p.spin = number(o, where, "spin");
  if (o.contains("felt")) p.felt = flag(o, where, "felt");
  return p;
}

// The barrier kinds as the file spells them, each with the height it has when
// the file leaves the height out and the thickness it is felt with. Railings,
// fences and deck rails are drawn thinner than they are felt: one box thick
// enough that a car at full speed meets it within a physics step.
struct BarrierKindEntry {
  BarrierKind kind;
  const char* name;
  float height;
  float thickness;
};
constexpr BarrierKindEntry kBarrierKinds[] = {
    {BarrierKind::Wall, "wall", 1.2f, 0.3f},
    {BarrierKind::Railing, "railing", 1.1f, 0.2f},
    {BarrierKind::Fence, "fence", 1.8f, 0.2f},
    {BarrierKind::Bollards, "bollards", 1.0f, 0.22f},
    {BarrierKind::DeckRail, "deckRail", 1.1f, 0.25f},
};

const BarrierKindEntry& barrierKindEntry(BarrierKind kind) {
  for (const BarrierKindEntry& e : kBarrierKinds)
    if (e.kind == kind) return e;
  return kBarrierKinds[0];
}

glm::vec2 groundPoint(const Json& o, const std::string& where, const char* field) {
  const Json& v = need(o, where, field);
  glm::vec2 p{0, 0};
  if (!v.is_array() || v.size() != 2 || !finiteFloat(v[0], p.x) || !finiteFloat(v[1], p.y))
    throw Bad{at(where) + "'" + field + "' must be [x, z] of finite numbers"};
  return p;
}

Barrier barrier(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"kind", "from", "to", "base", "height"});
  Barrier b;
  const Json& kind = need(o, where, "kind");
  const std::string k = kind.is_string() ? kind.get<std::string>() : kind.dump();
  const BarrierKindEntry* found = nullptr;
  for (const BarrierKindEntry& e : kBarrierKinds)
    if (k == e.name) found = &e;
  if (!found) {
    std::string names;
    for (const BarrierKindEntry& e : kBarrierKinds) names += (names.empty() ? "" : ", ") + std::string(e.name);
    throw Bad{at(where) + "'kind' is " + (kind.is_string() ? "\"" + k + "\"" : k) + ", not one of " + names};
  }
  b.kind = found->kind;
  b.from = groundPoint(o, where, "from");
  b.to = groundPoint(o, where, "to");
  if (b.from == b.to) throw Bad{at(where) + "'to' is the same point as 'from'; a barrier must run somewhere"};
  if (o.contains("base")) b.base = number(o, where, "base");
  b.height = found->height;
  if (o.contains("height")) {
    b.height = number(o, where, "height");
    if (!(b.height > 0)) throw Bad{at(where) + "'height' must be above 0"};
  }
  return b;
}

Waypoint waypoint(const Json& o, const std::string& where) {
  needObject(o, where);
  allowOnly(o, where, {"position", "direction"});
  const Json& pos = need(o, where, "position");
  Waypoint w;
  if (!pos.is_array() || pos.size() != 2 || !finiteFloat(pos[0], w.x) || !finiteFloat(pos[1], w.z))
    throw Bad{at(where) + "'position' must be [x, z] of finite numbers"};
  if (o.contains("direction")) {
    const Json& v = o.at("direction");
    const std::string d = v.is_string() ? v.get<std::string>() : v.dump();
    if (d == "forward") w.drive = Drive::Forward;
    else if (d == "reverse") w.drive = Drive::Reverse;
    else throw Bad{at(where) + "'direction' is " + (v.is_string() ? "\"" + d + "\"" : d) + ", not forward or reverse"};
  }
  return w;
}

std::string number1(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(f));
  return buf;
}

LevelFile parseDocument(const Json& doc, int expectedLevel) {
  needObject(doc, "");
  allowOnly(doc, "", {"level", "name", "kind", "start", "ground", "kerbs", "obstacles", "checkpoints", "zone", "finish",
                      "special", "scenery", "route", "barriers", "barriersCostChance"});
  LevelFile f;

  const Json& levelField = need(doc, "", "level");
  if (!levelField.is_number_integer()) throw Bad{"'level' must be a whole number"};
  if (levelField.get<long long>() != expectedLevel)
    throw Bad{"'level' is " + levelField.dump() + ", but this is the file of level " + std::to_string(expectedLevel)};
  f.level = expectedLevel;

  f.name = text(doc, "", "name");

  const Json& kind = need(doc, "", "kind");
  const std::string k = kind.is_string() ? kind.get<std::string>() : kind.dump();
  if (k == "parking") f.kind = LevelKind::Parking;
  else if (k == "finish") f.kind = LevelKind::Finish;
  else throw Bad{"'kind' is " + (kind.is_string() ? "\"" + k + "\"" : k) + ", not parking or finish"};

  const Json& start = need(doc, "", "start");
  needObject(start, "start");
  allowOnly(start, "start", {"position", "rotation"});
  f.start.position = vec3(start, "start", "position");
  f.start.rotation = optionalVec3(start, "start", "rotation", Vec3(0));

  f.ground = boxes(doc, "", "ground", Color::bytes(70, 72, 76));
  if (f.ground.empty()) throw Bad{"'ground' must list at least one box for the car to stand on"};
  f.kerbs = boxes(doc, "", "kerbs", Color::bytes(200, 200, 195));

  const Json& obstacles = list(doc, "", "obstacles", false);
  for (std::size_t i = 0; i < obstacles.size(); ++i) f.obstacles.push_back(obstacle(obstacles[i], entry("obstacles", i)));

  const Json& checkpoints = list(doc, "", "checkpoints", true);
  if (checkpoints.empty()) throw Bad{"'checkpoints' must list at least one checkpoint"};
  for (std::size_t i = 0; i < checkpoints.size(); ++i) {
    const std::string where = entry("checkpoints", i);
    needObject(checkpoints[i], where);
    allowOnly(checkpoints[i], where, {"position", "size"});
    f.checkpoints.push_back({vec3(checkpoints[i], where, "position"), vec3(checkpoints[i], where, "size", Range::Positive)});
  }

  const bool hasZone = doc.contains("zone");
  const bool hasFinish = doc.contains("finish");
  if (f.kind == LevelKind::Parking) {
    if (!hasZone) throw Bad{"'zone' is missing: a parking level needs its parking zone"};
    if (hasFinish) throw Bad{"'finish' is given, but a parking level ends in its 'zone', not a finish"};
    f.zone = volume(doc, "zone");
  } else {
    if (!hasFinish) throw Bad{"'finish' is missing: a finish level needs its finish"};
    if (hasZone) throw Bad{"'zone' is given, but a finish level ends at its 'finish', not a parking zone"};
    f.finish = volume(doc, "finish");
  }

  const Json& special = list(doc, "", "special", false);
  for (std::size_t i = 0; i < special.size(); ++i) {
    f.special.push_back(level::special(special[i], entry("special", i)));
    for (std::size_t j = 0; j < i; ++j)
      if (f.special[j].name == f.special[i].name)
        throw Bad{entry("special", i) + ": 'name' \"" + f.special[i].name + "\" is also the name of special[" +
                  std::to_string(j) + "]"};
  }

  const Json& scenery = list(doc, "", "scenery", false);
  for (std::size_t i = 0; i < scenery.size(); ++i) f.scenery.push_back(prop(scenery[i], entry("scenery", i)));

  const Json& barriers = list(doc, "", "barriers", false);
  for (std::size_t i = 0; i < barriers.size(); ++i) f.barriers.push_back(barrier(barriers[i], entry("barriers", i)));
  if (doc.contains("barriersCostChance")) f.barriersCostChance = flag(doc, "", "barriersCostChance");

  const Json& route = list(doc, "", "route", true);
  for (std::size_t i = 0; i < route.size(); ++i) f.route.push_back(waypoint(route[i], entry("route", i)));
  if (f.route.size() < 2)
    throw Bad{"'route' has " + std::to_string(f.route.size()) + " waypoint(s); it needs at least 2"};
  const float dx = f.route[0].x - f.start.position.x;
  const float dz = f.route[0].z - f.start.position.z;
  const float gap = std::sqrt(dx * dx + dz * dz);
  if (!(gap <= kRouteStartReach))
    throw Bad{"route[0]: 'position' is " + number1(gap) + " m from the start; the route must begin within " +
              number1(kRouteStartReach) + " m of it"};
  return f;
}

}  // namespace

float defaultBarrierHeight(BarrierKind kind) { return barrierKindEntry(kind).height; }
float barrierThickness(BarrierKind kind) { return barrierKindEntry(kind).thickness; }

Box barrierBox(const Barrier& b) {
  const glm::vec2 run = b.to - b.from;
  const glm::vec2 middle = (b.from + b.to) * 0.5f;
  Box box;
  box.position = Vec3(middle.x, b.base + b.height * 0.5f, middle.y);
  box.size = Vec3(barrierThickness(b.kind), b.height, glm::length(run));
  box.rotation = Vec3(0, glm::degrees(std::atan2(run.x, run.y)), 0);
  return box;
}
const char* barrierKindName(BarrierKind kind) { return barrierKindEntry(kind).name; }

std::vector<int> existingLevels(const std::filesystem::path& folder) {
  std::vector<int> out;
  for (int n = 1; n <= kLevelCount; ++n)
    if (std::filesystem::exists(folder / levelFileName(n))) out.push_back(n);
  return out;
}

std::string levelFileName(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "level%02d.json", level);
  return buf;
}

std::string levelObjectName(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Level%02d", level);
  return buf;
}

std::optional<LevelFile> parseLevelFile(const std::string& json, const std::string& source, int expectedLevel,
                                        std::string& error) {
  error.clear();
  try {
    if (expectedLevel < 1 || expectedLevel > kLevelCount)
      throw Bad{"level " + std::to_string(expectedLevel) + " was asked for; the levels are 1 to " +
                std::to_string(kLevelCount)};
    return parseDocument(Json::parse(json), expectedLevel);
  } catch (const Bad& b) {
    error = source + ": " + b.why;
  } catch (const nlohmann::json::exception& e) {
    error = source + ": not valid JSON: " + e.what();
  }
  return std::nullopt;
}

std::optional<LevelFile> loadLevelFile(const std::filesystem::path& file, int expectedLevel, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseLevelFile(text.str(), file.filename().string(), expectedLevel, error);
}

}  // namespace level
