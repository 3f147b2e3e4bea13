/*
 * Builds the guide lines and the parking sensor: strips and an audio source in the world, labels
 * and a distance bar under the driving controls' panel. The parts are created once and handed by
 * reference to the two level components, which also receive the panel itself. The caller gets both
 * components back as plain pointers.
 */
#include "scenes/DrivingAids.h"

#include <array>
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Rect.h"
#include "level/GuideColours.h"
#include "level/GuideLines.h"
#include "level/ParkingSensor.h"
#include "scenes/AudioSources.h"
#include "scenes/InterfaceKit.h"
#include "scenes/SensorSounds.h"

namespace scenes {
namespace {

using engine::Object;
using glm::vec2;
namespace ui = engine::ui;
using namespace interface_kit;

constexpr int kPiecesPerLine = 12;  // 0.25 m each: the marks fall on their joins
// The words follow the order of kGuideMarks. A mark added there without a word here would still
// compile and leave a null pointer at the end.
constexpr std::array<const char*, level::kGuideMarks.size()> kMarkWords{"0.5 m", "1 m", "3 m"};
constexpr vec2 kBar{420, 36};
constexpr float kBarTop = 150;  // under the top band

struct GuideMaterials {
  std::shared_ptr<engine::Material> red = engine::Material::make(level::kGuideRed, "GuideRed");
  std::shared_ptr<engine::Material> yellow = engine::Material::make(level::kGuideYellow, "GuideYellow");
  std::shared_ptr<engine::Material> green = engine::Material::make(level::kGuideGreen, "GuideGreen");
  // The choice rests on exact equality with the guide constants, and a colour that is neither red
  // nor yellow falls through to green.
  const std::shared_ptr<engine::Material>& at(float metres) const {
    const engine::Color c = level::guideColourAt(metres);
    return c == level::kGuideRed ? red : c == level::kGuideYellow ? yellow : green;
  }
};

engine::ObjectRef strip(engine::World& w, Object& path, const std::string& name,
                        const std::shared_ptr<engine::Material>& material) {
  Object& o = w.createObject(name, &path);
  auto& look = o.addComponent<engine::MeshRenderer>(engine::MeshShape::Box, material);
  look.castShadows = false;  // paint on the road casts nothing
  look.receiveShadows = false;
  return o.ref();
}

level::GuideLines& buildGuides(engine::World& w, Object& controls, ui::Canvas* canvas) {
  Object& root = w.createObject("GuideLines");
  auto& guides = root.addComponent<level::GuideLines>();
  Object& path = w.createObject("Path", &root);
  guides.path = path.ref();
  const GuideMaterials colours;
  // Twelve pieces of 0.25 m make up a line of 3 m.
  const float step = level::kGuideLength / kPiecesPerLine;
  for (int i = 0; i < kPiecesPerLine; ++i) {
    // A piece takes the colour of the stretch its middle lies in.
    const auto& material = colours.at(step * (static_cast<float>(i) + 0.5f));
    // Both sides share one material per index. Piece 3 spans 0.75 m to 1 m, so it is coloured for
    // 0.875 m.
    guides.leftLine.push_back(strip(w, path, "Left" + std::to_string(i), material));
    guides.rightLine.push_back(strip(w, path, "Right" + std::to_string(i), material));
  }
  // A dash and its label are pushed in the same pass, so one index finds the mark, its dash and
  // its label in the three lists.
  for (std::size_t i = 0; i < level::kGuideMarks.size(); ++i) {
    guides.dashes.push_back(strip(w, path, "Dash" + std::to_string(i), colours.at(level::kGuideMarks[i])));
    ui::Text& words = text(controls, "GuideMark" + std::to_string(i), kMarkWords[i],
                           {28, level::guideColourAt(level::kGuideMarks[i]), ui::HorizontalAlign::Center, true}, {0, 0},
                           {0, 0}, {110, 40});
    auto* rect = words.object().getComponent<ui::Rect>();
    rect->pivot = {0.5f, 0.5f};  // centred on where its dash is seen
    words.reserveLayout();       // first shown whenever the car stops hiding its mark
    guides.labels.push_back(engine::refTo(*rect));
  }
  // The canvas may be null, and the guides then hold an empty reference.
  guides.canvas = canvas ? engine::refTo(*canvas) : engine::Ref<ui::Canvas>();
  guides.drivingControls = controls.ref();
  return guides;
}

level::ParkingSensor& buildSensor(engine::World& w, Object& controls) {
  Object& root = w.createObject("ParkingSensor");
  auto& sensor = root.addComponent<level::ParkingSensor>();
  sensor.beepAudio = addAudioSource(w, root, "Beep", engine::AudioGroup::Effects);
  // The sensor keeps plain pointers, so both clips have to outlive it.
  sensor.beepClip = &sensorBeepClip();
  sensor.toneClip = &sensorToneClip();
  Object& bar = element(controls, "SensorBar", {0.5f, 0}, {0, kBarTop}, kBar);
  roundedImage(filler(bar, "Back"), kBar, kBar.y * 0.5f, palette::chip);
  // A radius of half the height, 18 for a bar of 36, makes the ends half circles. The fill shares
  // the backing's size and radius so that their outlines match.
  ui::Image& fill = roundedImage(filler(bar, "Fill"), kBar, kBar.y * 0.5f, level::kGuideGreen);
  fill.fillMethod = ui::FillMethod::Horizontal;
  fill.fillOrigin = ui::FillOrigin::Left;
  // Starts empty, so no full bar shows before the first reading sets an amount.
  fill.setFillAmount(0);
  ui::Text& metres = text(bar, "Metres", "", {32, palette::text, ui::HorizontalAlign::Left, true}, {1, 0.5f}, {130, 0},
                          {120, kBar.y + 8});
  bar.setActive(false);
  sensor.bar = bar.ref();
  sensor.barFill = engine::refTo(fill);
  sensor.barText = engine::refTo(metres);
  sensor.drivingControls = controls.ref();
  return sensor;
}

}  // namespace

DrivingAids buildDrivingAids(engine::World& world, Object& canvas, Object& drivingControls) {
  // The pointers do not own the components, which belong to objects in the world, so they hold
  // only while those objects exist.
  DrivingAids out;
  out.guides = &buildGuides(world, drivingControls, canvas.getComponent<ui::Canvas>());
  out.sensor = &buildSensor(world, drivingControls);
  return out;
}

}  // namespace scenes
