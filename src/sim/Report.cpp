/*
 * Builds one JSON object describing a world as it stands when buildReport is called. buildReport
 * gathers the sections from the other functions here, which read the world, the preference store,
 * the captured log and the analytics log and hold no state between calls. Object fields go through
 * fieldValueReport, which turns each kind of value into JSON and follows references to objects and
 * components. Something that is absent becomes null, an empty array or a missing key, depending on
 * the section, so a reader of the report has to tell these apart.
 */
#include "sim/Report.h"

#include <map>
#include <string>

#include "core/GameShape.h"
#include "core/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "services/AdRecords.h"

namespace sim {
namespace {

ReportJson vec3(const engine::Vec3& v) { return ReportJson::array({v.x, v.y, v.z}); }

// A reference that points at nothing reports as null, which lets callers pass the result of get()
// unchecked. The active flag is the one for the hierarchy, so an object under an inactive parent
// reads as inactive.
ReportJson objectReport(const engine::Object* o) {
  if (!o) return nullptr;
  ReportJson j = ReportJson::object();
  j["active"] = o->activeInHierarchy();
  j["position"] = vec3(o->transform().position());
  j["rotation"] = vec3(o->transform().euler());
  return j;
}

ReportJson componentReport(const engine::Component* c) {
  if (!c) return nullptr;
  // A text as its string, wherever it is: a panel that is not shown can still be read.
  if (const auto* text = dynamic_cast<const engine::ui::Text*>(c)) return text->text;
  // The component fills in what it has to tell, and the first match below decides the shape. One
  // with both a fill and an interactable flag reports just its fill, for example {"active": true,
  // "fill": 0.5}. One with neither is described by the pose of its object.
  engine::ComponentDetails details;
  c->reportDetails(details);
  if (details.hasFill) return ReportJson{{"active", c->object().activeInHierarchy()}, {"fill", details.fill}};
  if (details.hasInteractable)
    return ReportJson{{"active", c->object().activeInHierarchy()}, {"interactable", details.interactable}};
  return objectReport(&c->object());
}

}  // namespace

// Picks the JSON form by the type held in the variant, at compile time. An empty value gives null,
// and a list calls this function again for each item, so nested lists keep their nesting.
ReportJson fieldValueReport(const engine::FieldValue& value) {
  return std::visit(
      [](const auto& v) -> ReportJson {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, engine::ObjectRef>) {
          return objectReport(v.get());
        } else if constexpr (std::is_same_v<T, engine::ComponentRef>) {
          return componentReport(v.get());
        } else if constexpr (std::is_same_v<T, engine::FieldList>) {
          ReportJson list = ReportJson::array();
          for (const engine::FieldValue& item : v) list.push_back(fieldValueReport(item));
          return list;
        } else {
          // What remains converts to JSON directly. A type added to the variant needs such a
          // conversion or a branch of its own above, or this does not compile.
          return v;
        }
      },
      value.value);
}

ReportJson prefsReport(platform::PreferenceStore& store) {
  ReportJson j = ReportJson::object();
  for (const core::PrefKeyInfo& key : core::preferenceCatalogue()) {
    const std::optional<platform::PrefValue> v = store.stored(key.name);
    // A key with nothing stored is left out, so the report tells a value never written from one
    // stored as zero. Keys outside the catalogue do not appear.
    if (!v) continue;
    std::visit([&](const auto& x) { j[std::string(key.name)] = x; }, *v);
  }
  return j;
}

// Behaviours are numbered per class in the order the world visits them, starting again with each
// call. The number therefore tells instances apart within one report but does not identify the
// same object across two runs that create them in a different order.
ReportJson fieldsReport(const engine::World& world) {
  ReportJson j = ReportJson::object();
  std::map<const engine::ClassInfo*, int> seen;
  world.forEachBehaviour([&](const engine::Behaviour& b) {
    const engine::ClassInfo* info = b.classInfo();
    if (!info || info->fields().empty()) return;
    const int n = ++seen[info];
    const std::string prefix = n == 1 ? info->name() : info->name() + "#" + std::to_string(n);
    for (const engine::Field& f : info->fields()) j[prefix + "." + f.name] = fieldValueReport(f.get(b));
  });
  // This goes through the registered classes rather than the live behaviours, so class-wide values
  // are reported even when no instance exists.
  for (const engine::ClassInfo* info : engine::ClassRegistry::all())
    for (const engine::ClassWideField& f : info->classWideFields())
      j[info->name() + "." + f.name] = fieldValueReport(f.get());
  return j;
}

ReportJson logReport() {
  // Starting from an array makes an empty log print as [] instead of null.
  ReportJson j = ReportJson::array();
  for (const engine::LogLine& line : engine::Log::captured())
    j.push_back({{"frame", line.frame}, {"level", std::string(engine::logLevelName(line.level))}, {"text", line.text}});
  return j;
}

ReportJson eventsReport(const engine::World& world) {
  ReportJson j = ReportJson::array();
  for (const engine::WorldEvent& e : world.events()) j.push_back({{"frame", e.frame}, {"what", e.what}});
  return j;
}

// Only the level scene has a player car: the menu's showroom cars are on show, not driven.
ReportJson carReport(const engine::World& world) {
  if (world.activeScene() != core::kLevelScene) return nullptr;
  const auto* car = engine::vehicle::VehicleController::findActive(world);
  if (!car) return nullptr;
  const engine::Transform& t = car->transform();
  ReportJson j = ReportJson::object();
  j["name"] = car->object().name();
  j["index"] = car->carIndex;
  j["position"] = vec3(t.position());
  j["rotation"] = vec3(t.euler());
  j["speed"] = car->forwardSpeed();
  return j;
}

ReportJson cameraReport(const engine::World& world) {
  const engine::Camera* camera = engine::RenderRegistry::of(world).mainCamera();
  if (!camera) return nullptr;
  return ReportJson{{"position", vec3(camera->transform().position())},
                    {"rotation", vec3(camera->transform().euler())}};
}

ReportJson soundsReport(const engine::World& world) {
  ReportJson j = ReportJson::array();
  if (const auto* audio = world.findService<engine::AudioSystem>())
    for (const engine::AudioPlay& p : audio->plays())
      j.push_back({{"frame", p.frame}, {"source", p.source}, {"clip", p.clip}, {"loop", p.loop}});
  return j;
}

ReportJson textsReport(const engine::World& world) {
  ReportJson j = ReportJson::object();
  for (const auto& [path, text] : engine::ui::UiSystem::activeTexts(world)) j[path] = text;
  return j;
}

ReportJson analyticsReport(const services::AnalyticsLog& analytics) {
  ReportJson j = ReportJson::array();
  for (const services::AnalyticsRecord& r : analytics.records()) {
    // An event without data still gets an empty object here, not null.
    ReportJson data = ReportJson::object();
    for (const auto& [key, value] : r.data) data[key] = value;
    j.push_back({{"frame", r.frame}, {"event", r.event}, {"level", r.level}, {"data", data}});
  }
  return j;
}

ReportJson adsReport(const engine::World& world) {
  ReportJson j = ReportJson::array();
  if (const auto* records = world.findService<services::AdRecords>())
    for (const services::AdRecord& r : records->all())
      j.push_back({{"frame", r.frame}, {"network", r.network}, {"ad", r.ad}, {"action", r.action}});
  return j;
}

ReportJson buildReport(const engine::World& world, platform::PreferenceStore& store, std::int64_t framesRun,
                       const services::AnalyticsLog* analytics) {
  const engine::FrameTime& t = world.time();
  // Keys print in the order they are first assigned, so moving a line below moves its section in
  // the output.
  ReportJson j = ReportJson::object();
  j["frames"] = framesRun;
  // Narrowed to the float type that ReportJson prints, in keeping with the other numbers.
  j["time"] = static_cast<float>(t.time);
  j["unscaledTime"] = static_cast<float>(t.unscaledTime);
  j["timeScale"] = t.timeScale;
  j["scene"] = world.activeScene();
  if (const auto* audio = world.findService<engine::AudioSystem>()) j["audioPaused"] = audio->paused();
  // Without a player car the key is missing altogether, whereas the camera below stays in the
  // report as null.
  if (ReportJson car = carReport(world); !car.is_null()) j["car"] = car;
  j["camera"] = cameraReport(world);
  j["prefs"] = prefsReport(store);
  j["fields"] = fieldsReport(world);
  j["texts"] = textsReport(world);
  j["log"] = logReport();
  if (analytics) j["analytics"] = analyticsReport(*analytics);
  j["ads"] = adsReport(world);
  j["sounds"] = soundsReport(world);
  j["events"] = eventsReport(world);
  return j;
}

}  // namespace sim
